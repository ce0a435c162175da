#pragma once
// The stock count sheet "定额资产清点表": for every catalogue row the dialog
// chooses, its code, name (indented by level), size and model, accounting
// unit, and the quantity, average price and amount in stock, in two
// layouts and from two sources. No widgets: the dialog's snapshot and the
// connections in, report rows out.
//
// Sources:
//   - the end of a period (an account month, or the last of two business
//     dates): every voucher line up to it, posted or not, from one grouped
//     request of the movement totals; a category row carries the figures
//     booked on its own code only;
//   - the current stock: the stock book KC (so posted vouchers only), read
//     in one grouped statement; a category row carries the amount of every
//     code below it.
// Layouts:
//   - standard (A4): one row per catalogue row into BB_KCBBL; the frame
//     drops the all-zero rows when the settings hide them;
//   - two columns (A3): all-zero rows are left out, the others numbered
//     1, 2, ... in code order; numbers 1-25 go left (BB_KCBBL), 26-50 right
//     (BB_KCBBR), 51-75 left, and so on; each printed line of BB_KCBB pairs
//     left number n with right number n + 25.
// A quantity is multiplied by the row's factor XS, an amount by the account
// set's exchange factor, each once on the exact sum; the price is amount ÷
// quantity (0 at quantity 0), rounded once, half to even. A category row
// shows quantity and price 0.

#include "base/money.h"
#include "db/connection.h"
#include "reports/report_catalogue.h"
#include "prints/report_run.h"

#include <QString>
#include <QStringList>

namespace vurn::reports {

struct CountSheetConditions {
    // prints::DateMode::All: the current stock; otherwise the end of the period.
    prints::ReportPeriod period;
    QString warehouse;  // exact code; blank: every warehouse
    CatalogueFilter catalogue;
    Money exchangeFactor = Money::fromInt(1);
};

// Half-rows of a two-column sheet in one column and block.
inline constexpr int kCountSheetBlockRows = 25;

// The report tables: the standard sheet's rows (BB_KCBBL, all-zero rows
// hidden by the settings), and the two-column sheet's printed lines
// (BB_KCBB), whose fill also writes both half tables.
prints::ReportTable countSheetStandardTable();
prints::ReportTable countSheetTwoColumnTable();
// The three tables every count sheet empties, whatever its layout.
QStringList countSheetTables();

// The fills. Throws db::DbError, or MoneyOverflow for a figure beyond the
// money range.
void FillCountSheet(const db::Connection& accountSet, const CountSheetConditions& c, prints::ReportRows& rows);
void FillCountSheetFromStock(const db::Connection& accountSet, const CountSheetConditions& c, prints::ReportRows& rows);
// rows: BB_KCBB; the half-rows go into BB_KCBBL and BB_KCBBR on common.
void FillCountSheetTwoColumn(const db::Connection& accountSet, const db::Connection& common,
                             const CountSheetConditions& c, prints::ReportRows& rows);
void FillCountSheetTwoColumnFromStock(const db::Connection& accountSet, const db::Connection& common,
                                      const CountSheetConditions& c, prints::ReportRows& rows);

}  // namespace vurn::reports
