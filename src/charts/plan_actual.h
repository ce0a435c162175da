#pragma once
// Plan against actual stock-in over the twelve months of a year, without
// widgets: three grouped statements (the monthly plans, the stock-in lines,
// the purchase-return lines of the year), by material for the table and by
// material and month for the curves, summed in Money. A catalogue row of the table sums every material code that
// begins with its code; the curves sum every code under the chosen category.
// Unaudited plans and unposted vouchers count; the period is the account
// year and month of the heads.

#include "base/money.h"
#include "db/connection.h"
#include "platform/chart_data.h"
#include "platform/result_rows.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace vurn::charts {

struct MonthFigures {
    Money quantity;
    Money amount;
};

// The plan and the actual figures (stock-in less purchase returns) of every
// material code beginning with the category code, by month (index 0 = 1月).
struct PlanActualMonths {
    std::map<QString, std::array<MonthFigures, 12>> planned;
    std::map<QString, std::array<MonthFigures, 12>> actual;
};

// Throws db::DbError.
PlanActualMonths ReadPlanActualMonths(const db::Connection& accountSet, const QString& categoryCode, int year);

// One row of the table.
struct PlanActualRow {
    QString code, name, spec, unit, brand, origin;
    bool material = false;  // a category row shows amounts only
    Money plannedQuantity;  // times the row's conversion factor XS
    Money plannedAmount;    // times the exchange factor
    Money actualQuantity;
    Money actualAmount;
};

// Every catalogue row whose code begins with the category code, in code
// order. Quantities are converted by the row's XS, amounts by the exchange
// factor, each once on the year's sum. Throws db::DbError.
std::vector<PlanActualRow> PlanActualTable(const db::Connection& accountSet, const QString& categoryCode, int year,
                                           Money exchangeFactor);

// The twelve cells of a table row as the grid shows them.
std::vector<QString> planActualCells(const PlanActualRow& row);
// The twelve columns of the table.
std::vector<platform::ResultColumn> planActualColumns();

// The curves: column 0 "计划金额", column 1 "实际金额", rows "1月" to "12月",
// plain amounts (no exchange factor). `monthWritten` is told after each month
// is written into the data, so a progress bar steps with the months. Throws
// db::DbError.
platform::ChartData PlanActualCurves(const db::Connection& accountSet, const QString& categoryCode, int year,
                                     const std::function<void()>& monthWritten = {});

// The result captions.
QString planActualTableCaption(const QString& categoryName, const QString& yearText);
QString planActualCurveCaption(const QString& categoryName, const QString& yearText);

}  // namespace vurn::charts
