#include "platform/list_view.h"

#include "platform/geometry.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vurn::platform {

namespace {
bool sortDescendingFlag = false;
}

Qt::SortOrder SortToggle::next() {
    // Set means the last click sorted descending: this one sorts ascending.
    sortDescendingFlag = !sortDescendingFlag;
    return sortDescendingFlag ? Qt::DescendingOrder : Qt::AscendingOrder;
}

bool SortToggle::descending() { return sortDescendingFlag; }

void SortToggle::reset(bool descending) { sortDescendingFlag = descending; }

namespace {
bool breaksLine(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0x85);
}
}  // namespace

QString oneLineText(const QString& text) {
    if (std::none_of(text.begin(), text.end(), breaksLine)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksLine(text[i])) {
            out.append(text[i]);
            continue;
        }
        // "\r\n" is one break.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        out.append(u' ');
    }
    return out;
}

struct ListColumn {
    QString heading;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int headerPicture = 0;
};

class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    std::vector<ListColumn> columns;
    std::vector<ListLine> lines;
    ImageList smallIcons;
    ImageList headerIcons;
    bool checkable = false;  // a check box on each line (column 0)

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(lines.size())) return {};
        const ListLine& l = lines[size_t(index.row())];
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return oneLineText(l.text(c));
        case Qt::TextAlignmentRole:
            return int(columns[size_t(c)].alignment | Qt::AlignVCenter);
        case Qt::DecorationRole:
            if (c == 0 && l.icon > 0) return smallIcons.at(l.icon);
            return {};
        case IdRole:
            return c == 0 ? QVariant(l.id) : QVariant();
        case Qt::CheckStateRole:
            if (c != 0 || !checkable) return {};
            return l.data.value(Qt::CheckStateRole, int(Qt::Unchecked));
        default:
            return c == 0 ? l.data.value(role) : QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(columns.size())) return {};
        const ListColumn& col = columns[size_t(section)];
        switch (role) {
        case Qt::DisplayRole:
            return col.heading;
        case Qt::TextAlignmentRole:
            return int(col.alignment | Qt::AlignVCenter);
        case Qt::DecorationRole:
            return col.headerPicture > 0 ? QVariant(headerIcons.at(col.headerPicture)) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (checkable && index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !checkable || !index.isValid() || index.column() != 0 ||
            index.row() >= int(lines.size()))
            return false;
        lines[size_t(index.row())].data.insert(Qt::CheckStateRole, value.toInt());
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    void appendColumn(ListColumn c) {
        const int n = int(columns.size());
        beginInsertColumns({}, n, n);
        columns.push_back(std::move(c));
        endInsertColumns();
    }

    void append(std::vector<ListLine>&& more) {
        if (more.empty()) return;
        const int first = int(lines.size());
        beginInsertRows({}, first, first + int(more.size()) - 1);
        lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        endInsertRows();
    }

    void clearLines() {
        beginResetModel();
        lines.clear();
        endResetModel();
    }

    void lineChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
    void allChanged() {
        if (!lines.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
    }

    // Stable sort by a column's text; selections follow their lines.
    void sortByText(int column, Qt::SortOrder order) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> perm(lines.size());
        std::iota(perm.begin(), perm.end(), 0);
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            const int cmp = QString::compare(lines[size_t(a)].text(column), lines[size_t(b)].text(column),
                                             Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
        });
        std::vector<int> newRowOf(lines.size());
        std::vector<ListLine> sorted;
        sorted.reserve(lines.size());
        for (size_t i = 0; i < perm.size(); ++i) {
            newRowOf[size_t(perm[i])] = int(i);
            sorted.push_back(std::move(lines[size_t(perm[i])]));
        }
        lines = std::move(sorted);
        const QModelIndexList old = persistentIndexList();
        QModelIndexList moved;
        moved.reserve(old.size());
        for (const QModelIndex& i : old) moved.append(index(newRowOf[size_t(i.row())], i.column()));
        changePersistentIndexList(old, moved);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

ListView::ListView(QWidget* parent) : QTreeView(parent), model_(new ListModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (sortOnClick_) sortByColumnClick(column);
    });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& i) { emit lineClicked(i.row() + 1); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { emit lineDoubleClicked(i.row() + 1); });
}

ListView::~ListView() = default;

int ListView::addColumn(const QString& heading, int widthTwips, Qt::Alignment alignment, int headerPicture) {
    const int column = columnCount();
    model_->appendColumn({heading, qMax(0, widthTwips), alignment & Qt::AlignHorizontal_Mask, headerPicture});
    applyWidth(column);
    return column;
}

int ListView::columnCount() const { return int(model_->columns.size()); }

QString ListView::heading(int column) const {
    return column >= 0 && column < columnCount() ? model_->columns[size_t(column)].heading : QString();
}

int ListView::headerPicture(int column) const {
    return column >= 0 && column < columnCount() ? model_->columns[size_t(column)].headerPicture : 0;
}

void ListView::applyWidth(int column) {
    const int w = model_->columns[size_t(column)].widthTwips;
    if (w == 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        const int text = size_t(column) < textWidths_.size() ? textWidths_[size_t(column)] : 0;
        setColumnWidth(column, std::max(twips(w), text));
    }
}

