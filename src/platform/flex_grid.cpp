#include "platform/flex_grid.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>

#include <array>
#include <cmath>

#include "platform/geometry.h"
#include "platform/skins.h"

#include <QHash>
#include <QSet>
#include <QHeaderView>

namespace vurn::platform {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (r >= 0 && c >= 0) emit enterCell(r, c);
    });
    // Row 0 is the heading row: its texts show in the header, which stays in
    // view, and the row itself is hidden.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!syncing_ && fixedRows_ >= 1 && item->row() == 0) syncHeadings();
    });
    // New lines need only their fixed cells; the heading row may have moved.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // appendRows makes its rows' fixed cells itself, with their texts.
        if (!filling_)
            for (int r = first; r <= last; ++r)
                for (int c = 0; c < fixedCols_ && c < columnCount(); ++c) cell(r, c);
        if (first == 0) {
            if (last + 1 < rowCount()) setRowHidden(last + 1, false);  // the former heading row
            headingRowChanged();
        }
    });
    // Rows appended at once are made before anything moves them.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { makeAllCells(); });
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Rows removed from before the first unmade one through the last take
        // the unmade cells with them; any other removal moves them.
        if (first <= lazyFirst_ + int(lazyNext_) && last >= lazyFirst_ + int(lazy_.size()) - 1) {
            dropLazyRows();
            return;
        }
        makeAllCells();
    });
    connect(model(), &QAbstractItemModel::columnsAboutToBeInserted, this, [this] { makeAllCells(); });
    connect(model(), &QAbstractItemModel::columnsAboutToBeRemoved, this, [this] { makeAllCells(); });
    connect(model(), &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { makeAllCells(); });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { makeAllCells(); });
    // A cell entered is edited or styled as one that exists.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r) { makeCellsThrough(r); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) {
        if (first == 0) headingRowChanged();
    });
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int c = first; c <= last; ++c) {
            widths_.insert(c, -1);
            textWidths_.insert(c, 0);
            alignments_.insert(c, Qt::AlignLeft);
        }
        restyleAll();
    });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        widths_.remove(first, last - first + 1);
        textWidths_.remove(first, last - first + 1);
        alignments_.remove(first, last - first + 1);
        restyleAll();
    });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                if (!filling_) widenToTexts(tl.row(), br.row(), tl.column(), br.column());
            });
    setRows(2);
    setCols(2);
}

FlexGrid::~FlexGrid() {
    // The view's model outlives this part of the grid and announces its end.
    disconnect(model(), nullptr, this, nullptr);
}

void FlexGrid::applyWidth(int c) {
    if (widths_[c] == 0) {
        setColumnHidden(c, true);
        return;
    }
    setColumnHidden(c, false);
    if (widths_[c] > 0) setColumnWidth(c, std::max(twips(widths_[c]), textWidths_[c]));
    else if (columnWidth(c) < textWidths_[c]) setColumnWidth(c, textWidths_[c]);
}

namespace {

// Codes, figures and dates are made of these characters alone.
constexpr char16_t kPlainChars[] = u" +-.,/:0123456789";

// Each plain character's advance in a font, when the font sets any two of
// them side by side at the sum of their advances (no kerning, spacing or
// ligature between them): a text of them alone then measures as that sum, as
// exactly as its shaping would, without shaping it.
struct PlainAdvances {
    bool additive = false;
    std::array<qreal, 128> advance{};  // -1 for a character that is not plain
};

const PlainAdvances& plainAdvances(const QFont& font) {
    static QHash<QString, PlainAdvances> known;
    const QString key = font.key();
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    const QFontMetricsF fm(font);
    const QStringView plain(kPlainChars);
    PlainAdvances a;
    a.advance.fill(-1);
    for (QChar ch : plain) a.advance[ch.unicode()] = fm.horizontalAdvance(ch);
    a.additive = true;
    for (QChar x : plain)
        for (QChar y : plain)
            if (fm.horizontalAdvance(QString(x) + y) != a.advance[x.unicode()] + a.advance[y.unicode()]) a.additive = false;
    return *known.insert(key, a);
}

// Han ideographs, CJK punctuation and the full-width forms: set at their own
// advance beside each other and beside plain characters in the fonts the
// grids use (no kerning or shaping across them), which the first such texts
// of each measurement confirm by shaping them too.
bool isWide(char16_t u) {
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xFF01 && u <= 0xFF5E);
}

