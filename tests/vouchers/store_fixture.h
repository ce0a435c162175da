/*
 * Gives the voucher store tests a small set of shortcuts over one account set and a fixed session
 * period. A test builds a voucher from lines, saves it through the store with the session, then
 * checks rows by count or by comparing two snapshots. All of them work on the same connection and
 * session of the inherited installation, so what one save leaves behind is seen by the next.
 */
#pragma once
// A stock-in voucher store on either engine, in account set 1 at 2026-1.
#include "vouchers/voucher_store.h"

#include "support/installation.h"
#include "support/voucher_builder.h"

#include <gtest/gtest.h>

namespace vurn::vouchers {

inline Fields line(const char* code, const char* quantity, const char* price, const char* amount, const char* remark = "") {
    return test::voucherLine(code, quantity, price, amount, remark);
}

class VoucherStoreTest : public test::AccountSetTest {
protected:
    // The base must run first, because the period is written into the session of the installation
    // it provides.
    void SetUp() override {
        AccountSetTest::SetUp();
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
    }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    const VoucherKindDescription& stockIn() const { return voucherKind(VoucherKind::StockIn); }

    // A stock-in voucher of the kind text with the window's proposed number.
    VoucherData voucher(const char* kind, std::vector<Fields> lines) {
        // The kind text goes into ZL unchecked, so a test can also pass a text that no sub-kind
        // has.
        return test::makeVoucher(stockIn(),
                                 {{"ZL", QString::fromUtf8(kind)}, {"GBH", QStringLiteral("G01")},
                                  {"CBH", QStringLiteral("1")}, {"RQ", QDate(2026, 1, 15)},
                                  {"ZD", QStringLiteral("张三")}, {"FKBH", QString()}, {"FK", Money()}},
                                 std::move(lines), &set(), &inst->session);
    }
    SaveResult save(const VoucherData& v, const QString& stored = QString()) {
        return SaveVoucher(set(), inst->session, stockIn(), v, stored);
    }
    qint64 count(const char* sql) { return set().scalar(QString::fromUtf8(sql)).toLongLong(); }
    // Heads and lines as stored, to show that a refusal changed nothing.
    std::vector<QString> snapshot() {
        // Heads come first, then lines, each as one string joined by a bar. Sorting by ID keeps
        // the order stable, so two snapshots can be compared directly. Only the selected columns
        // take part: a change to another column leaves the snapshots equal.
        std::vector<QString> rows;
        db::Statement h(set(), QStringLiteral("SELECT ID, BH, XZ, DJE, ZL FROM RKDT ORDER BY ID"));
        h.exec({});
        while (h.next())
            rows.push_back(QStringList{h.text(0), h.text(1), h.text(2), h.text(3), h.text(4)}.join(u'|'));
        db::Statement l(set(), QStringLiteral("SELECT ID, BH, WZBM, SL, JE FROM RKDM ORDER BY ID"));
        l.readAsMoney({QStringLiteral("SL"), QStringLiteral("JE")}).exec({});
        while (l.next())
            rows.push_back(QStringList{l.text(0), l.text(1), l.text(2), l.text(3), l.text(4)}.join(u'|'));
        return rows;
    }
};

}  // namespace vurn::vouchers
