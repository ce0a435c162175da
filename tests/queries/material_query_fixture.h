/*
 * Fills an account set with a small fixed world of vouchers, runs a material query over it and
 * turns the result into plain text that a test can compare. world() writes through the set
 * builder, run() sends a kind text and conditions through one of two query functions into fresh
 * rows, and identities() reduces those rows to kind and number. kFullRun and kAll list the same
 * fourteen rows in the same order, one as whole lines and one as identities. allBut() and only()
 * derive the list that a condition should leave. A change to world() has to be carried into both
 * lists.
 */
#pragma once
// An account set holding one voucher of every kind (one red-ink), an
// opening balance and two stocktake rows, for the tests of the material
// queries and their windows, with the rows a full run shows of it.
#include "db/schema.h"
#include "queries/material_query.h"
#include "queries/query_result.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vurn::test::material_query {

using namespace vurn::queries;

using Row = test::Row;
using Head = test::Head;
using Sources = std::vector<SourceRun>;

// The cells of a result row as shown, columns 2 to 24 joined by "|".
inline QString shownRow(const platform::ResultRows& rows, int r) {
    // An empty cell still adds its separator, so each value keeps its place and a gap shows as a
    // run of bars. The kind text comes last.
    QStringList cells;
    for (int c = VoucherNumberColumn; c < QueryResultColumnCount; ++c) cells << rows.text(r, c);
    return cells.join(u'|');
}

// A row by its kind text and voucher number ("调库入:K1"; a stocktake row "盘盈:").
inline QString identity(const platform::ResultRows& rows, int r) {
    return rows.text(r, KindColumn) + u':' + rows.text(r, VoucherNumberColumn);
}

// A test calls world() first and then compares run() or identities() with the lists below the
// class.
class MaterialQueryTest : public test::AccountSetTest {
protected:
    // The connection is reached through inst, so a const member can still hand it out for writing.
    db::Connection& set() const { return inst->dbs.AccountSetDatabase; }

    using DK = db::DocumentKind;
    // Gives a new builder on the account set for each call. The local variables called rows in
    // run() and identities() hide this member there.
    test::SetBuilder rows() const { return test::SetBuilder(set()); }

