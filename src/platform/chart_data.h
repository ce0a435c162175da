#pragma once
// The data of a chart as plain values: a grid of rows and columns, each with
// a label, and an exact Money value in every cell. A pie is one row with one
// column per slice; curves are one column per series over one row per point.
// The computations fill it, the views draw it, and tests read it.
//
// How a pie is drawn is decided here, without widgets: positive slices are
// drawn with their name and share; a zero slice is not drawn; a negative one
// cannot be a slice and is named with its amount under the pie; a pie with
// nothing to draw says "无数据".

#include "base/money.h"

#include <QString>

#include <vector>

namespace vurn::platform {

class ChartData {
public:
    // Sets the number of columns (slices, series); new cells are 0, new
    // labels empty; cells of dropped columns go.
    void setColumnCount(int count);
    int columnCount() const { return int(columnLabels_.size()); }
    void setRowCount(int count);
    int rowCount() const { return int(rowLabels_.size()); }

    // Indexes count from 0; an index out of range throws std::out_of_range.
    void setColumnLabel(int column, const QString& label);
    const QString& columnLabel(int column) const;
    void setRowLabel(int row, const QString& label);
    const QString& rowLabel(int row) const;
    void setValue(int row, int column, Money value);
    Money value(int row, int column) const;

    // The labels of every column, in order.
    const std::vector<QString>& columnLabels() const { return columnLabels_; }

private:
    void checkCell(int row, int column) const;

    std::vector<QString> columnLabels_;
    std::vector<QString> rowLabels_;
    std::vector<std::vector<Money>> values_;  // by row, then column
};

// One drawn slice: the column it stands for, its label and its share of the
// drawn total as text ("25.00%").
struct PieSlice {
    int column = 0;
    QString label;
    Money value;
    QString shareText;
};

// What a pie of one row of the data shows.
struct PieLayout {
    std::vector<PieSlice> slices;  // positive values, in column order
    // The negative values, each "label: -12.50", under the pie.
    std::vector<QString> negativeNotes;
    bool noData() const { return slices.empty(); }
};

// "无数据": the text a pie shows when nothing is drawn.
QString noDataText();

PieLayout layOutPie(const ChartData& data, int row = 0);

// value ÷ total × 100 with the given decimals and "%", rounded half away from
// zero from the exact quotient; total must not be 0.
QString percentText(Money value, Money total, int decimals);

}  // namespace vurn::platform
