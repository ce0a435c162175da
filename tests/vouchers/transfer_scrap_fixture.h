#pragma once
// Stock for the transfer and scrap window tests: account set 1 forbids
// negative stock, two materials and two warehouses exist, and stock comes
// from posted stock-in vouchers, so the stock book always equals what the
// posted vouchers say.

#include "common/voucher_number.h"
#include "ledger/posting.h"
#include "platform/commands.h"
#include "vouchers/voucher_store.h"

#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QTest>

namespace vurn::vouchers::test_rows {

inline Fields stockLine(const char* code, const char* quantity, const char* amount, const char* remark = "") {
    const Money q = Money::of(quantity), a = Money::of(amount);
    return {{"WZBM", QString::fromUtf8(code)}, {"SL", q}, {"DJ", q.isZero() ? Money() : a.dividedBy(q).value_or(Money())},
            {"JE", a}, {"BEI", QString::fromUtf8(remark)}};
}

class StockVoucherTest : public VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        partner(Master::Warehouse, "01", "一号库");
        partner(Master::Warehouse, "02", "二号库");
    }

public:
    // Public, so that tables of cases can call them.
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }
    qint64 count(const char* sql, std::initializer_list<db::Value> v = {}) {
        return set().scalar(QString::fromUtf8(sql), v).toLongLong();
    }

    // A voucher saved through the store in the current period.
    QString save(VoucherKind kind, Fields head, std::vector<Fields> lines) {
        const VoucherKindDescription& k = voucherKind(kind);
        if (!head.count(QStringLiteral("RQ"))) head[QStringLiteral("RQ")] = QDate(2026, 1, 15);
        head[QStringLiteral("ZD")] = QString::fromUtf8("张三");
        return test::saveVoucher(set(), inst->session, k,
                                 test::makeVoucher(k, std::move(head), std::move(lines), &set(), &inst->session));
    }
    QString transfer(const char* from, const char* to, std::vector<Fields> lines) {
        return save(VoucherKind::Transfer, {{"CCBH", QString::fromUtf8(from)}, {"RCBH", QString::fromUtf8(to)}},
                    std::move(lines));
    }
    QString scrap(const char* warehouse, std::vector<Fields> lines, const char* remark = "") {
        return save(VoucherKind::Scrap,
                    {{"CBH", QString::fromUtf8(warehouse)}, {"WBH", QString()}, {"BEI", QString::fromUtf8(remark)}},
                    std::move(lines));
    }
    qint64 idOf(VoucherKind kind, const QString& number) {
        return set()
            .scalar(QStringLiteral("SELECT ID FROM %1 WHERE BH = ?").arg(voucherKind(kind).headTable), {number})
            .toLongLong();
    }
    // Stock of a material in a warehouse, from a posted stock-in voucher.
    void stock(const char* warehouse, const char* code, const char* quantity, const char* amount) {
        const QString n = save(VoucherKind::StockIn,
                               {{"ZL", QString::fromUtf8("采购入库")}, {"GBH", QString()}, {"CBH", QString::fromUtf8(warehouse)},
                                {"FKBH", QString()}, {"FK", Money()}},
                               {stockLine(code, quantity, amount)});
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, idOf(VoucherKind::StockIn, n)).done());
    }

    // The stock book with amounts to four decimals.
    QStringList bookRows() const { return VoucherWindowTest::bookRows(4); }
    bool posted(VoucherKind kind, const QString& number) {
        return set()
                   .scalar(QStringLiteral("SELECT XZ FROM %1 WHERE BH = ?").arg(voucherKind(kind).headTable), {number})
                   .toLongLong() != 0;
    }
    void expectStockConsistent() { EXPECT_TRUE(test::stockDifferences(set()).empty()); }
    // Typing into the grid's editor, for the list suites too.
    using VoucherWindowTest::type;
    using VoucherWindowTest::typeCell;

    test::ScriptedDialogs dialogs;
};

}  // namespace vurn::vouchers::test_rows
