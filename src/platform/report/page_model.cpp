/*
 * Finds laid-out items by role, row or field with a linear scan, so results follow the order of
 * items.
 */
#include "platform/report/page_model.h"

#include <algorithm>

namespace vurn::platform::report {

QStringList Page::texts(Role role) const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text && i.role == role) out << i.text;
    return out;
}

// The pointer aims into items, so adding an item can leave it dangling.
const PageItem* Page::findText(Role role, const QString& contains) const {
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text && i.role == role && i.text.contains(contains)) return &i;
    return nullptr;
}

std::vector<int> Page::dataRows() const {
    std::vector<int> out;
    // A row has one cell per column: cells of rows 4, 4, 5 give 4, 5.
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text && i.role == Role::Cell && i.row >= 0 &&
            std::find(out.begin(), out.end(), i.row) == out.end())
            out.push_back(i.row);
    return out;
}

// A wrapped value comes back with the line breaks the layout put in.
QString Page::cell(int row, const QString& field) const {
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text && i.role == Role::Cell && i.row == row &&
            i.field.compare(field, Qt::CaseInsensitive) == 0)
            return i.text;
    return QString();
}

}  // namespace vurn::platform::report