// Fonts in which a text of wide and plain characters was found to shape to
// another width than the sum of its characters' advances.
QSet<QString>& unsummedFonts() {
    static QSet<QString> fonts;
    return fonts;
}

// The widths of many cell texts: plain ones summed, those of wide and plain
// characters summed once the first of them shaped to their sums (a voucher's
// thousands of distinct material names would each be shaped otherwise), any
// other shaped once per distinct text.
class TextWidths {
public:
    explicit TextWidths(const QFont& font)
        : fm_(font), plain_(plainAdvances(font)), font_(font.key()), wideSummed_(!unsummedFonts().contains(font_)) {}

    qreal of(const QString& text) {
        if (plain_.additive) {
            qreal sum = 0;
            bool summed = true, wide = false;
            for (QChar ch : text) {
                const char16_t u = ch.unicode();
                qreal advance = u < 128 ? plain_.advance[u] : -1;
                if (advance < 0 && wideSummed_ && isWide(u)) {
                    advance = wideAdvance(u);
                    wide = true;
                }
                if (advance < 0) {
                    summed = false;
                    break;
                }
                sum += advance;
            }
            if (summed && (!wide || confirmed_ >= kConfirmations)) return sum;
            if (summed) {
                const qreal width = shaped(text);
                if (width == sum) {
                    ++confirmed_;
                } else {
                    wideSummed_ = false;
                    unsummedFonts().insert(font_);
                }
                return width;
            }
        }
        return shaped(text);
    }

private:
    // Texts of wide characters shaped to their sums before the rest are summed.
    static constexpr int kConfirmations = 8;

    qreal shaped(const QString& text) {
        if (const auto it = shaped_.constFind(text); it != shaped_.cend()) return *it;
        return *shaped_.insert(text, fm_.horizontalAdvance(text));
    }

    qreal wideAdvance(char16_t u) {
        if (const auto it = wide_.constFind(u); it != wide_.cend()) return *it;
        return *wide_.insert(u, fm_.horizontalAdvance(QChar(u)));
    }

    QFontMetricsF fm_;
    const PlainAdvances& plain_;
    QString font_;
    bool wideSummed_;
    int confirmed_ = 0;
    QHash<QString, qreal> shaped_;
    QHash<char16_t, qreal> wide_;
};

}  // namespace

int FlexGrid::textMargin() const {
    // The text's margins, the grid line the column gives up, and a pixel for
    // the fraction a text's exact width passes its whole pixels by.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0) + 1;
}

void FlexGrid::widenTo(int c, qreal widestText, int margin) {
    const int widest = widestText < 0 ? 0 : int(std::ceil(widestText)) + margin;
    if (widest > textWidths_[c]) {
        textWidths_[c] = widest;
        if (widths_[c] != 0 && columnWidth(c) < widest) applyWidth(c);
    }
}

void FlexGrid::widenToTexts(int firstRow, int lastRow, int firstCol, int lastCol) {
    TextWidths widths(font());
    const int margin = textMargin();
    for (int c = std::max(0, firstCol); c <= lastCol && c < columnCount(); ++c) {
        qreal widest = -1;
        for (int r = std::max(firstRow, fixedRows_); r <= lastRow && r < rowCount(); ++r) {
            const QString t = text(r, c);
            if (!t.isEmpty()) widest = std::max(widest, widths.of(t));
        }
        widenTo(c, widest, margin);
    }
}

void FlexGrid::setRows(int rows) { setRowCount(qMax(0, rows)); }

void FlexGrid::setCols(int cols) { setColumnCount(qMax(0, cols)); }

void FlexGrid::setFixedRows(int rows) {
    fixedRows_ = qMax(0, rows);
    restyleAll();
}

void FlexGrid::setFixedCols(int cols) {
    fixedCols_ = qMax(0, cols);
    restyleAll();
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    makeCellsThrough(row);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        styleCell(it, row, col);
        const bool was = syncing_;
        syncing_ = true;
        setItem(row, col, it);
        syncing_ = was;
    }
    return it;
}

void FlexGrid::styleCell(QTableWidgetItem* it, int row, int col) const {
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (!fixed) {
        flags |= Qt::ItemIsSelectable;
        if (editable_) flags |= Qt::ItemIsEditable;
    }
    it->setFlags(flags);
    it->setTextAlignment(colAlignment(col) | Qt::AlignVCenter);
    if (fixed && !it->background().style()) it->setBackground(palette().button());
}

