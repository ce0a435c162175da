/*
 * Puts vouchers into an account set's tables and runs the real posting code on them. The posting
 * rule of a kind supplies the column names, so one addVoucher serves kinds with different table
 * layouts, and isPosted reads the flag back through the same rule. LedgerTest prepares the
 * installation these helpers work on.
 */
#include "ledger_fixture.h"

#include "support/set_builder.h"

namespace vurn::test {

using ledger::PostingRule;
using ledger::VoucherKind;

ledger::StockValues values(const char* quantity, const char* amount) {
    return {Money::of(quantity), Money::of(amount)};
}

qint64 addVoucher(const db::Connection& c, VoucherKind kind, const QString& number, const QString& warehouse,
                  const std::vector<LineSpec>& lines, int year, int month, const QString& toWarehouse, bool gain) {
    const PostingRule& rule = *ledger::postingRule(kind);
    Row head{{QStringLiteral("ZN"), year}, {QStringLiteral("ZY"), month}, {rule.flagColumn, db::Flag{false}},
             {QStringLiteral("RQ"), QDate(year, month, 1)}};
    // A kind without lines keeps everything in its head row: the first LineSpec is used, the
    // number is not, and gain picks the text in ZL while the quantity is written as given.
    if (!rule.hasLines()) {
        const LineSpec& l = lines.at(0);
        head.insert({{QStringLiteral("WZBM"), u(l.material)}, {QStringLiteral("CKBH"), warehouse},
                     {QStringLiteral("SL"), Money::of(l.quantity)}, {QStringLiteral("JE"), Money::of(l.amount)},
                     {QStringLiteral("ZL"), gain ? u("盘盈") : u("盘亏")}});
        return SetBuilder(c).voucher(kind, head);
    }
    head.insert({rule.numberColumn, number});
    head.insert({rule.sides.front().warehouseColumn, warehouse});
    // A second side with its own warehouse column is a transfer's receiving end; when both sides
    // name the same column, the one value already inserted serves both.
    if (rule.sides.size() > 1 && rule.sides[1].warehouseColumn != rule.sides[0].warehouseColumn)
        head.insert({rule.sides[1].warehouseColumn, toWarehouse});
    std::vector<Row> rows;
    for (const LineSpec& l : lines) {
        Row line;
        const ledger::StockSide& out = rule.sides.front();
        line.insert({{out.materialColumn, u(l.material)}, {out.quantityColumn, Money::of(l.quantity)},
                     {out.amountColumn, Money::of(l.amount)}});
        // The in fields are read only when the second side has its own material column, so lines
        // of other kinds can leave them null.
        if (rule.sides.size() > 1 && rule.sides[1].materialColumn != out.materialColumn) {
            const ledger::StockSide& in = rule.sides[1];
            line.insert({{in.materialColumn, u(l.inMaterial)}, {in.quantityColumn, Money::of(l.inQuantity)},
                         {in.amountColumn, Money::of(l.inAmount)}});
        }
        rows.push_back(std::move(line));
    }
    return SetBuilder(c).voucher(kind, head, rows);
}

bool isPosted(const db::Connection& c, VoucherKind kind, qint64 id) {
    const PostingRule& rule = *ledger::postingRule(kind);
    // Column and table names cannot be bound as parameters, so they are put into the text from the
    // rule; the ID is bound.
    return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(rule.flagColumn, rule.headTable), {id})
               .toLongLong() != 0;
}

void LedgerTest::SetUp() {
    AccountSetTest::SetUp();
    forbidNegativeStock(inst->dbs.CommonDatabase);
    // The same period as addVoucher's defaults, so vouchers written without a year and month fall
    // in the current one.
    inst->setPeriod(2026, 12);
}

void LedgerTest::setNegativeStockFlag(std::optional<bool> allowed) {
    inst->dbs.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = 1"),
                                  {allowed ? db::Value(db::Flag{*allowed}) : db::Value(db::Null{})});
}

// The connections are taken from inst->dbs at each call, so a test that swaps AccountSetDatabase
// has its next run go over the swapped connection.
ledger::RunResult LedgerTest::post(VoucherKind kind, const std::vector<qint64>& ids, ledger::RunPolicy policy) {
    return ledger::postVouchers(inst->session, inst->dbs, kind, ids, policy);
}

ledger::RunResult LedgerTest::unpost(VoucherKind kind, const std::vector<qint64>& ids, ledger::RunPolicy policy) {
    return ledger::unpostVouchers(inst->session, inst->dbs, kind, ids, policy);
}

}  // namespace vurn::test
