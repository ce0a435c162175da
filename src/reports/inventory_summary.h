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
#include "reports/report_run.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vurn::reports {

// The reads of one report on the account set. On the server they run in one
// transaction planned for whole results: a cursor is planned for its first
// rows by default, which suits a list a user scrolls, not a report's sums.
class ReportReads {
public:
    explicit ReportReads(const db::Connection& accountSet);
    ReportReads(const ReportReads&) = delete;
    ReportReads& operator=(const ReportReads&) = delete;

private:
    std::optional<db::Transaction> tx_;
};

// One row of the material catalogue.
struct CatalogueRow {
    QString code;
    QString name;
    QString spec;
    QString unit;
    QString brand;
    QString origin;
    Money factor;
    int level = 0;
    bool material = false;  // false: a category
};

// How a catalogue is chosen: a code prefix, or else (when the prefix is
// blank) a part of the name; both blank: the whole catalogue. Codes and
// names are matched literally.
struct CatalogueFilter {
    QString codePrefix;
    QString nameContains;
    bool categoriesOnly = false;
};

// The rows in ascending code order. Throws db::DbError.
std::vector<CatalogueRow> readCatalogue(const db::Connection& c, const CatalogueFilter& filter);

// The name behind one blank per level below the first, at most deepest - 1
// blanks (the inventory table indents five levels, the other reports three).
QString indentedName(const QString& name, int level, int deepest);

// The totals of every kind for one code: a material's own, or a category's
// over every material whose code begins with it.
using KindTotals = std::array<QuantityAmount, kMovementKindCount>;

// Movement totals of one span, by catalogue row.
class TotalsByCode {
public:
    explicit TotalsByCode(const std::vector<CatalogueRow>& catalogue);
    void add(const MovementTotal& t);
    // The row's totals; zero when nothing moved.
    const KindTotals& of(const CatalogueRow& row) const;

private:
    std::set<QString> categories_;
    std::vector<int> lengths_;  // of the category codes, ascending
    std::map<QString, KindTotals> materials_;
    std::map<QString, KindTotals> rolledUp_;
    KindTotals zero_{};
};

// Reads the totals of one span grouped by material into a TotalsByCode.
TotalsByCode readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                        const MovementSpan& span, const MovementFilter& filter,
                        const std::vector<MovementKind>& kinds = {});

// The net movement of the twelve stock kinds, the receipts (stock-in −
// purchase returns + transfers in + adjustments gained + stocktake gains)
// and the issues (stock-out − returns to stock + transfers out +
// adjustments given up + scrap + stocktake losses).
QuantityAmount netMovement(const KindTotals& t);
QuantityAmount receipts(const KindTotals& t);
QuantityAmount issues(const KindTotals& t);

// A quantity in the accounting unit and an amount in the account set's
// money, each rounded once, and the price from the exact stored figures in
// one step (0 at quantity 0): the movement totals' conversion.
struct Converted {
    Money quantity;
    Money amount;
    Money unitPrice;
    Money price() const { return unitPrice; }
};
Converted convert(const QuantityAmount& raw, Money factor, Money exchangeFactor);

// What the inventory layouts read of their dialog.
struct InventoryConditions {
    ReportPeriod period;  // by account period or by business dates
    QString warehouse;    // exact code; blank: every warehouse
    CatalogueFilter catalogue;
    Money exchangeFactor = Money::fromInt(1);
    // The units of the by-units layout, in list order; blank slots are empty columns.
    QStringList units;
};

// The spans of the opening, the period and the year to date, by the
// conditions' period: by account period (Y, m) before (Y, m), (Y, m) and
// months 1 to m of Y; by dates before F, F to T and up to T.
MovementSpan openingSpan(const ReportPeriod& p);
MovementSpan periodSpan(const ReportPeriod& p);
MovementSpan cumulativeSpan(const ReportPeriod& p);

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
ReportTable inventoryStandardTable();
ReportTable inventoryCumulativeTable();
ReportTable inventoryByKindTable();
ReportTable inventoryByUnitsTable();

// The fills. The three layouts of the inventory dialog read the common
// catalogue; the by-units layout the account set's copy. Throws db::DbError.
void FillInventoryStandard(const db::Connection& accountSet, const db::Connection& common,
                           const InventoryConditions& c, ReportRows& rows);
void FillInventoryCumulative(const db::Connection& accountSet, const db::Connection& common,
                             const InventoryConditions& c, ReportRows& rows);
void FillInventoryByKind(const db::Connection& accountSet, const db::Connection& common,
                         const InventoryConditions& c, ReportRows& rows);
void FillInventoryByUnits(const db::Connection& accountSet, const InventoryConditions& c, ReportRows& rows);

}  // namespace vurn::reports