void FlexGrid::restyleAll() {
    const bool was = syncing_;
    syncing_ = true;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (r < fixedRows_ || c < fixedCols_)
                cell(r, c);  // fixed cells always exist, so they never become editable
            if (QTableWidgetItem* it = item(r, c)) styleCell(it, r, c);
        }
    }
    if (rowCount() > 0) setRowHidden(0, fixedRows_ >= 1);
    for (int c = 0; c < columnCount(); ++c) applyWidth(c);
    syncing_ = was;
    syncHeadings();
}

void FlexGrid::headingRowChanged() {
    if (rowCount() > 0) setRowHidden(0, fixedRows_ >= 1);
    syncHeadings();
}

void FlexGrid::syncHeadings() {
    horizontalHeader()->setVisible(fixedRows_ >= 1);
    if (fixedRows_ < 1) return;
    const bool was = syncing_;
    syncing_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* h = horizontalHeaderItem(c);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(c, h);
        }
        h->setText(text(0, c));
        h->setTextAlignment(colAlignment(c) | Qt::AlignVCenter);
    }
    syncing_ = was;
}

QString FlexGrid::text(int row, int col) const {
    if (lazyRow(row)) {
        if (col < 0 || col >= columnCount()) return QString();
        const QStringList& cells = lazy_[std::size_t(row - lazyFirst_)];
        return col < cells.size() ? cells[col] : QString();
    }
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setText(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cell(row, col)) it->setText(text);
}

void FlexGrid::setColWidthTwips(int col, int value) {
    if (col < 0 || col >= columnCount()) return;
    widths_[col] = qMax(0, value);
    applyWidth(col);
}

int FlexGrid::colWidthTwips(int col) const {
    if (col < 0 || col >= columnCount()) return 0;
    if (widths_.value(col, -1) >= 0) return widths_[col];
    return columnWidth(col) * 15;
}

void FlexGrid::setColAlignment(int col, Qt::Alignment horizontal) {
    if (col < 0 || col >= columnCount()) return;
    alignments_[col] = horizontal & Qt::AlignHorizontal_Mask;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) it->setTextAlignment(alignments_[col] | Qt::AlignVCenter);
    syncHeadings();
}

Qt::Alignment FlexGrid::colAlignment(int col) const { return alignments_.value(col, Qt::AlignLeft); }

void FlexGrid::addRow(const QString& tabSeparated, int beforeRow) { addRow(tabSeparated.split(u'\t'), beforeRow); }

void FlexGrid::addRow(const QStringList& cells, int beforeRow) {
    const int at = beforeRow < 0 || beforeRow > rowCount() ? rowCount() : beforeRow;
    insertRow(at);
    for (int c = 0; c < cells.size() && c < columnCount(); ++c) setText(at, c, cells[c]);
}

namespace {
// Rows of an append made at once: more than a grid shows.
constexpr std::size_t kMadeAtOnce = 100;
}  // namespace

void FlexGrid::makeCellsThrough(int row) {
    if (lazyNext_ >= lazy_.size() || row < lazyFirst_ + int(lazyNext_)) return;
    const std::size_t through = std::min(lazy_.size(), std::size_t(row - lazyFirst_ + 1));
    const QScopedValueRollback<bool> filling(filling_, true);
    const QScopedValueRollback<bool> syncing(syncing_, true);
    const std::size_t from = lazyNext_;
    // Marked made first: making a cell may reach back here.
    lazyNext_ = through;
    {
        const QSignalBlocker blocker(model());
        std::vector<QTableWidgetItem> styled(static_cast<std::size_t>(columnCount()));
        for (int c = 0; c < columnCount(); ++c) styleCell(&styled[size_t(c)], lazyFirst_ + int(from), c);
        for (std::size_t i = from; i < through; ++i) {
            const int r = lazyFirst_ + int(i);
            const QStringList& cells = lazy_[i];
            for (int c = 0; c < columnCount(); ++c) {
                const QString t = c < cells.size() ? cells[c] : QString();
                if (t.isEmpty() && c >= fixedCols_) continue;
                if (item(r, c)) continue;  // one made meanwhile (an edit) stays
                QTableWidgetItem* it = styled[size_t(c)].clone();
                if (!t.isEmpty()) it->setText(t);
                setItem(r, c, it);
            }
        }
    }
    // Nothing to announce: the cells read as they did before they were made.
    if (lazyNext_ >= lazy_.size()) dropLazyRows();
}

void FlexGrid::dropLazyRows() {
    lazy_.clear();
    lazyNext_ = 0;
    lazyFirst_ = 0;
}