    // Materials, warehouses 1, 2, 10 and 21, a supplier and a unit; one
    // voucher of every kind in May 2026 (the opening balance in April).
    void world() {
        rows().material({.code = u8("M01"), .name = u8("螺纹钢"), .spec = u8("Φ25"), .unit = u8("吨"), .brand = u8("首钢"),
                         .origin = u8("唐山"), .leaf = std::nullopt});
        rows().material({.code = u8("M02"), .name = u8("水泥"), .spec = u8("P.O42.5"), .unit = u8("吨"), .brand = u8("冀东"),
                         .origin = u8("北京"), .leaf = std::nullopt});
        // The codes share digits: 1 is part of 10 and 21, and 2 is part of 21. A condition that
        // matches part of a code where it should match the whole brings in extra rows. Only the
        // first pair is spelled out, as the others take their type from it.
        for (const auto& [code, name] : {std::pair{"1", "一号库"}, {"2", "二号库"}, {"10", "十号库"}, {"21", "二十一号库"}})
            rows().warehouse({.code = u8(code), .name = u8(name)});
        rows().supplier({.code = u8("G1"), .name = u8("唐钢")});
        rows().unit({.code = u8("U1"), .name = u8("一公司")});

        // The only voucher in April, so a condition on the month splits the fourteen rows into one
        // for month 4 and thirteen for month 5.
        rows().voucher(DK::OpeningBalance,
                       Head{.number = u8("F1"), .date = QDate(2026, 4, 30), .year = 2026, .month = 4, .warehouse = u8("1")},
                       {line("M01", "10", "4", "40", std::nullopt, false)});

        // Supplier vouchers keep their two extra numbers in HTH and FPH, those for a unit keep
        // theirs in LH and DH. The result shows the two pairs in separate columns, so each kind
        // leaves the other pair empty.
        const auto supplier = [](const char* kind, const char* warehouse, const char* contract, const char* invoice) {
            return Head{.partner = u8("G1"), .warehouse = u8(warehouse), .subKind = u8(kind),
                        .more = {{"HTH", u8(contract)}, {"FPH", u8(invoice)}}};
        };
        const auto unit = [](const char* kind, const char* warehouse, const char* building, const char* block) {
            return Head{.partner = u8("U1"), .warehouse = u8(warehouse), .subKind = u8(kind),
                        .more = {{"LH", u8(building)}, {"DH", u8(block)}}};
        };
        // The only voucher with two lines, which is why C1 stands twice in the lists. Its first
        // remark holds a tab that must reach the shown cell unchanged.
        voucher(DK::StockIn, "C1", "S1", 6, supplier("采购入库", "1", "HT1", "FP1"),
                {line("M01", "12.5", "3", "37.5", u8("甲\t乙")), line("M02", "1", "2", "2")});
        // The red-ink counter-voucher of a provisional stock-in.
        voucher(DK::StockIn, "C2", "S2", 7, supplier("暂估入库", "1", "HT2", "FP2"), {line("M01", "-3", "40", "-120")});
        voucher(DK::PurchaseReturn, "T1", "S3", 8, supplier("采购退货", "2", "HT3", "FP3"),
                {line("M02", "1", "2", "2", u8("退回"))});
        voucher(DK::StockOut, "L1", "S4", 9, unit("领料出库", "1", "3号楼", "2栋"), {line("M01", "2", "4", "8")});
        voucher(DK::ReturnToStock, "R1", "S5", 10, unit("领料退库", "2", "5号楼", "1栋"), {line("M01", "1", "4", "4")});
        voucher(DK::Scrap, "P1", "S6", 11, {.warehouse = u8("2")}, {line("M02", "1", "2", "2", u8("受潮"))});
        // Written through the builder directly, because voucher() would set a number and a manual
        // number, and a stocktake row shows neither. Its remark sits in the head and its line has
        // no price, so the price cell stays empty. The next one has no remark at all and is not
        // posted.
        rows().voucher(DK::Stocktake,
                       Head{.date = QDate(2026, 5, 12), .year = 2026, .month = 5, .warehouse = u8("1"), .subKind = u8("盘盈"),
                            .posted = true, .more = {{"BEI", u8("盘点")}}},
                       {test::materialLine(u8("M01"), Money::of("1"), Money::of("4"))});
        rows().voucher(DK::Stocktake,
                       Head{.date = QDate(2026, 5, 13), .year = 2026, .month = 5, .warehouse = u8("2"), .subKind = u8("盘亏"),
                            .posted = false},
                       {test::materialLine(u8("M02"), Money::of("1"), Money::of("2"))});
        // One stored line that the query shows as two rows, out of warehouse 1 and into warehouse
        // 10, with the same number, quantity and remark.
        voucher(DK::Transfer, "K1", "S7", 14, {.warehouse = u8("1"), .toWarehouse = u8("10")},
                {line("M01", "3", "4", "12", u8("调往十号库"))});
        // One stored line with two materials, each with its own quantity, price and amount: M01
        // with 2 x 4 = 8 and M02 with 4 x 2 = 8. The query shows them as a decrease and an
        // increase, and the single remark appears on both. The voucher number G1 happens to equal
        // the supplier's code.
        voucher(DK::SpecAdjust, "G1", "S8", 15, {.warehouse = u8("21")},
                {{{"CWZBM", "M01"}, {"CSL", Money::of("2")}, {"CDJ", Money::of("4")}, {"CJE", Money::of("8")},
                  {"RWZBM", "M02"}, {"RSL", Money::of("4")}, {"RDJ", Money::of("2")}, {"RJE", Money::of("8")},
                  {"BEI", u8("改规格")}}});
    }

    // A voucher dated on the day of May 2026 (unless the head gives a date
    // or month of its own), posted and reversed alike (no query looks at it).
    void voucher(DK kind, const char* number, const char* manual, int day, Head h, const std::vector<Row>& lines) {
        h.number = u8(number);
        h.manualNumber = u8(manual);
        if (!h.date) h.date = QDate(2026, 5, day);
        // Set whatever the head says, unlike the date and the month, which are filled in only when
        // missing.
        h.year = 2026;
        if (!h.month) h.month = 5;
        // Even days are posted, such as C1 on the 6th, and odd days are not; only C2 on the 7th is
        // reversed. A query that began to filter on either flag would lose rows from the full run.
        h.posted = day % 2 == 0;
        h.reversed = day == 7;
        rows().voucher(kind, h, lines);
    }
    // A line with its price and remark; an opening balance's line keeps no remark.
    static Row line(const char* material, const char* quantity, const char* price, const char* amount,
                    const std::optional<QString>& remark = std::nullopt, bool withRemark = true) {
        // The price is stored as given and not worked out from amount and quantity, so the caller
        // has to keep the three in agreement.
        Row r = test::materialLine(u8(material), Money::of(quantity), Money::of(amount), {{"DJ", Money::of(price)}});
        // With withRemark set and no remark given, BEI is part of the row with no value; without
        // withRemark the column is left out of the row altogether.
        if (withRemark) r.insert({"BEI", remark});
        return r;
    }

    using Dispatch = std::function<platform::ResultFill(const db::Connection&, platform::ResultRows&, const QString&,
                                                         const QueryConditions&)>;
    // Both query functions fit Dispatch, so one test body can be run through either of them.
    static Dispatch byName() { return RunQueryByName; }
    static Dispatch byCondition() { return RunConditionQuery; }

