#pragma once
// The laid-out report: pages of positioned texts, lines and boxes in
// millimetres from the paper's top-left corner. The preview, the printer and
// the PDF all draw this one model, and tests read it.

#include "platform/report/report_template.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace vurn::platform::report {

// What an item stands for, so tests and tools find it without positions.
enum class Role {
    Title,
    TitleRule,
    Subtitle,
    Head,          // a head field of the page header
    Heading,       // a caption of the line table's heading
    Cell,          // a cell of a data row (or of an empty ruled row)
    GroupHeader,
    GroupTotal,    // a cell of a group's total row
    Total,         // a cell of the report's total row
    Footer,        // a footer field after the totals
    PageNumber,
    Rule,          // table ruling
};

struct PageItem {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    Role role = Role::Rule;
    // Text and Box: the rectangle; Line: from topLeft() to bottomRight().
    QRectF rect;
    QString text;
    double fontSize = 9;  // pt
    bool bold = false;
    Align align = Align::Left;
    double penWidth = 0.2;  // mm, lines and boxes
    // Cells and totals: the column's field; data cells: the row's index in
    // the report data (-1 for empty ruled rows and every other item).
    QString field;
    int row = -1;
};

struct Page {
    std::vector<PageItem> items;

    // Texts of one role, in the order laid out (top to bottom, left to right).
    QStringList texts(Role role) const;
    // The first text item of a role whose text contains the given text.
    const PageItem* findText(Role role, const QString& contains = QString()) const;
    // The data rows on this page, by their index in the report data.
    std::vector<int> dataRows() const;
    // Text of the data cell of a row and field; empty when not on this page.
    QString cell(int row, const QString& field) const;
};

struct Document {
    QString title;       // the report's title text, for window captions and PDF
    QString name;        // the file name an export proposes, without ".pdf"
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF pageSize;     // mm
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

}  // namespace vurn::platform::report
