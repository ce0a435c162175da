#pragma once
// Draws the page model: on a screen page of the preview, on a printer and
// into a PDF file, in the program's font families (platform/program_font.h).

#include "platform/report/page_model.h"

#include <QFont>
#include <QString>

class QPainter;
class QPrinter;

namespace vurn::platform::report {

// The program's font families at the given pixel size.
QFont reportFont(double pixelSize, bool bold);

// Draws one page with the painter's origin at the paper's top-left corner,
// at the given scale (device pixels per millimetre).
void paintPage(QPainter& p, const Page& page, double pixelsPerMm);

// Writes every page into a PDF file of the document's paper size. Needs no
// printer. False with *error set when the file cannot be written.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// Prints every page on the printer, set to the document's paper size and
// orientation. False with *error set when the printer cannot be used.
bool printDocument(const Document& doc, QPrinter& printer, QString* error = nullptr);

}  // namespace vurn::platform::report
