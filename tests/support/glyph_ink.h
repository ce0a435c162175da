#pragma once
// Whether characters come out with ink, looked at as a reader sees them: in
// a shown text box (drawn with the text and without it, the pixels the text
// changed) and on paper (a page of the report engine painted as the printer
// paints it, and the same page written to PDF and rasterised by poppler's
// pdftoppm).

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace vurn::test {

// The characters a building-materials catalogue writes in names and
// specifications: Roman numerals, unit and temperature signs, the Greek and
// mathematical signs of sizes, circled numbers and the full-width forms.
QString catalogueCharacters();

// What `box`, a shown control of `window`, draws of each character that
// leaves no ink, or that the box's font has no glyph for (the font's empty
// box): one text each. The box keeps its text and loses the focus (a
// cursor is no glyph's ink).
QStringList blankInBox(QWidget* window, QLineEdit* box, const QString& characters);

// The same for the box's own text, one character.
QStringList blankInBox(QWidget* window, QLineEdit* box);

// The characters that leave no ink in their place on a printed page and on
// the page of a PDF, one text each.
QStringList blankOnPaper(const QString& characters);

}  // namespace vurn::test