void FlexGrid::makeAllCells() {
    if (lazyNext_ < lazy_.size()) makeCellsThrough(lazyFirst_ + int(lazy_.size()) - 1);
}

bool FlexGrid::viewportEvent(QEvent* event) {
    // The rows coming into view are made before they paint.
    if (event->type() == QEvent::Paint && lazyNext_ < lazy_.size()) {
        const int last = rowAt(viewport()->height());
        makeCellsThrough(last < 0 ? rowCount() - 1 : last);
    }
    return QTableWidget::viewportEvent(event);
}

int FlexGrid::appendRows(const std::vector<QStringList>& rows) {
    const int first = rowCount();
    if (rows.empty()) return first;
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        const QScopedValueRollback<bool> syncing(syncing_, true);
        setRowCount(first + int(rows.size()));
        // The cells are announced once for all of them below, not each on its
        // own; a view that sorts needs each one placed as it comes.
        const bool quiet = !isSortingEnabled();
        {
            const QSignalBlocker blocker(quiet ? model() : nullptr);
            // Each column's styled cell, copied with its text into every line
            // below the fixed rows; a fixed row is styled on its own.
            std::vector<QTableWidgetItem> styled(static_cast<std::size_t>(columnCount()));
            for (int c = 0; c < columnCount(); ++c) styleCell(&styled[size_t(c)], std::max(first, fixedRows_), c);
            // A screenful or two of rows is made now, the rest as needed (a
            // view that sorts needs every cell).
            std::size_t made = rows.size();
            if (quiet && first >= fixedRows_ && rows.size() > kMadeAtOnce) {
                made = kMadeAtOnce;
                lazy_ = rows;
                lazyFirst_ = first;
                lazyNext_ = made;
            }
            for (size_t i = 0; i < made; ++i) {
                const int r = first + int(i);
                for (int c = 0; c < columnCount(); ++c) {
                    const QString t = c < rows[i].size() ? rows[i][c] : QString();
                    if (t.isEmpty() && c >= fixedCols_) continue;  // fixed cells always exist
                    // Made with its text and style before it joins the grid.
                    QTableWidgetItem* it;
                    if (r >= fixedRows_) {
                        it = styled[size_t(c)].clone();
                    } else {
                        it = new QTableWidgetItem;
                        styleCell(it, r, c);
                    }
                    if (!t.isEmpty()) it->setText(t);
                    setItem(r, c, it);
                }
            }
        }
        if (quiet && columnCount() > 0)
            emit model()->dataChanged(model()->index(first, 0), model()->index(rowCount() - 1, columnCount() - 1));
    }
    // Measured from the texts given rather than read back from the cells;
    // rows below the fixed ones alone count.
    TextWidths widths(font());
    const int margin = textMargin();
    for (int c = 0; c < columnCount(); ++c) {
        qreal widest = -1;
        for (size_t i = size_t(std::max(0, fixedRows_ - first)); i < rows.size(); ++i)
            if (c < rows[i].size() && !rows[i][c].isEmpty()) widest = std::max(widest, widths.of(rows[i][c]));
        widenTo(c, widest, margin);
    }
    return first;
}

void FlexGrid::clearCells() {
    // Rows not made yet keep no text; their fixed cells come when they are made.
    for (std::size_t i = lazyNext_; i < lazy_.size(); ++i) lazy_[i].clear();
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* it = item(r, c)) {
                it->setText(QString());
                it->setBackground(QBrush());
                it->setForeground(QBrush());
                styleCell(it, r, c);
            }
        }
    }
    textWidths_.fill(0);
    for (int c = 0; c < columnCount(); ++c) applyWidth(c);
}

void FlexGrid::setCellBackground(int row, int col, const QColor& color) {
    QTableWidgetItem* it = cell(row, col);
    if (!it) return;
    it->setBackground(color);
    // A row colour sets the text with it, readable whatever the skin's text colour is.
    it->setForeground(textColourOn(color));
}

QColor FlexGrid::cellBackground(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it && it->background().style() != Qt::NoBrush ? it->background().color() : QColor();
}

void FlexGrid::setRowBackground(int row, const QColor& color) {
    for (int c = 0; c < columnCount(); ++c) setCellBackground(row, c, color);
}

void FlexGrid::setEditable(bool on) {
    editable_ = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
    restyleAll();
}

QRect FlexGrid::cellRect(int row, int col) const {
    const QRect r = visualRect(model()->index(row, col));
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

}  // namespace vurn::platform
