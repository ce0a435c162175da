#include "platform/chart_views.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStringList>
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

PieChartView::PieChartView(QWidget* parent) : QWidget(parent), view_(newView(this)), notes_(new QLabel(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_, 1);
    box->addWidget(notes_);
    notes_->setAlignment(Qt::AlignCenter);
    notes_->setWordWrap(true);
    view_->chart()->legend()->setAlignment(Qt::AlignRight);
    setData(ChartData{});
}

QString PieChartView::noteText() const { return notes_->text(); }

void PieChartView::setData(const ChartData& data) {
    data_ = data;
    layout_ = layOutPie(data_, 0);
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries;
    for (const PieSlice& s : layout_.slices) {
        QPieSlice* slice = series->append(s.label + QStringLiteral(" ") + s.shareText, toDouble(s.value));
        slice->setColor(chartColour(s.column));
        slice->setLabelVisible(true);
    }
    series->setPieSize(0.6);
    chart->addSeries(series);
    chart->legend()->setVisible(!layout_.noData());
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
