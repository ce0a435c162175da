/*
 * Gives the chart tests a base class that connects to one shared account set, clears it and lets
 * each test describe its data in a few short calls. The helpers turn plain C strings into typed
 * rows and write them over one connection; the computations read them back over the same
 * connection, the windows over a second one held in dbs. Since the database outlives a test, a
 * table that a new test fills must also be in the list cleared by SetUp, or its rows carry over.
 */
#pragma once
// The suite's account set on each engine, emptied before every test, with
// small helpers that write master rows, vouchers, instalments and plans.

#include "db/connection.h"
#include "db/schema.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/shared_databases.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vurn::test {

class ChartTest : public SharedDatabasesTest {
protected:
    void SetUp() override {
        a = sharedAccountSet().connect();
        dbs.AccountSetDatabase = sharedAccountSet().connect();
        emptyTables(a, {"RKDT", "RKDM", "LLDT", "LLDM", "THDT", "THDM", "WZLB", "CK", "GYS", "LLDW", "FKLB", "GYSYF",
                        "LLDWYF", "GYSFK", "LLDWFK", "GCJHT_M", "GCJHM_M", "YY"});
    }

    void row(const char* table, const Row& r) {
        insertRow(a, db::DatabaseKind::AccountSet, QString::fromLatin1(table), r);
    }
    void supplier(const char* code, const char* name, const char* shortName = "", bool disabled = false) {
        SetBuilder(a).supplier({.code = u(code), .name = u(name), .shortName = u(shortName), .disabled = disabled});
    }
    void unit(const char* code, const char* name, const char* shortName = "") {
        SetBuilder(a).unit({.code = u(code), .name = u(name), .shortName = u(shortName), .more = {{"MJ", db::Flag{true}}}});
    }
    void paymentKind(const char* code, const char* name) { SetBuilder(a).paymentKind({.code = u(code), .name = u(name)}); }
    void material(const char* code, const char* name, bool leaf = true, const char* factor = "1") {
        SetBuilder(a).material(
            {.code = u(code), .name = u(name), .unit = u("吨"), .factor = Money::of(factor), .leaf = leaf});
    }
    // A voucher head of a kind's tables (RKDT, LLDT, THDT) with lines of
    // (material, amount); the partner in the kind's partner column.
    struct Head {
        // The number is the one member without a default. A test names just the fields it depends
        // on; the rest give a 采购入库 voucher of supplier 001 in March 2005 with nothing paid.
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
        const auto kind = std::find_if(db::documentKinds().begin(), db::documentKinds().end(), [&](const auto& d) {
            return d.headTable == QLatin1String(head) && d.lineTable == QLatin1String(lines);
        });
        // Stops before the end iterator is dereferenced below. ASSERT leaves only this helper, so
        // the calling test goes on without the voucher.
        ASSERT_NE(kind, db::documentKinds().end()) << head;
        Row r{{"BH", u8(h.number)},  {"SBH", u8("S") + u8(h.number)}, {"RQ", h.date},
              {"CBH", u8("01")},     {"ZL", u8(h.kind)},              {"FKBH", u8(h.paymentKind)},
              {"FK", Money::of(h.paid)}, {"ZN", h.year},              {"ZY", h.month},
              {"XZ", db::Flag{false}}, {"CZ", db::Flag{false}}};
        r.insert_or_assign(kind->partnerColumn, db::Value(u8(h.partner)));
        std::vector<Row> rows;
        // Each line has quantity 1 and a price equal to its amount. Quantities in the results
        // therefore count lines: two lines of one material add up to 2.
        for (const auto& [code, amount] : items)
            rows.push_back({{"WZBM", u8(code)}, {"SL", Money::of("1")}, {"DJ", Money::of(amount)}, {"JE", Money::of(amount)}});
        SetBuilder(a).voucher(kind->kind, r, rows);
    }

    db::Connection a;
    // The program's connections, as the windows take them (the common one unopened).
    db::Databases dbs;
};

}  // namespace vurn::test
