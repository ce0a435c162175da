#pragma once
// The stock-in and stock-out statistics: voucher lines by partner and by
// material (four members of one computation over a member description), and
// the cumulative stock-in and stock-out table. No widgets: the dialog's
// snapshot and the connections in, report rows out.
//
// The lines are read in one statement per report through the movement core
// (the summary's grouped by partner and code prefix), the category rows'
// amounts rolled up by code prefix here. Quantity × the material's XS, amount × the
// exchange factor, price = amount ÷ quantity (0 at quantity 0), each rounded
// once. Posted and unposted vouchers count alike, red-ink counter-vouchers
// lower the totals, and a voucher whose warehouse row is gone still counts.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "reports/movement_source.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vurn::reports {

enum class StatisticsMember { StockInBySupplier, StockInByMaterial, StockOutByUnit, StockOutByMaterial };

// What one member changes of the common computation.
struct StatisticsMemberDef {
    StatisticsMember member;
    db::DocumentKind kind;  // whose vouchers: stock-in or stock-out
    QString designCaption;  // "物资入库汇总明细统计"
    QString summaryTitle;   // "入库物资汇总统计": any other caption is the detail report
    QString detailTitle;    // "入库物资明细统计"
    QStringList kindItems;  // the kind combo's items, the "all" text first
    // How the partner box chooses the partners.
    enum class PartnerMatch { NameStartsWith, NameContains, CodeStartsWith, CodeContains } partnerMatch;
    // Material outer: every tree row with its partners inside; else every
    // partner with its tree rows inside.
    bool materialOuter = false;
    // The material-name box applies when the code box is empty.
    bool nameFilter = false;
    LineField contractColumn;  // HTH of the rows: the contract or the building
    LineField invoiceColumn;   // FPH of the rows: the invoice or the block
    QString templateName;    // "rkgys.rpt"
};
const StatisticsMemberDef& statisticsMember(StatisticsMember m);

// The kind text a kind combo's text selects: empty for every kind;
// "其他出库" selects the stored "其它出库"; nothing for a text the combo does
// not offer (the report is then empty).
std::optional<QString> statisticsKindOf(const StatisticsMemberDef& member, const QString& comboText);

struct StatisticsConditions {
    prints::ReportPeriod period;   // every voucher, an account period or business dates
    QString partner;       // the partner box as typed; blank: every partner
    QString warehouse;     // exact warehouse code; blank: every warehouse
    QString codePrefix;    // the category-code box
    QString nameContains;  // the material-name box (members that have one)
    QString kindText;      // the kind combo's text
    bool detail = false;
    Money exchangeFactor = Money::fromInt(1);
};

// The report table BB_RKGYS with its twenty columns; all-zero rows are
// those of SL, DJ and JE.
prints::ReportTable statisticsTable();

// Throws db::DbError.
void FillStatistics(const StatisticsMemberDef& member, const db::Connection& accountSet,
                    const StatisticsConditions& c, prints::ReportRows& rows);

// The cumulative table: "入" the opening balances' received figures +
// stock-in − purchase returns, "出" the opening balances' issued figures +
// stock-out − returns to stock, of every voucher dated up to the cut-off
// date. Any other kind writes nothing.
struct CumulativeConditions {
    QString kind;  // "入" or "出"
    QDate cutOff;
    QString warehouse;     // exact code; blank: every warehouse
    QString codePrefix;    // else nameContains
    QString nameContains;
    Money exchangeFactor = Money::fromInt(1);
};
prints::ReportTable cumulativeInOutTable();
void FillCumulativeInOut(const db::Connection& accountSet, const CumulativeConditions& c, prints::ReportRows& rows);

}  // namespace vurn::reports
