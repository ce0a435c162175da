/*
 * Keeps the chart grid rectangular and works out what a pie of one row shows. The two count
 * setters resize labels and cells together, so an index checked against the label counts also fits
 * the cells. layOutPie reads cells through that check, sums the positive ones, and only then has
 * percentText turn each into a share of the finished total.
 */
#include "platform/chart_data.h"

#include <stdexcept>

namespace vurn::platform {

void ChartData::setColumnCount(int count) {
    if (count < 0) throw std::out_of_range("negative column count");
    columnLabels_.resize(size_t(count));
    for (auto& row : values_) row.resize(size_t(count));
}

void ChartData::setRowCount(int count) {
    if (count < 0) throw std::out_of_range("negative row count");
    rowLabels_.resize(size_t(count));
    // New rows take the current column count; rows already there have it from setColumnCount, so
    // the two counts can be set in either order.
    values_.resize(size_t(count), std::vector<Money>(columnLabels_.size()));
}

void ChartData::checkCell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw std::out_of_range("no such chart cell");
}

void ChartData::setColumnLabel(int column, const QString& label) {
    if (column < 0 || column >= columnCount()) throw std::out_of_range("no such chart column");
    columnLabels_[size_t(column)] = label;
}

const QString& ChartData::columnLabel(int column) const {
    if (column < 0 || column >= columnCount()) throw std::out_of_range("no such chart column");
    return columnLabels_[size_t(column)];
}

void ChartData::setRowLabel(int row, const QString& label) {
    if (row < 0 || row >= rowCount()) throw std::out_of_range("no such chart row");
    rowLabels_[size_t(row)] = label;
}

const QString& ChartData::rowLabel(int row) const {
    if (row < 0 || row >= rowCount()) throw std::out_of_range("no such chart row");
    return rowLabels_[size_t(row)];
}

void ChartData::setValue(int row, int column, Money value) {
    checkCell(row, column);
    values_[size_t(row)][size_t(column)] = value;
}

Money ChartData::value(int row, int column) const {
    checkCell(row, column);
    return values_[size_t(row)][size_t(column)];
}

QString noDataText() { return QStringLiteral("无数据"); }

QString percentText(Money value, Money total, int decimals) {
    if (total.isZero()) throw std::invalid_argument("share of a zero total");
    // value × 100 × 10^decimals ÷ total, exact in 128 bits, rounded once.
    __int128 scale = 100;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    __int128 num = __int128(value.raw()) * scale;
    __int128 den = total.raw();
    // Moves the sign to the numerator, so that the rounding below works on magnitudes and halves
    // go away from zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    if (negative) num = -num;
    __int128 q = num / den;
    // For 2 of 3 with two decimals the quotient is 6666 and twice the remainder passes the
    // divisor, giving 6667, shown as 66.67%.
    if ((num % den) * 2 >= den) ++q;
    const qint64 whole = qint64(q);
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    QString text = QString::number(whole / unit);
    // The padding keeps leading zeros of the fraction: 2505 becomes 25.05, not 25.5.
    if (decimals > 0) text += u'.' + QStringLiteral("%1").arg(whole % unit, decimals, 10, QLatin1Char('0'));
    // Tested after rounding, so a tiny negative share reads 0.00%, not -0.00%.
    if (negative && whole != 0) text.prepend(u'-');
    return text + u'%';
}

PieLayout layOutPie(const ChartData& data, int row) {
    PieLayout layout;
    if (row < 0 || row >= data.rowCount()) return layout;
    Money total;
    for (int c = 0; c < data.columnCount(); ++c) {
        const Money v = data.value(row, c);
        if (v.isNegative())
            layout.negativeNotes.push_back(data.columnLabel(c) + QStringLiteral("：") + formatAmount(v));
        else if (!v.isZero()) {
            total += v;
            layout.slices.push_back({c, data.columnLabel(c), v, {}});
        }
    }
    // Slices hold only positive values, so the total is not zero here. Each share is rounded
    // alone: three equal slices show 33.33% each, 99.99% together.
    for (PieSlice& s : layout.slices) s.shareText = percentText(s.value, total, 2);
    return layout;
}

}  // namespace vurn::platform
