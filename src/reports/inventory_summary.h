#pragma once
// The inventory summary reports: for each catalogue row under a category the
// opening stock, the receipts, the issues and the closing stock of a period,
// in four layouts (standard, with year-cumulative receipts and issues, with
// receipts and issues split by kind of voucher, and with the issues of up to
// four requisitioning units). No widgets: the dialog's snapshot and the
// connections in, report rows out.
//
// Every figure is a signed combination of the movement totals, read grouped
// by material in one request per span (the opening "before the period" is
// one request, never a month loop) and rolled up to the categories by code
// prefix here. A quantity is multiplied by the row's factor XS, an amount by
// the account set's exchange factor, each once on the exact total; a price
// is amount ÷ quantity (0 at quantity 0), rounded once, half to even.
// Posted and unposted vouchers count alike; red-ink counter-vouchers lower
// the totals.

#include "base/money.h"
#include "db/connection.h"
#include "reports/movement_totals.h"
#include "reports/report_catalogue.h"
#include "prints/report_run.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::reports {

// What the inventory layouts read of their dialog.
struct InventoryConditions {
    prints::ReportPeriod period;  // by account period or by business dates
    QString warehouse;    // exact code; blank: every warehouse
    CatalogueFilter catalogue;
    Money exchangeFactor = Money::fromInt(1);
    // The units of the by-units layout, in list order; blank slots are empty columns.
    QStringList units;
};

// The spans of the opening, the period and the year to date, by the
// conditions' period: by account period (Y, m) before (Y, m), (Y, m) and
// months 1 to m of Y; by dates before F, F to T and up to T.
prints::MovementSpan openingSpan(const prints::ReportPeriod& p);
prints::MovementSpan periodSpan(const prints::ReportPeriod& p);
prints::MovementSpan cumulativeSpan(const prints::ReportPeriod& p);

// The sub-kind pairs of the by-kind layout, in column order: a kind and the
// return kind netted against it.
struct KindPair {
    MovementKind kind;
    MovementKind returnKind;
    QString text;
    QString returnText;
};
const std::vector<KindPair>& inventoryKindPairs();

// The report table's columns of each layout (BB_JXC, BB_JXCLLDW), in the
// order the rows give them, and the figure columns whose all-zero rows the
// settings may hide.
prints::ReportTable inventoryStandardTable();
prints::ReportTable inventoryCumulativeTable();
prints::ReportTable inventoryByKindTable();
prints::ReportTable inventoryByUnitsTable();

// The fills. The three layouts of the inventory dialog read the common
// catalogue; the by-units layout the account set's copy. Throws db::DbError.
void FillInventoryStandard(const db::Connection& accountSet, const db::Connection& common,
                           const InventoryConditions& c, prints::ReportRows& rows);
void FillInventoryCumulative(const db::Connection& accountSet, const db::Connection& common,
                             const InventoryConditions& c, prints::ReportRows& rows);
void FillInventoryByKind(const db::Connection& accountSet, const db::Connection& common,
                         const InventoryConditions& c, prints::ReportRows& rows);
void FillInventoryByUnits(const db::Connection& accountSet, const InventoryConditions& c, prints::ReportRows& rows);

}  // namespace vurn::reports
