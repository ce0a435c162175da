#pragma once
// The pie computations without widgets. Each fills the five pies of a result
// window (one ChartData per kind of voucher, with the same columns in the
// same order) and the window's title from one statement grouped by slice and
// voucher kind, classified into the five kinds in C++: the first pie takes
// every kind, the others the vouchers whose kind contains their kind text.
// Posted and unposted, reversed and red-ink vouchers count alike.

#include "db/connection.h"
#include "platform/chart_data.h"
#include "prints/report_run.h"

#include <QString>
#include <QStringList>

#include <array>

namespace vurn::charts {

inline constexpr int kPieCount = 5;

struct PieSet {
    QString title;
    std::array<platform::ChartData, kPieCount> pies;  // each: one row, one column per slice
};

// --- Payment pies (stock-in amounts by payment kind or by supplier).

enum class PaymentPieStyle {
    KindsOfSupplier,  // "同一供方不同付款形式": one supplier, a slice per payment kind
    SuppliersOfKind,  // "同一付款形式不同供方": one payment kind, a slice per supplier
};

struct PaymentPieConditions {
    PaymentPieStyle style = PaymentPieStyle::KindsOfSupplier;
    QString supplierCode;
    QString supplierName;
    QString kindCode;
    QString kindName;
    prints::ReportPeriod period;
};

// The kinds of the five stock-in pies: labels "全部入库", "采购入库",
// "调拨入库", "甲方供货", "暂估入库"; the first selects every kind.
QStringList stockInPieLabels();
QStringList stockOutPieLabels();  // "全部出库" ... "其他出库"
// The kind texts the stock-out pies select: the fifth is the stored "其它出库".
QStringList stockOutPieKinds();

// Every supplier (or payment kind) of the account set is a column, in code
// order, disabled ones and those without stock-in included (at 0).
// Throws db::DbError.
PieSet PaymentPies(const db::Connection& accountSet, const PaymentPieConditions& conditions);
QString paymentPieTitle(const PaymentPieConditions& conditions);

// --- Stock-in and stock-out pies by material.

enum class PieDirection { StockIn, StockOut };

struct MaterialPieConditions {
    PieDirection direction = PieDirection::StockIn;
    QString partnerName;   // contains; blank: any (a line whose partner is gone counts then)
    QString materialCode;  // code begins with it
    QString materialName;  // contains
    prints::ReportPeriod period;
};

// One column per material with lines of the direction under the conditions,
// whatever their kind, labelled "WZBM  WZMC", in code order; no lines: no
// columns. Throws db::DbError.
PieSet MaterialPies(const db::Connection& accountSet, const MaterialPieConditions& conditions);
QString materialPieTitle(const MaterialPieConditions& conditions);

}  // namespace vurn::charts
