#include "platform/result_grid.h"

#include "platform/geometry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vurn::platform {

namespace {
// Rows looked at past the first one in sight: a screen's worth and more.
constexpr int kRowsInSight = 100;
}  // namespace

ResultGrid::ResultGrid(QWidget* parent) : QTableView(parent), rows_(new ResultRows(this)) {
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setModel(rows_);

    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        scheduleWidening();
    });
    connect(rows_, &QAbstractItemModel::rowsInserted, this, [this] { scheduleWidening(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { widenToRowsInSight(); });
    applyColumns();
}

int ResultGrid::colWidthTwips(int col) const {
    if (col < 0 || col >= int(rows_->columns().size())) return 0;
    return rows_->columns()[size_t(col)].widthTwips;
}

void ResultGrid::applyColumns() {
    const std::vector<ResultColumn>& cols = rows_->columns();
    for (int c = 0; c < int(cols.size()); ++c) {
        const int w = cols[size_t(c)].widthTwips;
        setColumnHidden(c, w == 0);
        if (w > 0) setColumnWidth(c, twips(w));
    }
}

// Many batches of rows in one fill widen once, when the fill is over.
void ResultGrid::scheduleWidening() {
    if (wideningDue_) return;
    wideningDue_ = true;
    QTimer::singleShot(0, this, [this] {
        wideningDue_ = false;
        widenToRowsInSight();
    });
}

void ResultGrid::widenToRowsInSight() {
    const int rowCount = rows_->rowCount();
    if (rowCount == 0) return;
    const int first = std::max(0, rowAt(0));
    const int last = std::min(rowCount - 1, first + kRowsInSight);
    const QFontMetricsF fm(font());
    // The text's margins, the grid line the column gives up, and a pixel for
    // the fraction a text's exact width passes its whole pixels by.
    const int margin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0) + 1;
    for (int c = 0; c < rows_->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        int widest = 0;
        for (int r = first; r <= last; ++r) {
            const QString t = rows_->text(r, c);
            if (!t.isEmpty()) widest = std::max(widest, int(std::ceil(fm.horizontalAdvance(t))) + margin);
        }
        if (widest > columnWidth(c)) setColumnWidth(c, widest);
    }
}

}  // namespace vurn::platform
