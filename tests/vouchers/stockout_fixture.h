#pragma once
// Account set 1 at 2026-1 forbidding negative stock, with the materials,
// requisitioning unit and warehouses the stock-out window tests name, and
// helpers to store vouchers and stock rows and to read the stock book.
#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/voucher_store.h"

#include "masterdata/pickers/FrmCLXZ.h"

#include "common/voucher_number.h"
#include "ledger/posting.h"
#include "platform/commands.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QStringList>
#include <QTest>
#include <QToolButton>

namespace vurn::vouchers::stockout_fixture {

using test::u8;

inline Fields line(const char* code, const char* quantity, const char* price, const char* amount) {
    return test::voucherLine(code, quantity, price, amount);
}

class StockOutTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        material("0101003", "砂子", "中砂", "方");
        partner(Master::Unit, "01", "一工区");
        partner(Master::Warehouse, "01", "一号库");
        partner(Master::Warehouse, "02", "二号库");
        partner(Master::Warehouse, "03", "三号库");
        StoreModeValue(QStringLiteral("StockOutListMode"), u8("出库双击"));
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }

    void stock(const char* code, const char* warehouse, const char* quantity, const char* amount) {
        test::SetBuilder(set()).stock(u8(code), u8(warehouse), Money::of(quantity), Money::of(amount));
    }

    // Stock received by a posted stock-in voucher, so the stock book stays
    // the effect of the posted vouchers.
    void receive(const char* code, const char* warehouse, const char* quantity, const char* amount) {
        VoucherData v;
        v.head = {{"ZL", u8("采购入库")}, {"CBH", u8(warehouse)}, {"RQ", QDate(2026, 1, 2)}};
        v.lines = {line(code, quantity, "0", amount)};
        const SaveResult r = SaveVoucher(set(), inst->session, voucherKind(VoucherKind::StockIn), v);
        ASSERT_TRUE(r) << r.message.toStdString();
        ledger::StockEngine engine(set(), ledger::NegativeStock::Allowed);
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, idOf("RKDT", r.number)).done());
    }
    qint64 idOf(const char* table, const QString& number) {
        return set().scalar(QStringLiteral("SELECT ID FROM %1 WHERE BH = ?").arg(QLatin1String(table)), {number}).toLongLong();
    }

    // A stored stock-out voucher of the current period from warehouse 01 to unit 01.
    QString saveVoucher(std::vector<Fields> lines, Fields head = {}) {
        Fields h = {{"ZL", u8("领料出库")}, {"LBH", u8("01")}, {"CBH", u8("01")}, {"RQ", QDate(2026, 1, 15)},
                    {"ZD", u8("张三")},     {"FKBH", QString()}, {"FK", Money()}};
        for (auto& [column, value] : head) h[column] = value;
        const VoucherKindDescription& k = voucherKind(VoucherKind::StockOut);
        return test::saveVoucher(set(), inst->session, k, test::makeVoucher(k, std::move(h), std::move(lines)));
    }

    // The stock book with amounts to four decimals.
    QStringList bookRows() const { return VoucherWindowTest::bookRows(4); }

    qint64 count(const char* sql, std::initializer_list<db::Value> v = {}) {
        return set().scalar(QString::fromUtf8(sql), v).toLongLong();
    }
    bool posted(const QString& number) {
        return set().scalar(QStringLiteral("SELECT XZ FROM LLDT WHERE BH = ?"), {number}).toLongLong() != 0;
    }

    // What the unit and warehouse pickers write.
    static void pickHead(FrmLLD& w, const char* warehouse = "01") {
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8("一工区"));
        w.TB1(7)->setText(u8(warehouse));
        w.TB1(8)->setText(u8("一号库"));
    }

    // Picks the material at the grid's last row through the "…" button and
    // the material picker, as the user marks and confirms it.
    void pick(FrmLLD& w, const char* code) {
        common::EntryGrid& g = *w.MFG1;
        g.setCurrent(g.rows() - 1, 3);
        dialogs.onModal([code](QDialog* d) {
            auto* p = qobject_cast<masterdata::FrmCLXZ*>(d);
            EXPECT_NE(p, nullptr);
            if (!p) return int(QDialog::Rejected);
            p->show();
            p->listCategory(QStringLiteral("root"));
            for (int l = 1; l <= p->LV1->lineCount(); ++l)
                if (p->LV1->text(l, 0) == u8(code)) p->LV1->setLineChecked(l, true);
            QTest::keyClick(p->TB1, Qt::Key_Y, Qt::ControlModifier);
            return p->result();
        });
        dialogs.answer(platform::Answer::Yes);
        test::click(g.pickerButton());
    }

    test::ScriptedDialogs dialogs;
};

}  // namespace vurn::vouchers::stockout_fixture
