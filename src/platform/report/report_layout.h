#pragma once
// Lays a template and its data out on pages. Every page repeats the page
// header (title, subtitles, head fields) and the line table's heading; rows
// keep the order of the data; a row that does not fit starts a new page;
// group totals follow their groups, and the report's totals and footer
// fields close the last page. Needs no fonts, so it runs without a screen.

#include "platform/report/page_model.h"
#include "platform/report/report_data.h"
#include "platform/report/report_template.h"

#include <QString>

namespace vurn::platform::report {

Document layoutReport(const ReportTemplate& t, const ReportData& data);

// The text of a template field with its {NAME} and {NAME:format} references
// filled: a row's fields first (group headers), then the formulas (the
// caller's, then the template's), then the head record. PAGE, PAGES, ROWS
// (the number of data rows) and TODAY are always there. An unknown name
// gives empty text; text that is not a reference stays as written.
QString expandText(const QString& text, const ReportTemplate& t, const ReportData& data, const Record* row = nullptr,
                   int page = 0, int pages = 0);

}  // namespace vurn::platform::report
