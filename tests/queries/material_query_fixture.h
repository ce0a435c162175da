#pragma once
// An account set holding one voucher of every kind (one red-ink), an
// opening balance and two stocktake rows, for the tests of the material
// queries and their windows, with the rows a full run shows of it.
#include "db/schema.h"
#include "queries/material_query.h"
#include "queries/query_result.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vurn::test::material_query {

using namespace vurn::queries;

using Row = test::Row;
using Sources = std::vector<SourceRun>;

// The cells of a result row as shown, columns 2 to 24 joined by "|".
inline QString shownRow(const platform::ResultRows& rows, int r) {
    QStringList cells;
    for (int c = VoucherNumberColumn; c < QueryResultColumnCount; ++c) cells << rows.text(r, c);
    return cells.join(u'|');
}

// A row by its kind text and voucher number ("调库入:K1"; a stocktake row "盘盈:").
inline QString identity(const platform::ResultRows& rows, int r) {
    return rows.text(r, KindColumn) + u':' + rows.text(r, VoucherNumberColumn);
}

class MaterialQueryTest : public test::AccountSetTest {
protected:
    db::Connection& set() const { return inst->dbs.AccountSetDatabase; }

    void add(const char* table, const Row& row) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, QString::fromLatin1(table), row);
    }

    // Materials, warehouses 1, 2, 10 and 21, a supplier and a unit; one
    // voucher of every kind in May 2026 (the opening balance in April).
    void world() {
        add("WZLB", {{"WZBM", "M01"}, {"WZMC", u8("螺纹钢")}, {"WZGG", u8("Φ25")}, {"DW", u8("吨")}, {"PP", u8("首钢")},
                     {"CD", u8("唐山")}});
        add("WZLB", {{"WZBM", "M02"}, {"WZMC", u8("水泥")}, {"WZGG", "P.O42.5"}, {"DW", u8("吨")}, {"PP", u8("冀东")},
                     {"CD", u8("北京")}});
        for (const auto& [code, name] : {std::pair{"1", "一号库"}, {"2", "二号库"}, {"10", "十号库"}, {"21", "二十一号库"}})
            add("CK", {{"BH", code}, {"MC", u8(name)}});
        add("GYS", {{"BH", "G1"}, {"MC", u8("唐钢")}});
        add("LLDW", {{"BH", "U1"}, {"MC", u8("一公司")}});

        add("QCYET", {{"BH", "F1"}, {"RQ", QDate(2026, 4, 30)}, {"CKBH", "1"}, {"ZN", 2026}, {"ZY", 4}});
        add("QCYEM", {{"BH", "F1"}, {"WZBM", "M01"}, {"SL", Money::of("10")}, {"DJ", Money::of("4")}, {"JE", Money::of("40")}});

        head("RKDT", "C1", "S1", 6, "1", {{"GBH", "G1"}, {"ZL", u8("采购入库")}, {"HTH", "HT1"}, {"FPH", "FP1"}});
        line("RKDM", "C1", "M01", "12.5", "3", "37.5", u8("甲\t乙"));
        line("RKDM", "C1", "M02", "1", "2", "2");
        // The red-ink counter-voucher of a provisional stock-in.
        head("RKDT", "C2", "S2", 7, "1", {{"GBH", "G1"}, {"ZL", u8("暂估入库")}, {"HTH", "HT2"}, {"FPH", "FP2"}});
        line("RKDM", "C2", "M01", "-3", "40", "-120");
        head("THDT", "T1", "S3", 8, "2", {{"GBH", "G1"}, {"ZL", u8("采购退货")}, {"HTH", "HT3"}, {"FPH", "FP3"}});
        line("THDM", "T1", "M02", "1", "2", "2", u8("退回"));
        head("LLDT", "L1", "S4", 9, "1", {{"LBH", "U1"}, {"ZL", u8("领料出库")}, {"LH", u8("3号楼")}, {"DH", u8("2栋")}});
        line("LLDM", "L1", "M01", "2", "4", "8");
        head("TKDT", "R1", "S5", 10, "2", {{"LBH", "U1"}, {"ZL", u8("领料退库")}, {"LH", u8("5号楼")}, {"DH", u8("1栋")}});
        line("TKDM", "R1", "M01", "1", "4", "4");
        head("PFDT", "P1", "S6", 11, "2", {});
        line("PFDM", "P1", "M02", "1", "2", "2", u8("受潮"));
        add("PYK", {{"WZBM", "M01"}, {"CKBH", "1"}, {"SL", Money::of("1")}, {"JE", Money::of("4")}, {"ZN", 2026},
                    {"ZY", 5}, {"BEI", u8("盘点")}, {"ZL", u8("盘盈")}, {"RQ", QDate(2026, 5, 12)}, {"SHBIT", db::Flag{true}}});
        add("PYK", {{"WZBM", "M02"}, {"CKBH", "2"}, {"SL", Money::of("1")}, {"JE", Money::of("2")}, {"ZN", 2026},
                    {"ZY", 5}, {"ZL", u8("盘亏")}, {"RQ", QDate(2026, 5, 13)}, {"SHBIT", db::Flag{false}}});
        head("CKDT", "K1", "S7", 14, "", {{"CCBH", "1"}, {"RCBH", "10"}});
        line("CKDM", "K1", "M01", "3", "4", "12", u8("调往十号库"));
        head("GTDT", "G1", "S8", 15, "21", {});
        add("GTDM", {{"BH", "G1"}, {"CWZBM", "M01"}, {"CSL", Money::of("2")}, {"CDJ", Money::of("4")},
                     {"CJE", Money::of("8")}, {"RWZBM", "M02"}, {"RSL", Money::of("4")}, {"RDJ", Money::of("2")},
                     {"RJE", Money::of("8")}, {"BEI", u8("改规格")}});
    }

    // A head of May 2026, posted and reversed alike (no query looks at it).
    void head(const char* table, const char* number, const char* manual, int day, const char* warehouse, Row more) {
        more.insert({"BH", number});
        more.insert({"SBH", manual});
        more.insert({"RQ", QDate(2026, 5, day)});
        more.insert({"ZN", 2026});
        more.insert({"ZY", 5});
        more.insert({"XZ", db::Flag{day % 2 == 0}});
        more.insert({"CZ", db::Flag{day == 7}});
        if (*warehouse) more.insert({"CBH", warehouse});
        add(table, more);
    }
    void line(const char* table, const char* number, const char* material, const char* quantity, const char* price,
              const char* amount, const std::optional<QString>& remark = std::nullopt) {
        add(table, {{"BH", number}, {"WZBM", material}, {"SL", Money::of(quantity)}, {"DJ", Money::of(price)},
                    {"JE", Money::of(amount)}, {"BEI", remark}});
    }

    using Dispatch = std::function<platform::ResultFill(const db::Connection&, platform::ResultRows&, const QString&,
                                                         const QueryConditions&)>;
    static Dispatch byName() { return RunQueryByName; }
    static Dispatch byCondition() { return RunConditionQuery; }

    // Runs a query into fresh rows.
    std::unique_ptr<platform::ResultRows> run(const Dispatch& d, const QString& kind, const QueryConditions& c = {}) {
        auto rows = std::make_unique<platform::ResultRows>();
        rows->setColumns(queryResultColumns());
        const platform::ResultFill f = d(set(), *rows, kind, c);
        EXPECT_TRUE(f.complete) << f.reason.toStdString();
        return rows;
    }
    QStringList identities(const Dispatch& d, const QString& kind, const QueryConditions& c = {}) {
        const auto rows = run(d, kind, c);
        QStringList out;
        for (int r = 0; r < rows->rowCount(); ++r) out << identity(*rows, r);
        return out;
    }
    static QueryConditions box(QueryBox b, const QString& text) {
        QueryConditions c;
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

inline const QStringList kAll = {u8("期初余额:F1"), u8("采购入库:C1"), u8("采购入库:C1"), u8("暂估入库:C2"), u8("采购退货:T1"),
                          u8("领料出库:L1"), u8("领料退库:R1"), u8("物资报废:P1"), u8("盘盈:"),     u8("盘亏:"),
                          u8("调库出:K1"),   u8("调库入:K1"),   u8("规调减少:G1"), u8("规调增加:G1")};

inline QStringList allBut(std::initializer_list<const char*> gone) {
    QStringList out = kAll;
    for (const char* g : gone) out.removeAll(u8(g));
    return out;
}
inline QStringList only(std::initializer_list<const char*> kept) {
    QStringList out;
    for (const char* k : kept) out << u8(k);
    return out;
}

}  // namespace vurn::test::material_query
