#pragma once
// The two chart views over ChartData, drawn with Qt Charts: a pie of one row
// (drawn as layOutPie decides: slices named with their shares in a legend
// beside the pie, negative amounts named under the pie, "无数据" when nothing
// is drawn) and curves,
// one line per column over the rows. Drawing converts the exact values to
// the chart's floating point; the data keeps them exact.

#include "platform/chart_data.h"

#include <QColor>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QTreeWidget;

namespace vurn::platform {

// The colours slices and curves take, in order.
QColor chartColour(int index);

class PieChartView : public QWidget {
    Q_OBJECT
public:
    explicit PieChartView(QWidget* parent = nullptr);

    void setData(const ChartData& data);
    const ChartData& data() const { return data_; }
    const PieLayout& pieLayout() const { return layout_; }
    // The text under the pie: the negative amounts, or "无数据".
    QString noteText() const;
    // Beside the pie, one row per slice: its colour and share, then its
    // name, each shown whole without scrolling sideways (a long name wraps
    // onto more lines of its row, each line whole whatever font draws its
    // glyphs; the name as given is the row's Qt::UserRole of column 1).
    const QTreeWidget* legend() const { return legend_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLegend();

    ChartData data_;
    PieLayout layout_;
    QChartView* view_;
    QTreeWidget* legend_;
    QLabel* notes_;
};

class LineChartView : public QWidget {
    Q_OBJECT
public:
    explicit LineChartView(QWidget* parent = nullptr);

    void setData(const ChartData& data);
    const ChartData& data() const { return data_; }

private:
    ChartData data_;
    QChartView* view_;
};

}  // namespace vurn::platform
