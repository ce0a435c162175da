#pragma once
// Report templates: JSON files of our own under the program's reports/ folder,
// keeping the template names the system uses ("dy_dj.rpt"). A template says
// what the page looks like (paper, margins, title, head and footer fields,
// line-table columns, groups, totals, page numbers) and which print or report
// table it reads. It never holds SQL text: the queries are descriptions whose
// table and column names are checked against the schema catalogue, and whose
// values are the caller's bound parameters.
//
// The JSON keys (all optional; unknown keys are refused):
//   "paper": "A4" | "A3", "orientation": "portrait" | "landscape",
//   "margins": {"left", "top", "right", "bottom"} in mm, "fontSize": pt,
//   "formulas": {"MC": "default text", ...},
//   "title": {"text": "{MC}", "size": 18, "doubleUnderline": true},
//   "subtitles": [{"text": "{DWMC}", "size": 11}],
//   "head" / "footer": rows of fields [[{"label", "text", "width", "align", "bold"}]],
//   "headRowHeight": mm,
//   "queries": {"head": Q, "lines": Q} with Q = {"from": "DY_DJM",
//       "where": {"BH": "BH"}, "orderBy": ["WZBM"] ("-RQ": highest first),
//       "lookups": [{"table": "WZLB", "match": {"WZBM": "WZBM"}, "columns": ["WZMC"]}]},
//   "columns": [{"caption", "field", "width" (mm), "align", "format":
//       "text" | "amount" | "quantity" | "price" | "date" | "integer",
//       "total": "sum" | "JE/SL", "blankZero": true}],
//   "bands": [{"caption": "期初结存", "first": "SSL", "last": "SJE"}],
//   "headingHeight", "rowHeight": mm, "minRows": n, "rowsPerPage": n,
//   "groups": [{"field", "header", "footer"}], "totals": {"caption": "合计"},
//   "pageNumber": "第 {PAGE} 页 共 {PAGES} 页", "comment": any text.
// Texts take {NAME} or {NAME:format}; see expandText in report_layout.h.

#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vurn::platform::report {

// A template that cannot be read or that names something unknown.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class Paper { A4, A3 };
enum class Orientation { Portrait, Landscape };
enum class Align { Left, Center, Right };

// How a value is written: amounts "0.00", quantities "0.0000", prices
// "0.000", dates "YYYY-MM-DD", whole numbers, or the text as it is.
enum class Format { Text, Amount, Quantity, Price, Date, Integer };

struct Margins {
    double left = 15, top = 12, right = 15, bottom = 12;  // mm
};

// One field of a head or footer row: "label：text", the text with {NAME}
// references to formulas and head-query fields.
struct HeadField {
    QString label;
    QString text;
    double width = 0;  // mm; 0 shares what the fixed fields leave
    Align align = Align::Left;
    bool bold = false;
};
using HeadRow = std::vector<HeadField>;

enum class TotalKind { None, Sum, Ratio };

// A column's field "_ROW" prints the row's number from 1. A caption or text
// may hold "\n" for a second line.
struct Column {
    QString caption;
    QString field;
    double width = 20;  // mm
    Align align = Align::Left;
    Format format = Format::Text;
    // Totals of groups and of the report: a sum, or for a price the quotient
    // of two summed columns ("JE/SL"), 0 when the divisor sums to 0.
    TotalKind total = TotalKind::None;
    QString numerator, denominator;
    bool blankZero = false;  // a zero figure prints as empty text
};

// A caption over several adjacent columns ("期初结存" over its quantity,
// price and amount): the heading then has two rows, and the columns outside
// every band take both. {NAME} in a caption is filled as in head fields.
struct HeadingBand {
    QString caption;
    QString firstField, lastField;
};

// A break of the line table on a change of a field's value.
struct Group {
    QString field;
    QString header;   // text over the group's rows, {NAME} of its first row
    QString footer;   // caption of the group's total row, {NAME} of its first row; empty: no total row
};

// Reads a name from another common table for every row, first row by ID:
// a row whose code is missing gets empty values and is never dropped.
struct Lookup {
    QString table;
    std::vector<std::pair<QString, QString>> match;  // (lookup column, source column)
    QStringList columns;
};

// Which rows a band reads: every column of one print or report table of the
// common database, the rows whose columns equal the named parameters.
struct QuerySpec {
    QString from;  // empty: the band reads nothing
    std::vector<std::pair<QString, QString>> where;  // (column, parameter name)
    std::vector<Lookup> lookups;
    QStringList orderBy;
    bool isSet() const { return !from.isEmpty(); }
};

struct ReportTemplate {
    QString name;  // file name as found
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    double fontSize = 9;  // pt, the line table and head fields

    // Formula fields and their texts when the caller passes none.
    std::map<QString, QString> formulas;  // upper-case names

    QString title;
    double titleSize = 18;
    bool titleDoubleUnderline = false;
    std::vector<std::pair<QString, double>> subtitles;  // text, size

    std::vector<HeadRow> head;
    double headRowHeight = 6.5;

    QuerySpec headQuery;
    QuerySpec lineQuery;

    std::vector<Column> columns;
    std::vector<HeadingBand> bands;
    double headingHeight = 8;  // each of the heading's rows
    double rowHeight = 7;
    int minRows = 0;  // empty ruled rows make short vouchers keep their form
    // A form whose pages each hold a fixed number of lines (0: as many as
    // fit): the rows share the body's height evenly, and a text too long for
    // its cell wraps and is set smaller inside its row, so no line moves to
    // another page. Such a form has no groups.
    int rowsPerPage = 0;

    std::vector<Group> groups;

    bool totals = false;
    QString totalCaption;

    std::vector<HeadRow> footer;   // after the totals, on the last page
    QString pageNumber;            // "第 {PAGE} 页 共 {PAGES} 页"

    double pageWidth() const;   // mm, after the orientation
    double pageHeight() const;
};

// Parses a template's JSON; throws TemplateError.
ReportTemplate parseTemplate(const QByteArray& json, const QString& name = QString());

// The folder templates are read from: <program folder>/reports unless set.
QString templateFolder();
// Replaces the folder (tests, tools); an empty text restores the default.
void setTemplateFolder(const QString& folder);

// The file of a template name, or empty text when there is none. Case does
// not matter ("dy_djLL.rpt" is "dy_djll.rpt"), and a leading "reports\",
// "SQL\" or "VZD\" (either slash) is accepted and ignored: both database
// modes share one folder.
QString findTemplateFile(const QString& name);

// Reads and parses a template file; throws TemplateError.
ReportTemplate loadTemplateFile(const QString& path);

}  // namespace vurn::platform::report
