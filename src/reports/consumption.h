#pragma once
// The material consumption summary: for every chosen requisitioning unit,
// the value of what it consumed (stock-out less returns to stock) of up to
// fourteen material categories, one column each, and the row's total. No
// widgets: the dialog's choices in, rows of BB_CLHY out.
//
// A unit's row covers the unit and every unit whose code begins with its
// code; a column covers every material whose code begins with its category
// code. So the rows are nested subtotals. The amounts come from the movement
// core's net figures by unit and material in one request, rolled up here; each
// cell converts its exact net amount by the exchange factor once (half to
// even). Posted and unposted vouchers count alike.

#include "base/money.h"
#include "db/connection.h"
#include "prints/report_run.h"

#include <QString>

#include <array>

namespace vurn::reports {

// The fourteen report columns J1 to J14, divided among the four categories
// of the report's headings T1 to T4.
inline constexpr int kConsumptionColumns = 14;

struct ConsumptionConditions {
    // "全部凭单" counts every voucher whatever its period and date; by
    // account period the one year and month; by business dates both dates
    // included.
    prints::ReportPeriod period;
    // The units: a code chooses the units whose codes begin with it; else a
    // part of a name chooses those whose names hold it; both blank: every
    // unit. Matched literally.
    QString unitCode;
    QString unitName;
    QString warehouse;  // exact code; blank: every warehouse
    // The category code of each column; a blank slot leaves its column 0.
    std::array<QString, kConsumptionColumns> categoryCodes;
    Money exchangeFactor = Money::fromInt(1);
};

// BB_CLHY: BH, MC, J1 to J14, J0; the all-zero rows the settings may hide.
prints::ReportTable consumptionTable();

// One row per chosen unit in code order: its code, its name behind one
// blank per level below the first (at most three), the fourteen columns and
// their total. Throws db::DbError, MoneyOverflow.
void FillConsumptionByUnit(const db::Connection& accountSet, const ConsumptionConditions& c, prints::ReportRows& rows);

}  // namespace vurn::reports
