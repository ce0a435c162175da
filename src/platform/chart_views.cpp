#include "platform/chart_views.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vurn::platform {

namespace {

double toDouble(Money m) { return double(m.raw()) / double(Money::kScale); }

QChartView* newView(QWidget* parent) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}  // namespace

QColor chartColour(int index) {
    static const QColor colours[] = {QColor(0x3b, 0x6e, 0xc4), QColor(0xe0, 0x7b, 0x39), QColor(0x4c, 0xa8, 0x5a),
                                     QColor(0xc9, 0x3c, 0x3c), QColor(0x8a, 0x5c, 0xc2), QColor(0x2f, 0xa6, 0xa6),
                                     QColor(0xd4, 0xb1, 0x2a), QColor(0x7f, 0x7f, 0x7f), QColor(0xd9, 0x6c, 0xb4),
                                     QColor(0x6b, 0x8e, 0x23)};
    const int n = int(std::size(colours));
    return colours[((index % n) + n) % n];
}

PieChartView::PieChartView(QWidget* parent)
    : QWidget(parent), view_(newView(this)), legend_(new QTreeWidget(this)), notes_(new QLabel(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(view_, 1);
    row->addWidget(legend_);
    box->addLayout(row, 1);
    box->addWidget(notes_);
    notes_->setAlignment(Qt::AlignCenter);
    notes_->setWordWrap(true);
    // The chart's own legend and slice labels cut long names in the fixed
    // window; the list beside the pie shows them whole.
    view_->chart()->legend()->hide();
    legend_->setObjectName(QStringLiteral("Legend"));
    legend_->setColumnCount(2);
    legend_->setHeaderHidden(true);
    legend_->setRootIsDecorated(false);
    legend_->setSelectionMode(QAbstractItemView::NoSelection);
    legend_->setFocusPolicy(Qt::NoFocus);
    legend_->setTextElideMode(Qt::ElideNone);
    legend_->header()->setStretchLastSection(false);
    setData(ChartData{});
}

void PieChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLegend();
}

// The legend takes the width its lines need, up to about half the view; a
// longer line scrolls sideways.
void PieChartView::fitLegend() {
    legend_->setVisible(!layout_.noData());
    if (layout_.noData()) return;
    // A little room past the contents, so no style's margins cut a name.
    for (int c = 0; c < legend_->columnCount(); ++c) {
        legend_->resizeColumnToContents(c);
        legend_->setColumnWidth(c, legend_->columnWidth(c) + 8);
    }
    int needed = 2 * legend_->frameWidth() + legend_->header()->length() + 4;
    const int lines = legend_->topLevelItemCount();
    const int lineHeight = lines > 0 ? legend_->sizeHintForRow(0) : 0;
    if (lineHeight * lines + 2 * legend_->frameWidth() > legend_->height())
        needed += legend_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, legend_);
    legend_->setFixedWidth(std::max(0, std::min(needed, width() * 11 / 20)));
}

QString PieChartView::noteText() const { return notes_->text(); }

void PieChartView::setData(const ChartData& data) {
    data_ = data;
    layout_ = layOutPie(data_, 0);
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries;
    legend_->clear();
    for (const PieSlice& s : layout_.slices) {
        QPieSlice* slice = series->append(s.label + QStringLiteral(" ") + s.shareText, toDouble(s.value));
        slice->setColor(chartColour(s.column));
        QPixmap swatch(10, 10);
        swatch.fill(chartColour(s.column));
        // The share beside the colour first: a long name that scrolls never takes it out of sight.
        auto* line = new QTreeWidgetItem(legend_, {s.shareText, s.label});
        line->setIcon(0, QIcon(swatch));
        line->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    series->setPieSize(0.8);
    chart->addSeries(series);
    fitLegend();
    QStringList notes;
    if (layout_.noData()) notes << noDataText();
    for (const QString& n : layout_.negativeNotes) notes << n;
    notes_->setText(notes.join(QStringLiteral("    ")));
}

LineChartView::LineChartView(QWidget* parent) : QWidget(parent), view_(newView(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_);
    setData(ChartData{});
}

void LineChartView::setData(const ChartData& data) {
    data_ = data;
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QBarCategoryAxis;
    QStringList categories;
    for (int r = 0; r < data_.rowCount(); ++r) categories << data_.rowLabel(r);
    x->append(categories);
    auto* y = new QValueAxis;
    double low = 0, high = 0;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int c = 0; c < data_.columnCount(); ++c) {
        auto* line = new QLineSeries;
        line->setName(data_.columnLabel(c));
        line->setColor(chartColour(c));
        QPen pen = line->pen();
        pen.setWidth(2);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (int r = 0; r < data_.rowCount(); ++r) {
            const double v = toDouble(data_.value(r, c));
            low = std::min(low, v);
            high = std::max(high, v);
            line->append(r, v);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    if (high <= low) high = low + 1;
    y->setRange(low, high);
    y->applyNiceNumbers();
}

}  // namespace vurn::platform