namespace {
// Lines looked at for the columns' widths: the pages a reader scrolls
// through first; a list of many thousand lines is not measured whole, which
// would cost its opening more than its filling.
constexpr int kMeasuredLines = 400;
}  // namespace

void ListView::measureLines(int first, int last) {
    const int columns = columnCount();
    textWidths_.resize(size_t(columns), 0);
    last = std::min(last, kMeasuredLines - 1);
    if (first > last) return;
    const QFontMetricsF fm(font());
    QStyle* s = style();
    // The text's margins, and a pixel for the fraction a text's exact width
    // passes its whole pixels by (the list elides a text it lacks it for).
    const int margin = 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    auto advance = [&fm](const QString& t) { return int(std::ceil(fm.horizontalAdvance(oneLineText(t)))); };
    const int icon = iconSize().isValid() ? iconSize().width() : s->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int check = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    std::vector<int> widest(size_t(columns), 0);
    for (int row = first; row <= last; ++row) {
        const ListLine& l = model_->lines[size_t(row)];
        for (int c = 0; c < columns && c < l.texts.size(); ++c) {
            const QString& t = l.texts[c];
            if (!t.isEmpty()) widest[size_t(c)] = std::max(widest[size_t(c)], advance(t) + margin);
        }
        int extra = 0;
        if (l.icon > 0) extra += icon + margin;
        if (model_->checkable) extra += check + margin;
        if (extra) widest[0] = std::max(widest[0], extra + (l.texts.isEmpty() ? 0 : advance(l.texts[0]) + margin));
    }
    for (int c = 0; c < columns; ++c) {
        if (widest[size_t(c)] <= textWidths_[size_t(c)]) continue;
        textWidths_[size_t(c)] = widest[size_t(c)];
        if (model_->columns[size_t(c)].widthTwips > 0 && columnWidth(c) < widest[size_t(c)]) applyWidth(c);
    }
}

void ListView::setColumnWidthTwips(int column, int value) {
    if (column < 0 || column >= columnCount()) return;
    model_->columns[size_t(column)].widthTwips = qMax(0, value);
    applyWidth(column);
}

int ListView::columnWidthTwips(int column) const {
    return column >= 0 && column < columnCount() ? model_->columns[size_t(column)].widthTwips : 0;
}

Qt::Alignment ListView::columnAlignment(int column) const {
    return column >= 0 && column < columnCount() ? model_->columns[size_t(column)].alignment : Qt::AlignLeft;
}

void ListView::setCheckBoxes(bool on) {
    model_->checkable = on;
    model_->allChanged();
    measureLines(0, lineCount() - 1);
}

bool ListView::checkBoxes() const { return model_->checkable; }

