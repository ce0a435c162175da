#pragma once
// The payment and receipt status queries without widgets: the summary per
// supplier or requisitioning unit (what is owed in all, what is paid, what is
// outstanding and the share paid) and the row sources of the detail (voucher
// lines by payment kind, instalments) with the dispatch by the kind chosen.
//
// The summary reads the partners and then four statements grouped by partner
// (opening amounts, voucher lines, amounts paid on the heads, instalments),
// joined and summed in Money. The detail asks the partner-account core for
// one listing per gathering, in blocks by payment-kind code, streamed into
// the result rows.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "platform/result_rows.h"
#include "prints/report_run.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::queries {

using db::PartnerSide;

// --- Summary.

struct PaymentSummaryConditions {
    // Fragments of the partner's code, name and short name (contains); a
    // blank box adds no condition.
    QString code;
    QString name;
    QString shortName;
    prints::ReportPeriod period;
};

struct PaymentSummaryRow {
    QString code;
    QString name;
    QString shortName;
    Money opening;         // every opening amount of the partner, in every date mode
    Money vouchers;        // line amounts of its vouchers in the period
    Money paidOnVouchers;  // amounts paid on those voucher heads
    Money instalments;     // instalments in the period

    Money total() const { return opening + vouchers; }
    Money paid() const { return paidOnVouchers + instalments; }
    Money outstanding() const { return total() - paid(); }
    // "25.000%"; "0.00%" when the total is 0.
    QString percentText() const;
};

// One row per matching partner in code order, every partner listed, also
// with all figures 0. Every voucher counts whatever its posted or reversed
// mark; a NULL amount counts 0. Throws db::DbError (and MoneyOverflow).
std::vector<PaymentSummaryRow> PaymentSummary(const db::Connection& accountSet, PartnerSide side,
                                              const PaymentSummaryConditions& conditions);

// The nine columns of the summary grid (headings of the side).
std::vector<platform::ResultColumn> paymentSummaryColumns(PartnerSide side);
// A row's nine cell texts, as the grid shows them.
std::vector<QString> paymentSummaryCells(const PaymentSummaryRow& row);

// The summary's frame caption: partner text, three blanks, period text,
// "   付款情况汇总" / "   收款情况汇总".
QString paymentSummaryCaption(PartnerSide side, const PaymentSummaryConditions& conditions);

// --- Detail.

// The detail conditions of the query dialog (boxes TB1(3) to TB1(10)).
struct PaymentDetailConditions {
    QString voucherNumber;  // contains
    QString manualNumber;
    QString partnerName;
    QString warehouseName;
    QString materialCode;
    QString materialName;
    QString size;  // 规格
    QString brand;
    QString paymentKind;  // "全部付款形式" or blank: every kind; else names containing it
    prints::ReportPeriod period;
};

// The 23 columns of the detail grid (the side's headings of 6, 8, 18, 19).
std::vector<platform::ResultColumn> paymentDetailColumns(PartnerSide side);

// The voucher lines of the side whose head carries a payment kind whose name
// matches, in blocks by payment-kind code, then by voucher number. kindText
// blank: every voucher kind; otherwise heads whose kind contains it.
platform::ResultSource voucherPaymentSource(db::Engine engine, PartnerSide side, const QString& kindText,
                                            const PaymentDetailConditions& conditions);
// The instalments of the side by matching payment kind, in blocks by
// payment-kind code, then by partner code; column 22 "分期付款" / "分期收款".
platform::ResultSource instalmentSource(db::Engine engine, PartnerSide side, const PaymentDetailConditions& conditions);

// The sources the kind box chooses, compared exactly: "全部账类" or empty:
// voucher lines then instalments; "**全部入库**" / "**全部出库**": voucher
// lines of every kind; "**全部付款**": instalments; one voucher kind of the
// side: its lines; anything else: nothing.
std::vector<platform::ResultSource> paymentDetailSources(db::Engine engine, PartnerSide side, const QString& kindBox,
                                                         const PaymentDetailConditions& conditions);

// The kind list of the box "所属账类(&O)：" of the side, in order.
QStringList paymentDetailKinds(PartnerSide side);

// "全部付款形式"
QString allPaymentKindsText();

}  // namespace vurn::queries

namespace vurn::queries {

// The check of a query's period before it runs: by account period the year
// and month must be numbers ("对不起，账套年月必须是数字，请重新输入！"), the
// year one from 1 to 9999 (yearOutOfRangeText) and the month one from 1 to 12
// (monthOutOfRangeText); other modes pass (a first date after the last simply
// finds nothing).
std::optional<QString> refuseYearMonth(const prints::ReportPeriod& period);
// "对不起，账套年份必须是1至9999之间的数字，请重新输入！"
QString yearOutOfRangeText();
// "对不起，账套月份必须是1至12之间的数字，请重新输入！"
QString monthOutOfRangeText();

// A contains condition for a box: none when the box is blank after trimming,
// otherwise the column containing the text as typed (LIKE, escaped).
void addContains(QStringList& where, std::vector<db::Value>& values, db::Engine engine, const QString& column,
                 const QString& text);

}  // namespace vurn::queries