    // Runs a query into fresh rows.
    std::unique_ptr<platform::ResultRows> run(const Dispatch& d, const QString& kind, const QueryConditions& c = {}) {
        auto rows = std::make_unique<platform::ResultRows>();
        // The columns have to be in place before the query fills the rows.
        rows->setColumns(queryResultColumns());
        const platform::ResultFill f = d(set(), *rows, kind, c);
        // An incomplete fill fails the test with its reason, but the rows are still returned, so a
        // later comparison also shows how far the query came.
        EXPECT_TRUE(f.complete) << f.reason.toStdString();
        return rows;
    }
    // Keeps the order and the repeats of the result, so a comparison with kAll checks both of them
    // too.
    QStringList identities(const Dispatch& d, const QString& kind, const QueryConditions& c = {}) {
        const auto rows = run(d, kind, c);
        QStringList out;
        for (int r = 0; r < rows->rowCount(); ++r) out << identity(*rows, r);
        return out;
    }
    static QueryConditions box(QueryBox b, const QString& text) {
        QueryConditions c;
        // The enumerator serves as the index into boxes, so the two must stay in step. The other
        // conditions keep their defaults.
        c.boxes[size_t(b)] = text;
        return c;
    }
};

// Every row of the world in the full run, as shown.
inline const char* const kFullRun[] = {
    "F1||2026-04-30|M01|螺纹钢|Φ25|吨|首钢|唐山|10.0000|4.000|40.00||一号库|||||||2026|4|期初余额",
    "C1|S1|2026-05-06|M01|螺纹钢|Φ25|吨|首钢|唐山|12.5000|3.000|37.50|甲\t乙|一号库|唐钢||HT1|FP1|||2026|5|采购入库",
    "C1|S1|2026-05-06|M02|水泥|P.O42.5|吨|冀东|北京|1.0000|2.000|2.00||一号库|唐钢||HT1|FP1|||2026|5|采购入库",
    "C2|S2|2026-05-07|M01|螺纹钢|Φ25|吨|首钢|唐山|-3.0000|40.000|-120.00||一号库|唐钢||HT2|FP2|||2026|5|暂估入库",
    "T1|S3|2026-05-08|M02|水泥|P.O42.5|吨|冀东|北京|1.0000|2.000|2.00|退回|二号库|唐钢||HT3|FP3|||2026|5|采购退货",
    "L1|S4|2026-05-09|M01|螺纹钢|Φ25|吨|首钢|唐山|2.0000|4.000|8.00||一号库||一公司|||3号楼|2栋|2026|5|领料出库",
    "R1|S5|2026-05-10|M01|螺纹钢|Φ25|吨|首钢|唐山|1.0000|4.000|4.00||二号库||一公司|||5号楼|1栋|2026|5|领料退库",
    "P1|S6|2026-05-11|M02|水泥|P.O42.5|吨|冀东|北京|1.0000|2.000|2.00|受潮|二号库|||||||2026|5|物资报废",
    "||2026-05-12|M01|螺纹钢|Φ25|吨|首钢|唐山|1.0000||4.00|盘点|一号库|||||||2026|5|盘盈",
    "||2026-05-13|M02|水泥|P.O42.5|吨|冀东|北京|1.0000||2.00||二号库|||||||2026|5|盘亏",
    "K1|S7|2026-05-14|M01|螺纹钢|Φ25|吨|首钢|唐山|3.0000|4.000|12.00|调往十号库|一号库|||||||2026|5|调库出",
    "K1|S7|2026-05-14|M01|螺纹钢|Φ25|吨|首钢|唐山|3.0000|4.000|12.00|调往十号库|十号库|||||||2026|5|调库入",
    "G1|S8|2026-05-15|M01|螺纹钢|Φ25|吨|首钢|唐山|2.0000|4.000|8.00|改规格|二十一号库|||||||2026|5|规调减少",
    "G1|S8|2026-05-15|M02|水泥|P.O42.5|吨|冀东|北京|4.0000|2.000|8.00|改规格|二十一号库|||||||2026|5|规调增加",
};

// C1 stands twice for its two lines, K1 and G1 twice for the two sides of a single line. The
// stocktake entries end in the colon because they have no number.
inline const QStringList kAll = {u8("期初余额:F1"), u8("采购入库:C1"), u8("采购入库:C1"), u8("暂估入库:C2"), u8("采购退货:T1"),
                          u8("领料出库:L1"), u8("领料退库:R1"), u8("物资报废:P1"), u8("盘盈:"),     u8("盘亏:"),
                          u8("调库出:K1"),   u8("调库入:K1"),   u8("规调减少:G1"), u8("规调增加:G1")};

// removeAll takes out every equal entry, so naming C1 once removes both of its rows. A text that
// is not in kAll removes nothing and raises no error here.
inline QStringList allBut(std::initializer_list<const char*> gone) {
    QStringList out = kAll;
    for (const char* g : gone) out.removeAll(u8(g));
    return out;
}
// Takes the texts as they are, without checking them against kAll. A voucher that gives the same
// identity twice, as C1 does, has to be named twice.
inline QStringList only(std::initializer_list<const char*> kept) {
    QStringList out;
    for (const char* k : kept) out << u8(k);
    return out;
}

}  // namespace vurn::test::material_query
