#pragma once
// An account set's tables on each engine, emptied before every test, with
// small helpers that write master rows, vouchers, instalments and plans.

#include "db/connection.h"
#include "db/schema.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vurn::test {

class ChartTest : public ::testing::TestWithParam<db::Engine> {
protected:
    static void TearDownTestSuite() { shared().clear(); }

    void SetUp() override {
        auto& s = shared()[GetParam()];
        if (!s) {
            s = std::make_unique<ScratchDatabase>(GetParam());
            db::Connection c = s->connect();
            db::createAccountSetSchema(c);
        }
        a = s->connect();
        dbs.AccountSetDatabase = s->connect();
        db::Transaction tx(a);
        for (const char* t : {"RKDT", "RKDM", "LLDT", "LLDM", "THDT", "THDM", "WZLB", "CK", "GYS", "LLDW", "FKLB",
                              "GYSYF", "LLDWYF", "GYSFK", "LLDWFK", "GCJHT_M", "GCJHM_M", "YY"})
            a.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
    }

    void row(const char* table, const Row& r) {
        insertRow(a, db::DatabaseKind::AccountSet, QString::fromLatin1(table), r);
    }
    void supplier(const char* code, const char* name, const char* shortName = "", bool disabled = false) {
        row("GYS", {{"BH", u8(code)}, {"MC", u8(name)}, {"JC", u8(shortName)}, {"SF", db::Flag{disabled}}});
    }
    void unit(const char* code, const char* name, const char* shortName = "") {
        row("LLDW", {{"BH", u8(code)}, {"MC", u8(name)}, {"JC", u8(shortName)}, {"MJ", db::Flag{true}}});
    }
    void paymentKind(const char* code, const char* name) { row("FKLB", {{"BH", u8(code)}, {"MC", u8(name)}}); }
    void material(const char* code, const char* name, bool leaf = true, const char* factor = "1") {
        row("WZLB", {{"WZBM", u8(code)}, {"WZMC", u8(name)}, {"MJ", db::Flag{leaf}}, {"XS", Money::of(factor)},
                     {"DW", u8("吨")}});
    }
    // A voucher head of a kind's tables (RKDT, LLDT, THDT) with lines of
    // (material, amount); partner column GBH or LBH by the table.
    struct Head {
        const char* number;
        const char* partner = "001";
        const char* kind = "采购入库";
        const char* paymentKind = "01";
        const char* paid = "0";
        int year = 2005;
        int month = 3;
        QDate date = QDate(2005, 3, 10);
    };
    void voucher(const char* head, const char* lines, const Head& h,
                 std::initializer_list<std::pair<const char*, const char*>> items) {
        const bool unitSide = QLatin1String(head) == QLatin1String("LLDT");
        Row r{{"BH", u8(h.number)},  {"SBH", u8("S") + u8(h.number)}, {"RQ", h.date},
              {"CBH", u8("01")},     {"ZL", u8(h.kind)},              {"FKBH", u8(h.paymentKind)},
              {"FK", Money::of(h.paid)}, {"ZN", h.year},              {"ZY", h.month},
              {"XZ", db::Flag{false}}, {"CZ", db::Flag{false}}};
        r.insert_or_assign(unitSide ? QStringLiteral("LBH") : QStringLiteral("GBH"), db::Value(u8(h.partner)));
        row(head, r);
        for (const auto& [code, amount] : items)
            row(lines, {{"BH", u8(h.number)}, {"WZBM", u8(code)}, {"SL", Money::of("1")}, {"DJ", Money::of(amount)},
                        {"JE", Money::of(amount)}});
    }

    db::Connection a;
    // The program's connections, as the windows take them (the common one unopened).
    db::Databases dbs;

private:
    static std::map<db::Engine, std::unique_ptr<ScratchDatabase>>& shared() {
        static std::map<db::Engine, std::unique_ptr<ScratchDatabase>> m;
        return m;
    }
};

}  // namespace vurn::test
