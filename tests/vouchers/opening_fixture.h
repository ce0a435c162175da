#pragma once
// Account set 1 started in January 2026 (its start period) with negative
// stock forbidden, two materials and a warehouse, and the helpers the
// opening-balance window tests share.

#include "vouchers/voucher_store.h"

#include "ledger/posting.h"
#include "platform/report/report_template.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QTest>

namespace vurn::vouchers::opening_rows {

using test::u8;

// A stored line: code, balance quantity, price, amount, and the cumulative
// received and issued figures.
inline Fields line(const char* code, const char* sl, const char* dj, const char* je, const char* rsl = "0",
                   const char* rje = "0", const char* csl = "0", const char* cje = "0") {
    return {{"WZBM", u8(code)},        {"SL", Money::of(sl)},   {"DJ", Money::of(dj)},   {"JE", Money::of(je)},
            {"RSL", Money::of(rsl)},   {"RJE", Money::of(rje)}, {"CSL", Money::of(csl)}, {"CJE", Money::of(cje)}};
}

class OpeningTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        inst->session.StartYear = QStringLiteral("2026");
        inst->session.StartMonth = QStringLiteral("1");
        inst->session.CurSetCode = QStringLiteral("1");
        forbidNegativeStock();
        // The stored period the month-end moves.
        set().exec(QStringLiteral("DELETE FROM ZN"));
        set().exec(QStringLiteral("DELETE FROM ZY"));
        set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
        set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("1")});
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        partner(Master::Warehouse, "01", "一号库");
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }

    // A voucher saved as the entry window saves it, in the current period.
    QString saveVoucher(std::vector<Fields> lines, const char* warehouse = "01") {
        const VoucherKindDescription& k = voucherKind(VoucherKind::OpeningBalance);
        return test::saveVoucher(
            set(), inst->session, k,
            test::makeVoucher(k, {{"RQ", QDate(2026, 1, 5)}, {"ZDR", u8("张三")}, {"SHR", u8("李四")}, {"CKBH", u8(warehouse)}},
                              std::move(lines)));
    }

    qint64 idOf(const QString& number) {
        return set().scalar(QStringLiteral("SELECT ID FROM QCYET WHERE BH = ?"), {number}).toLongLong();
    }

    // The stock book with amounts to four decimals.
    QStringList bookRows() const { return VoucherWindowTest::bookRows(4); }

    // The posted flags of the vouchers, in number order.
    QStringList flags() {
        QStringList out;
        db::Statement s(set(), QStringLiteral("SELECT BH, XZ FROM QCYET ORDER BY BH"));
        s.exec({});
        while (s.next()) out << s.text(0) + u'=' + QString::number(s.integer(1));
        return out;
    }

    void expectBookMatchesVouchers() { EXPECT_TRUE(test::stockDifferences(set()).empty()); }

    test::ScriptedDialogs dialogs;
};

}  // namespace vurn::vouchers::opening_rows
