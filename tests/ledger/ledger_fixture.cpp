#include "ledger_fixture.h"

namespace vurn::test {

using ledger::PostingRule;
using ledger::VoucherKind;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}  // namespace

ledger::StockValues values(const char* quantity, const char* amount) {
    return {Money::of(quantity), Money::of(amount)};
}

qint64 addVoucher(const db::Connection& c, VoucherKind kind, const QString& number, const QString& warehouse,
                  const std::vector<LineSpec>& lines, int year, int month, const QString& toWarehouse, bool gain) {
    const PostingRule& rule = *ledger::postingRule(kind);
    Row head{{QStringLiteral("ZN"), year}, {QStringLiteral("ZY"), month}, {rule.flagColumn, db::Flag{false}},
             {QStringLiteral("RQ"), QDate(year, month, 1)}};
    if (!rule.hasLines()) {
        const LineSpec& l = lines.at(0);
        head.insert({{QStringLiteral("WZBM"), u(l.material)}, {QStringLiteral("CKBH"), warehouse},
                     {QStringLiteral("SL"), Money::of(l.quantity)}, {QStringLiteral("JE"), Money::of(l.amount)},
                     {QStringLiteral("ZL"), gain ? u("盘盈") : u("盘亏")}});
        return insertRow(c, db::DatabaseKind::AccountSet, rule.headTable, head);
    }
    head.insert({rule.numberColumn, number});
    head.insert({rule.sides.front().warehouseColumn, warehouse});
    if (rule.sides.size() > 1 && rule.sides[1].warehouseColumn != rule.sides[0].warehouseColumn)
        head.insert({rule.sides[1].warehouseColumn, toWarehouse});
    const qint64 id = insertRow(c, db::DatabaseKind::AccountSet, rule.headTable, head);
    for (const LineSpec& l : lines) {
        Row line{{QStringLiteral("BH"), number}};
        const ledger::StockSide& out = rule.sides.front();
        line.insert({{out.materialColumn, u(l.material)}, {out.quantityColumn, Money::of(l.quantity)},
                     {out.amountColumn, Money::of(l.amount)}});
        if (rule.sides.size() > 1 && rule.sides[1].materialColumn != out.materialColumn) {
            const ledger::StockSide& in = rule.sides[1];
            line.insert({{in.materialColumn, u(l.inMaterial)}, {in.quantityColumn, Money::of(l.inQuantity)},
                         {in.amountColumn, Money::of(l.inAmount)}});
        }
        insertRow(c, db::DatabaseKind::AccountSet, rule.lineTable, line);
    }
    return id;
}

std::optional<ledger::StockValues> stockRow(const db::Connection& c, const char* material, const char* warehouse) {
    db::Statement st(c, QStringLiteral("SELECT KSL, KJE FROM KC WHERE WZBM = ? AND CKBH = ?"));
    st.exec({u(material), u(warehouse)});
    if (!st.next()) return std::nullopt;
    return ledger::StockValues{st.money(0), st.money(1)};
}

std::map<ledger::StockKey, ledger::StockValues> stockBook(const db::Connection& c) {
    std::map<ledger::StockKey, ledger::StockValues> book;
    db::Statement st(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"));
    st.exec();
    while (st.next()) book[{st.text(0), st.text(1)}] = {st.money(2), st.money(3)};
    return book;
}

bool isPosted(const db::Connection& c, VoucherKind kind, qint64 id) {
    const PostingRule& rule = *ledger::postingRule(kind);
    return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(rule.flagColumn, rule.headTable), {id})
               .toLongLong() != 0;
}

void LedgerTest::SetUp() {
    InstallationTest::SetUp();
    inst->newAccountSetDatabase(QStringLiteral("1"));
    {
        db::Connection c = inst->openSet(QStringLiteral("1"));
        db::createAccountSetSchema(c);
    }
    insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("ZT"),
              {{QStringLiteral("BH"), 1}, {QStringLiteral("MC"), u("测试账套")}, {QStringLiteral("KC"), db::Flag{false}}});
    inst->enter(QStringLiteral("1"));
    inst->session.CurYear = QStringLiteral("2026");
    inst->session.CurMonth = QStringLiteral("12");
}

void LedgerTest::setNegativeStockFlag(std::optional<bool> allowed) {
    inst->dbs.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = 1"),
                                  {allowed ? db::Value(db::Flag{*allowed}) : db::Value(db::Null{})});
}

ledger::RunResult LedgerTest::post(VoucherKind kind, const std::vector<qint64>& ids, ledger::RunPolicy policy) {
    return ledger::postVouchers(inst->session, inst->dbs, kind, ids, policy);
}

ledger::RunResult LedgerTest::unpost(VoucherKind kind, const std::vector<qint64>& ids, ledger::RunPolicy policy) {
    return ledger::unpostVouchers(inst->session, inst->dbs, kind, ids, policy);
}

void LedgerTest::expectBookMatchesPostedVouchers() {
    for (const StockDifference& d : stockDifferences(set()))
        ADD_FAILURE() << "stock row " << d.row.material.toStdString() << "/" << d.row.warehouse.toStdString()
                      << " holds " << d.stored.quantity.toPlainString().toStdString() << "/"
                      << d.stored.amount.toPlainString().toStdString() << ", the posted vouchers make "
                      << d.expected.quantity.toPlainString().toStdString() << "/"
                      << d.expected.amount.toPlainString().toStdString();
}

}  // namespace vurn::test
