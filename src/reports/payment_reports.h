#pragma once
// The payment and receipt reports: what the business owes its suppliers
// (stock-in vouchers, the amounts paid on them, instalment payments, opening
// payables) and what the requisitioning units owe it (stock-out vouchers,
// the amounts received on them, instalment receipts, opening receivables),
// as one computation over a member description. No widgets: the dialog's
// snapshot and the connections in, report rows out.
//
// Summary: one row per partner, from one grouped statement per source.
// Detail: the payments of the period, partner by partner.
// Ledger: a brought-forward line and the movements day by day with the
// running balance, each source read once over the span.
//
// Amounts are exact sums multiplied by the exchange factor once. What a row
// leaves empty (LB, the brought-forward line's date, a missing number or
// kind name, a partner's missing name or short name) is empty text, never
// NULL. Partners sharing a code print in the order of their rows.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>

namespace vurn::reports {

// What one side changes of the common computation; the sums and rows come
// from the partner-account core.
struct PaymentMember {
    db::PartnerSide side;
    QString caption;              // the dialog's caption
    QString reportPrefix;         // "fkgys", "fklldw": the templates' names
    QString ledgerKindText;       // "付款流水报表"
    QString ledgerGuard;          // the refusal of a ledger without a partner
};
const PaymentMember& paymentMember(db::PartnerSide side);

// The text written in ZL for an instalment, on both sides.
QString instalmentText();
// The ledger's first line of each partner.
QString broughtForwardText();
// A ledger row of an opening amount.
QString openingEntryText();

struct PaymentConditions {
    prints::ReportPeriod period;  // the ledger always reads its two dates
    QString partnerCode;  // TB1(0) as typed: a code prefix
    QString partnerName;  // TB1(1) as typed: part of a name (used when the code is blank)
    QString kindCode;     // TB1(2): a payment-kind code; blank: every kind
    Money exchangeFactor = Money::fromInt(1);
};

// BB_FKHZ, BB_FKMX and BB_FKLS with the columns the computations give and
// the columns whose all-zero rows the settings hide.
prints::ReportTable paymentSummaryTable();
prints::ReportTable paymentDetailTable();
prints::ReportTable paymentLedgerTable();

// Summary: for every matching partner in code order, CJE owed before the
// period, RJE the posted voucher lines of the period, LJE what was paid on
// posted vouchers and in instalments in the period, JJE = CJE + RJE - LJE.
// Only audited opening amounts count. All vouchers: CJE is the opening
// amounts. By account period: CJE adds every earlier period. By business
// dates: CJE ends the day before the first date, and an opening amount dated
// within the span is an increase of the span (RJE), as the ledger shows it.
// The payment kind plays no part. Throws db::DbError.
void FillPaymentSummary(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                        prints::ReportRows& rows);

// Detail: for every matching partner in code order, its posted vouchers of
// the period in number order (the paid amount), then its instalments in
// number order; a chosen kind restricts both. Only the partner rows the
// boxes choose print, also where another row shares a chosen code. Throws
// db::DbError.
void FillPaymentDetail(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       prints::ReportRows& rows);

// Ledger over the business dates: for every matching partner in code order
// a brought-forward line (everything dated before the first date), then day
// by day its opening amounts, voucher lines, amounts paid on those vouchers
// and instalments, each with the balance after it. The balance starts at 0
// for each partner; LB carries the partner's code. Vouchers count posted or
// not, opening amounts audited or not; a voucher pays on its day when it
// has a payment kind or a paid amount, which is what the brought-forward
// counts. A chosen kind restricts vouchers and instalments. The progress
// moves one step a day for each partner. Throws db::DbError.
void FillPaymentLedger(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       prints::ReportRows& rows);

}  // namespace vurn::reports
