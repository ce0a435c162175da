#pragma once
// The material ledger ("流水账") of one material, in one warehouse or in all,
// over a range of business dates: a brought-forward line "上期结转" with the
// balance before the first date, then one line per voucher line of the
// range, each with its receipt or issue and the balance after it.
//
// The brought-forward balance is the stock figure of the movement totals
// (everything dated before the first date, one grouped statement); the
// range's lines are read by one statement over every voucher table and put
// in the ledger's order here: by day; within a day opening balances, then stock-in
// and purchase returns kind by kind (采购入库, 采购退货, 调拨入库 ...), the
// transfers out and in, the adjustments out and in, stock-out and returns to
// stock kind by kind, scrap, stocktake gains and losses; then by voucher
// number and line. Quantities are the voucher's times the material's factor,
// amounts times the exchange factor, each rounded to four decimals (ties to
// even); the balance is exact Money. Every voucher counts, posted or not.

#include "base/money.h"
#include "db/connection.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vurn::reports {

struct LedgerRequest {
    QString warehouse;  // blank: every warehouse
    QString material;   // one material code, matched exactly
    QDate from;
    QDate to;           // before `from`: the brought-forward line alone
};

// One line of BB_LS.
struct LedgerLine {
    QString date;    // "YYYY-MM-DD"; empty on the brought-forward line
    QString number;  // voucher number; empty for stocktake rows
    QString kind;    // the voucher's kind text or the fixed label
    Money inQuantity, inPrice, inAmount;
    Money outQuantity, outPrice, outAmount;
    Money quantity, price, amount;  // the balance after the line
};

// The material's factor: XS of its catalogue row in the account set; 0 when
// the catalogue has no row for it (or its XS is empty).
Money LedgerFactor(const db::Connection& accountSet, const QString& material);

// Builds the ledger and hands each line to the sink in order; progress moves
// one step per day of the range. Throws db::DbError or MoneyOverflow.
void WZLIUS(const db::Connection& accountSet, Money exchangeFactor, const LedgerRequest& request,
            const std::function<void(const LedgerLine&)>& sink,
            const std::function<void(int value, int maximum)>& progress = {});

// The BB_LS table of the report: its columns and the nine figures whose
// all-zero lines the settings may hide.
prints::ReportTable LedgerTable();
// Writes the ledger into BB_LS through the report's rows.
void WriteLedger(const db::Connection& accountSet, Money exchangeFactor, const LedgerRequest& request,
                 prints::ReportRows& rows);

}  // namespace vurn::reports