bool ListView::isLineChecked(int number) const {
    return indexOf(number).isValid() && model_->checkable &&
           model_->lines[size_t(number - 1)].data.value(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListView::setLineChecked(int number, bool checked) {
    const QModelIndex i = indexOf(number);
    if (i.isValid()) model_->setData(i, int(checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
}

void ListView::setSmallIcons(const ImageList& icons) {
    model_->smallIcons = icons;
    model_->allChanged();
}

void ListView::setHeaderIcons(const ImageList& icons) {
    model_->headerIcons = icons;
    model_->allChanged();
}

void ListView::clearLines() {
    model_->clearLines();
    textWidths_.clear();
    for (int c = 0; c < columnCount(); ++c) applyWidth(c);
}

int ListView::addLine(const QString& text, int smallIcon) {
    ListLine l;
    l.texts = QStringList{text};
    l.icon = smallIcon;
    std::vector<ListLine> one;
    one.push_back(std::move(l));
    model_->append(std::move(one));
    measureLines(lineCount() - 1, lineCount() - 1);
    return lineCount();
}

void ListView::appendLines(std::vector<ListLine> lines) {
    const int first = lineCount();
    model_->append(std::move(lines));
    measureLines(first, lineCount() - 1);
    if (sorted_) model_->sortByText(sortColumn_, sortOrder_);
}

int ListView::lineCount() const { return int(model_->lines.size()); }

ListLine ListView::line(int number) const {
    return number >= 1 && number <= lineCount() ? model_->lines[size_t(number - 1)] : ListLine{};
}

QModelIndex ListView::indexOf(int line, int column) const {
    if (line < 1 || line > lineCount() || column < 0 || column >= columnCount()) return {};
    return model_->index(line - 1, column);
}

QString ListView::text(int number, int column) const {
    return indexOf(number, column).isValid() ? model_->lines[size_t(number - 1)].text(column) : QString();
}

void ListView::setText(int number, int column, const QString& text) {
    if (!indexOf(number, column).isValid()) return;
    QStringList& t = model_->lines[size_t(number - 1)].texts;
    while (t.size() <= column) t.append(QString());
    t[column] = text;
    model_->lineChanged(number - 1);
    measureLines(number - 1, number - 1);
}

int ListView::smallIcon(int number) const { return indexOf(number).isValid() ? line(number).icon : 0; }

void ListView::setSmallIcon(int number, int smallIcon) {
    if (!indexOf(number).isValid()) return;
    model_->lines[size_t(number - 1)].icon = smallIcon;
    model_->lineChanged(number - 1);
    measureLines(number - 1, number - 1);
}

void ListView::setRecordId(int number, qint64 id) {
    if (indexOf(number).isValid()) model_->lines[size_t(number - 1)].id = id;
}

qint64 ListView::recordId(int number) const {
    return indexOf(number).isValid() ? model_->lines[size_t(number - 1)].id : 0;
}

QVariant ListView::lineData(int number, int role) const {
    if (!indexOf(number).isValid()) return {};
    return role == IdRole ? QVariant(recordId(number)) : model_->lines[size_t(number - 1)].data.value(role);
}

void ListView::setLineData(int number, int role, const QVariant& value) {
    if (!indexOf(number).isValid()) return;
    if (role == IdRole)
        setRecordId(number, value.toLongLong());
    else
        model_->lines[size_t(number - 1)].data.insert(role, value);
}

int ListView::selectedLine() const {
    const QList<int> all = selectedLines();
    return all.isEmpty() ? 0 : all.first();
}

QList<int> ListView::selectedLines() const {
    QList<int> out;
    if (!selectionModel()) return out;
    for (const QModelIndex& i : selectionModel()->selectedRows()) out.append(i.row() + 1);
    std::sort(out.begin(), out.end());
    return out;
}

bool ListView::isLineSelected(int number) const {
    return indexOf(number).isValid() && selectionModel()->isRowSelected(number - 1, {});
}

void ListView::selectLine(int number, bool selected) {
    const QModelIndex i = indexOf(number);
    if (!i.isValid()) return;
    auto flags = QItemSelectionModel::Rows |
                 (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if (selected && selectionMode() == QAbstractItemView::SingleSelection) {
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    selectionModel()->select(i, flags);
}

ListView::Place ListView::placeAround(QList<int> lines) const {
    if (lines.isEmpty()) lines = selectedLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [this](int l) { return l < 1 || l > lineCount(); }),
                lines.end());
    Place place;
    if (lines.isEmpty()) return place;
    std::sort(lines.begin(), lines.end());
    // The heights are those of the lines as laid out now, one row apart.
    const int first = lines.front(), last = lines.back();
    const int row = std::max(1, visualRect(model_->index(first - 1, 0)).height());
    const int top = visualRect(model_->index(first - 1, 0)).top();
    auto add = [&](int line) { place.lines.emplace_back(recordId(line), top + (line - first) * row); };
    for (int line : lines) add(line);
    // The neighbours, nearest first: a page's worth on either side.
    const int reach = std::max(1, viewport()->height() / row) + 1;
    for (int d = 1; d <= reach; ++d) {
        if (last + d <= lineCount()) add(last + d);
        if (first - d >= 1) add(first - d);
    }
    return place;
}

int ListView::lineOfId(qint64 id) const {
    if (id == 0) return 0;
    for (std::size_t i = 0; i < model_->lines.size(); ++i)
        if (model_->lines[i].id == id) return int(i) + 1;
    return 0;
}

qint64 ListView::firstListed(const Place& place) const {
    for (const auto& [id, offset] : place.lines)
        if (lineOfId(id)) return id;
    return 0;
}

bool ListView::restorePlace(const Place& place) {
    for (const auto& [id, offset] : place.lines) {
        const int line = lineOfId(id);
        if (!line) continue;
        executeDelayedItemsLayout();
        const QModelIndex index = model_->index(line - 1, 0);
        const int row = std::max(1, rowHeight(index));
        // The lines above stay where they stood: each line of the place gone
        // from above this one (a deleted one, whose line its successor
        // takes) lifts it a line.
        const auto goneAbove = std::count_if(place.lines.begin(), place.lines.end(), [&](const auto& other) {
            return other.second < offset && !lineOfId(other.first);
        });
        // Where it stood, kept inside the viewport; the lines are one height.
        const int wanted = std::clamp(offset - int(goneAbove) * row, 0, std::max(0, viewport()->height() - row));
        QScrollBar* bar = verticalScrollBar();
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            bar->setValue(std::max(0, (line - 1) - wanted / row));
        else
            bar->setValue(std::max(0, (line - 1) * row - wanted));
        return true;
    }
    return false;
}

int ListView::lineAt(const QPoint& viewportPoint) const { return hitTest(viewportPoint).line; }

ListView::Hit ListView::hitTest(const QPoint& viewportPoint) const {
    const QModelIndex i = indexAt(viewportPoint);
    if (!i.isValid()) return {};
    return {i.row() + 1, i.column()};
}

void ListView::sortByText(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) return;
    sorted_ = true;
    sortColumn_ = column;
    sortOrder_ = order;
    model_->sortByText(column, order);
}

void ListView::sortByColumnClick(int column) {
    if (column < 0 || column >= columnCount()) return;
    sortByText(column, SortToggle::next());
}

}  // namespace vurn::platform
