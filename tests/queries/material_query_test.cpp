// The two material queries on both engines: the eleven row sources over an
// account set holding one voucher of every kind (one red-ink), an opening
// balance and two stocktake rows; the dispatch tables of both windows; each
// box as a condition; the date modes; rows whose master rows are gone; and
// a run that stops on a failing source.
#include "material_query_fixture.h"

using namespace vurn;
using namespace vurn::queries;
using test::u8;

namespace material_query_test {

using namespace vurn::test::material_query;

TEST_P(MaterialQueryTest, TheFullRunListsEveryKindInItsOrderAndColumns) {
    world();
    for (const auto& [name, dispatch] : {std::pair{"by name", byName()}, std::pair{"by condition", byCondition()}}) {
        for (const char* kind : {"全部账类", ""}) {
            SCOPED_TRACE(std::string(name) + " " + kind);
            const auto rows = run(dispatch, u8(kind));
            ASSERT_EQ(rows->rowCount(), int(std::size(kFullRun)));
            for (int r = 0; r < rows->rowCount(); ++r) EXPECT_EQ(shownRow(*rows, r).toStdString(), kFullRun[r]) << r;
            // The remark's tab stays in its cell; hidden columns hold nothing.
            EXPECT_EQ(rows->text(1, RemarkColumn), u8("甲\t乙"));
            for (int r = 0; r < rows->rowCount(); ++r) EXPECT_TRUE(rows->text(r, 0).isEmpty() && rows->text(r, 1).isEmpty());
            // Stocktake rows have no number, manual number or price at all.
            for (int r : {8, 9})
                for (int c : {VoucherNumberColumn, ManualNumberColumn, PriceColumn}) EXPECT_TRUE(rows->isNull(r, c)) << r << c;
        }
    }
}

TEST_P(MaterialQueryTest, RowsOfSourcesOfTwoThreeAndOneRowsColourOneTwoThreeInTurn) {
    world();
    auto rows = std::make_unique<platform::ResultRows>();
    rows->setColumns(queryResultColumns());
    const QColor colours[] = {QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3)};
    rows->setRowColours({colours[0], colours[1], colours[2]});
    // Sources of two rows (stocktake), none (a sub-kind without vouchers), three (stock-in) and one (scrap).
    const db::Engine e = set().engine();
    const platform::ResultFill f =
        rows->append(set(), {querySource(e, {RowSource::Stocktake, {}}, {}), querySource(e, {RowSource::StockIn, u8("调拨入库")}, {}),
                             querySource(e, {RowSource::StockIn, {}}, {}), querySource(e, {RowSource::Scrap, {}}, {})});
    ASSERT_TRUE(f.complete);
    ASSERT_EQ(rows->rowCount(), 6);
    EXPECT_EQ(identity(*rows, 2), u8("采购入库:C1"));
    const int want[] = {0, 1, 2, 0, 1, 2};
    for (int r = 0; r < rows->rowCount(); ++r) {
        EXPECT_EQ(rows->data(rows->index(r, DateColumn), Qt::BackgroundRole).value<QColor>(), colours[want[r]]) << r;
        EXPECT_FALSE(rows->data(rows->index(r, 1), Qt::BackgroundRole).isValid());
    }
}

// Both dispatch tables, for each of the 26 kind texts and the texts outside them.
TEST(MaterialQueryDispatch, EachKindTextRunsItsSourcesInOrder) {
    using R = RowSource;
    Sources full;
    for (int i = 0; i < kRowSourceCount; ++i) full.push_back({RowSource(i), {}});
    auto one = [](R r, const char* kind = "") { return Sources{{r, u8(kind)}}; };
    struct Case {
        const char* text;
        Sources byName;
        Sources byCondition;
    };
    const Sources transfers{{R::TransferOut, {}}, {R::TransferIn, {}}};
    const Sources adjustments{{R::SpecAdjustOut, {}}, {R::SpecAdjustIn, {}}};
    const Case cases[] = {
        {"全部账类", full, full},
        {"", full, full},
        {"期初余额", one(R::Opening), one(R::Opening)},
        {"**全部入库**", one(R::StockIn), {{R::StockIn, {}}, {R::TransferIn, {}}, {R::SpecAdjustIn, {}}}},
        {"采购入库", one(R::StockIn, "采购入库"), one(R::StockIn, "采购入库")},
        {"调拨入库", one(R::StockIn, "调拨入库"), one(R::StockIn, "调拨入库")},
        {"甲方供货", one(R::StockIn, "甲方供货"), one(R::StockIn, "甲方供货")},
        {"暂估入库", one(R::StockIn, "暂估入库"), one(R::StockIn, "暂估入库")},
        {"**全部退货**", one(R::PurchaseReturn), one(R::PurchaseReturn)},
        {"采购退货", one(R::PurchaseReturn, "采购退货"), one(R::PurchaseReturn, "采购退货")},
        {"调拨退货", one(R::PurchaseReturn, "调拨退货"), one(R::PurchaseReturn, "调拨退货")},
        {"甲方供货退货", one(R::PurchaseReturn, "甲方供货退货"), one(R::PurchaseReturn, "甲方供货退货")},
        {"暂估退货", one(R::PurchaseReturn, "暂估退货"), one(R::PurchaseReturn, "暂估退货")},
        {"**全部出库**", one(R::StockOut), {{R::StockOut, {}}, {R::TransferOut, {}}, {R::SpecAdjustOut, {}}}},
        {"领料出库", one(R::StockOut, "领料出库"), one(R::StockOut, "领料出库")},
        {"调拨出库", one(R::StockOut, "调拨出库"), one(R::StockOut, "调拨出库")},
        {"销售出库", one(R::StockOut, "销售出库"), one(R::StockOut, "销售出库")},
        {"其它出库", one(R::StockOut, "其它出库"), one(R::StockOut, "其它出库")},
        {"**全部退库**", one(R::ReturnToStock), one(R::ReturnToStock)},
        {"领料退库", one(R::ReturnToStock, "领料退库"), one(R::ReturnToStock, "领料退库")},
        {"调拨退库", one(R::ReturnToStock, "调拨退库"), one(R::ReturnToStock, "调拨退库")},
        {"销售退库", one(R::ReturnToStock, "销售退库"), one(R::ReturnToStock, "销售退库")},
        {"其它退库", one(R::ReturnToStock, "其它退库"), one(R::ReturnToStock, "其它退库")},
        {"物资报废", one(R::Scrap), one(R::Scrap)},
        {"规格调整", adjustments, adjustments},
        {"调库处理", transfers, transfers},
        {"库存盘点", one(R::Stocktake), one(R::Stocktake)},
        // Outside the table: nothing runs.
        {"采购入库 ", {}, {}},
        {" 全部账类", {}, {}},
        {"   ", {}, {}},
        {"全部入库", {}, {}},
        {"其他出库", {}, {}},
    };
    int listed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nameQueryRun(u8(c.text)), c.byName);
        EXPECT_EQ(conditionQueryRun(u8(c.text)), c.byCondition);
        listed += queryKindTexts().contains(u8(c.text)) ? 1 : 0;
    }
    EXPECT_EQ(queryKindTexts().size(), 26);
    EXPECT_EQ(listed, 26) << "every text of the kind box is among the cases";
    EXPECT_EQ(queryKindTexts().front(), u8("全部账类"));
    EXPECT_EQ(queryKindTexts().back(), u8("库存盘点"));
}

TEST_P(MaterialQueryTest, AKindTextListsItsKindOnly) {
    world();
    struct Case {
        const char* kind;
        QStringList byName, byCondition;
    };
    const Case cases[] = {
        {"暂估入库", only({"暂估入库:C2"}), only({"暂估入库:C2"})},
        {"**全部入库**", only({"采购入库:C1", "采购入库:C1", "暂估入库:C2"}),
         only({"采购入库:C1", "采购入库:C1", "暂估入库:C2", "调库入:K1", "规调增加:G1"})},
        {"**全部出库**", only({"领料出库:L1"}), only({"领料出库:L1", "调库出:K1", "规调减少:G1"})},
        {"调库处理", only({"调库出:K1", "调库入:K1"}), only({"调库出:K1", "调库入:K1"})},
        {"库存盘点", only({"盘盈:", "盘亏:"}), only({"盘盈:", "盘亏:"})},
        {"调拨入库", {}, {}},
        {"暂估入库 ", {}, {}},
        {"no such kind", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(identities(byName(), u8(c.kind)), c.byName);
        EXPECT_EQ(identities(byCondition(), u8(c.kind)), c.byCondition);
    }
}

// Each of the fifteen boxes alone, in the combined query over every kind; a
// box a kind has no column for leaves its rows in.
TEST_P(MaterialQueryTest, EachBoxAloneNarrowsTheKindsItAppliesTo) {
    world();
    struct Case {
        QueryBox box;
        const char* text;
        QStringList want;
    };
    const QStringList m02 = only({"采购入库:C1", "采购退货:T1", "物资报废:P1", "盘亏:", "规调增加:G1"});
    const QStringList m01 = only({"期初余额:F1", "采购入库:C1", "暂估入库:C2", "领料出库:L1", "领料退库:R1", "盘盈:",
                                  "调库出:K1", "调库入:K1", "规调减少:G1"});
    const Case cases[] = {
        {MaterialCodeBox, "02", m02},  // anywhere in the code
        {MaterialCodeBox, "m01", m01},
        {MaterialNameBox, "泥", m02},
        {SpecBox, "Φ25", m01},
        {BrandBox, "冀东", m02},
        {OriginBox, "北京", m02},
        {OriginBox, "   ", kAll},  // blanks: no condition
        {SpecBox, "P.O42.5 ", {}},  // a blank typed stays in the pattern
        // Stocktake rows have no number: the box leaves them in.
        {VoucherNumberBox, "1", allBut({"暂估入库:C2"})},
        {VoucherNumberBox, "k", only({"盘盈:", "盘亏:", "调库出:K1", "调库入:K1"})},
        // Neither opening balances nor stocktake rows have a manual number.
        {ManualNumberBox, "S8", only({"期初余额:F1", "盘盈:", "盘亏:", "规调减少:G1", "规调增加:G1"})},
        // Codes 1, 10 and 21; transfers by their own side's warehouse.
        {WarehouseCodeBox, "1", allBut({"采购退货:T1", "领料退库:R1", "物资报废:P1", "盘亏:"})},
        {WarehouseCodeBox, "10", only({"调库入:K1"})},
        // Scrap lines are narrowed by the warehouse name like every other kind.
        {WarehouseNameBox, "二号库", only({"采购退货:T1", "领料退库:R1", "物资报废:P1", "盘亏:"})},
        {WarehouseNameBox, "一号库", allBut({"采购退货:T1", "领料退库:R1", "物资报废:P1", "盘亏:", "调库入:K1"})},
        {SupplierBox, "no such", allBut({"采购入库:C1", "暂估入库:C2", "采购退货:T1"})},
        {SupplierBox, "唐钢", kAll},
        {ContractBox, "HT3", allBut({"采购入库:C1", "暂估入库:C2"})},
        {InvoiceBox, "FP2", allBut({"采购入库:C1", "采购退货:T1"})},
        {UnitBox, "no such", allBut({"领料出库:L1", "领料退库:R1"})},
        {BuildingBox, "3号", allBut({"领料退库:R1"})},
        {BlockBox, "1栋", allBut({"领料出库:L1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.box)) + " " + c.text);
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), box(c.box, u8(c.text))), c.want);
        // The query by name applies the five material boxes the same way.
        if (c.box <= OriginBox) {
            EXPECT_EQ(identities(byName(), u8("全部账类"), box(c.box, u8(c.text))), c.want);
        }
    }
    // Boxes together must all hold.
    QueryConditions both = box(WarehouseCodeBox, "1");
    both.boxes[MaterialNameBox] = u8("水泥");
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), both), only({"采购入库:C1", "规调增加:G1"}));
}

// A warehouse picked into the code box is that warehouse: picking "1" lists
// no line of "10" or "21" (as the typed "1" does), on each side of a
// transfer and of an adjustment alike.
TEST_P(MaterialQueryTest, APickedWarehouseMatchesItsCodeExactly) {
    world();
    struct Case {
        const char* code;
        const char* name;
        QStringList want;
    };
    const Case cases[] = {
        {"1", "一号库", only({"期初余额:F1", "采购入库:C1", "采购入库:C1", "暂估入库:C2", "领料出库:L1", "盘盈:", "调库出:K1"})},
        {"2", "二号库", only({"采购退货:T1", "领料退库:R1", "物资报废:P1", "盘亏:"})},
        {"21", "二十一号库", only({"规调减少:G1", "规调增加:G1"})},
        {"10", "十号库", only({"调库入:K1"})},
        {"0", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QueryConditions picked = box(WarehouseCodeBox, QString::fromLatin1(c.code));
        picked.warehousePicked = true;
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), picked), c.want);
        // With the name beside it, as the picker writes both.
        picked.boxes[WarehouseNameBox] = u8(c.name);
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), picked), c.want);
    }
    // A picked warehouse still meets the other boxes.
    QueryConditions both = box(WarehouseCodeBox, QStringLiteral("1"));
    both.warehousePicked = true;
    both.boxes[MaterialNameBox] = u8("水泥");
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), both), only({"采购入库:C1"}));
}

TEST_P(MaterialQueryTest, DateModesSelectByPeriodOrByBusinessDates) {
    world();
    // Booked in May, dated in June; and the other way round.
    voucher(DK::StockIn, "C3", "S9", 20,
            {.date = QDate(2026, 6, 2), .partner = u8("G1"), .warehouse = u8("1"), .subKind = u8("采购入库")},
            {line("M01", "1", "1", "1")});
    voucher(DK::StockIn, "C4", "S9", 21, {.month = 6, .partner = u8("G1"), .warehouse = u8("1"), .subKind = u8("采购入库")},
            {line("M01", "1", "1", "1")});

    QueryConditions period;
    period.dateMode = DateMode::AccountPeriod;
    period.year = 2026;
    period.month = 5;
    period.boxes[VoucherNumberBox] = u8("C");
    EXPECT_EQ(identities(byCondition(), u8("采购入库"), period), only({"采购入库:C1", "采购入库:C1", "采购入库:C3"}));
    period.month = 4;
    period.boxes[VoucherNumberBox].clear();
    EXPECT_EQ(identities(byName(), u8("全部账类"), period), only({"期初余额:F1"}));

    struct Case {
        QDate from, to;
        QStringList want;
    };
    const Case cases[] = {
        // Both ends included.
        {QDate(2026, 5, 6), QDate(2026, 5, 8), only({"采购入库:C1", "采购入库:C1", "暂估入库:C2", "采购退货:T1"})},
        {QDate(2026, 5, 12), QDate(2026, 5, 12), only({"盘盈:"})},
        {QDate(2026, 5, 15), QDate(2026, 6, 2), only({"采购入库:C4", "采购入库:C3", "规调减少:G1", "规调增加:G1"})},
        // A first date after the last gives no rows.
        {QDate(2026, 5, 8), QDate(2026, 5, 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        QueryConditions dates;
        dates.dateMode = DateMode::BusinessDates;
        dates.from = c.from;
        dates.to = c.to;
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), dates), c.want);
    }
}

// Empty boxes drop no row whose columns are NULL; typed texts match
// literally, whatever the case.
TEST_P(MaterialQueryTest, NullColumnsStayAndTextsMatchLiterallyIgnoringCase) {
    rows().warehouse({.code = u8("1"), .name = u8("一号库")});
    const std::pair<const char*, const char*> materials[] = {
        {"N1", "50%钢"}, {"N2", "A_B"}, {"N3", "AXB"}, {"N4", "O'Neil"}, {"N5", "AB板"}};
    for (const auto& [code, name] : materials) rows().material({.code = u8(code), .name = u8(name), .leaf = std::nullopt});
    // A head without manual number, kind, contract, period or date; the
    // materials without size, brand or origin.
    std::vector<Row> lines;
    for (const auto& [code, name] : materials) lines.push_back(line(code, "1", "1", "1"));
    rows().voucher(DK::StockIn, Head{.number = u8("C9"), .warehouse = u8("1")}, lines);

    struct Case {
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {"", {u8("50%钢"), "A_B", "AXB", "O'Neil", u8("AB板")}},
        {"%", {u8("50%钢")}},
        {"_", {"A_B"}},
        {"a_b", {"A_B"}},
        {"'", {"O'Neil"}},
        {"ab", {u8("AB板")}},
        {"o'NEIL", {"O'Neil"}},
    };
    for (const auto& dispatch : {byName(), byCondition()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto rows = run(dispatch, QString(), box(MaterialNameBox, u8(c.text)));
            QStringList names;
            for (int r = 0; r < rows->rowCount(); ++r) names << rows->text(r, MaterialNameColumn);
            EXPECT_EQ(names, c.names);
        }
    }
    // The NULLs show empty.
    const auto rows = run(byCondition(), QString());
    ASSERT_EQ(rows->rowCount(), 5);
    EXPECT_TRUE(rows->isNull(0, DateColumn));
    EXPECT_TRUE(rows->isNull(0, KindColumn));
    EXPECT_TRUE(rows->isNull(0, YearColumn));
    EXPECT_EQ(rows->text(0, WarehouseColumn), u8("一号库"));
}

TEST_P(MaterialQueryTest, LinesWhoseMasterRowsAreGoneAreListedWithEmptyNames) {
    voucher(DK::StockIn, "C1", "S1", 6, {.partner = u8("G9"), .warehouse = u8("99"), .subKind = u8("采购入库")},
            {line("M99", "1", "2", "2", u8("备注"))});
    voucher(DK::StockOut, "L1", "S2", 6, {.partner = u8("U9"), .warehouse = u8("99"), .subKind = u8("领料出库")},
            {line("M99", "1", "2", "2")});
    rows().voucher(DK::Stocktake, Head{.date = QDate(2026, 5, 6), .warehouse = u8("99"), .subKind = u8("盘亏")},
                   {{{"WZBM", "M99"}, {"SL", Money::of("1")}}});
    const auto rows = run(byCondition(), u8("全部账类"));
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(shownRow(*rows, 0).toStdString(), "C1|S1|2026-05-06|M99||||||1.0000|2.000|2.00|备注||||||||2026|5|采购入库");
    EXPECT_EQ(shownRow(*rows, 1).toStdString(), "L1|S2|2026-05-06|M99||||||1.0000|2.000|2.00|||||||||2026|5|领料出库");
    EXPECT_EQ(identity(*rows, 2), u8("盘亏:"));
    EXPECT_TRUE(rows->text(2, MaterialNameColumn).isEmpty());

    // A code condition finds them as it finds the lines of a catalogue code
    // holding the same text, alone, within an account month and within a
    // span of dates; the lines of other months stay out.
    this->rows().material({.code = u8("M990"), .name = u8("螺纹钢"), .leaf = std::nullopt});
    voucher(DK::StockIn, "C2", "S3", 6, {.partner = u8("G9"), .warehouse = u8("99"), .subKind = u8("采购入库")},
            {line("M990", "1", "2", "2")});
    voucher(DK::StockOut, "L2", "S4", 20,
            {.date = QDate(2026, 6, 3), .month = 6, .partner = u8("U9"), .warehouse = u8("99"), .subKind = u8("领料出库")},
            {line("M99", "1", "2", "2"), line("M990", "1", "2", "2")});
    QueryConditions code = box(MaterialCodeBox, u8("m99"));
    const QStringList all{u8("采购入库:C1"), u8("采购入库:C2"), u8("领料出库:L1"), u8("盘亏:")};
    const QStringList june{u8("领料出库:L2"), u8("领料出库:L2")};
    const QStringList both = all.mid(0, 3) + june + all.mid(3);
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), both);
    code.dateMode = DateMode::AccountPeriod;
    code.year = 2026;
    code.month = 5;
    // The stocktake row holds no account period.
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), all.mid(0, 3));
    code.month = 6;
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), june);
    code.month = 5;
    code.boxes[MaterialCodeBox] = u8("M990");
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), QStringList{u8("采购入库:C2")});
    code.dateMode = DateMode::BusinessDates;
    code.from = QDate(2026, 6, 1);
    code.to = QDate(2026, 6, 30);
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), QStringList{u8("领料出库:L2")});
    code.boxes[MaterialCodeBox] = u8("m99");
    code.from = QDate(2026, 5, 1);
    EXPECT_EQ(identities(byCondition(), u8("全部账类"), code), both);
}

// Within a source: by business date, undated vouchers last, then by voucher
// number and as each voucher keeps its lines, whatever order they were
// stored in, under every kind of span.
TEST_P(MaterialQueryTest, LinesComeByDateUndatedLastThenByNumberAndLine) {
    rows().material({.code = u8("M01"), .name = u8("螺纹钢"), .leaf = std::nullopt});
    const auto stockIn = [&](const char* number, std::optional<QDate> date, std::initializer_list<int> quantities) {
        std::vector<Row> lines;
        for (int q : quantities) lines.push_back(test::materialLine(u8("M01"), Money::fromInt(q), Money::fromInt(q)));
        rows().voucher(DK::StockIn, Head{.number = u8(number), .date = date, .year = 2026, .month = 5,
                                         .subKind = u8("采购入库")},
                       lines);
    };
    stockIn("C3", QDate(2026, 5, 20), {1, 2});
    stockIn("C2", std::nullopt, {4});
    stockIn("C1", QDate(2026, 5, 20), {3});
    stockIn("C0", QDate(2026, 5, 2), {5, 6});

    QueryConditions any;
    QueryConditions period;
    period.dateMode = DateMode::AccountPeriod;
    period.year = 2026;
    period.month = 5;
    QueryConditions dates;
    dates.dateMode = DateMode::BusinessDates;
    dates.from = QDate(2026, 5, 1);
    dates.to = QDate(2026, 5, 31);
    QueryConditions named = box(MaterialNameBox, u8("钢"));
    const std::pair<const char*, QueryConditions> cases[] = {
        {"every voucher", any}, {"account period", period}, {"business dates", dates}, {"a name", named}};
    for (const auto& [name, conditions] : cases) {
        SCOPED_TRACE(name);
        const auto rows = run(byName(), u8("**全部入库**"), conditions);
        QStringList shown;
        for (int r = 0; r < rows->rowCount(); ++r)
            shown << rows->text(r, VoucherNumberColumn) + u':' + rows->text(r, QuantityColumn);
        // Business dates leave the undated voucher out.
        const QStringList want = conditions.dateMode == DateMode::BusinessDates
                                     ? QStringList{"C0:5.0000", "C0:6.0000", "C1:3.0000", "C3:1.0000", "C3:2.0000"}
                                     : QStringList{"C0:5.0000", "C0:6.0000", "C1:3.0000", "C3:1.0000", "C3:2.0000",
                                                   "C2:4.0000"};
        EXPECT_EQ(shown, want);
    }
}

// On an analysed embedded set the lines of a wide span come by walking the
// heads' date index, each day's few rows sorted apart (a sort of every line
// of the span costs a third more and spills to disk on a large set); an
// account period's lines are found through the period index.
TEST(MaterialQueryPlan, WideSpansWalkTheDateIndexAndPeriodsUseThePeriodIndex) {
    test::ScratchDatabase scratch(db::Engine::Sqlite);
    db::Connection c = scratch.connect();
    db::createAccountSetSchema(c);
    {
        db::Transaction tx(c);
        std::vector<test::SetBuilder::HeadAndLines> list;
        for (int v = 0; v < 600; ++v) {
            const int month = v % 12 + 1;
            std::vector<Row> lines;
            for (int l = 0; l < 5; ++l)
                lines.push_back(test::materialLine(QStringLiteral("M%1").arg((v * 5 + l) % 300), Money::fromInt(1), Money::fromInt(1)));
            list.push_back({Head{.number = QStringLiteral("C%1").arg(v, 4, 10, QChar(u'0')), .date = QDate(2026, month, 1 + v % 28),
                                 .year = 2026, .month = month, .subKind = u8("采购入库")},
                            lines});
        }
        test::SetBuilder(c).vouchers(db::DocumentKind::StockIn, list);
        tx.commit();
    }
    db::refreshAccountSetStatistics(c);

    QueryConditions dates;
    dates.dateMode = DateMode::BusinessDates;
    dates.from = QDate(2026, 1, 1);
    dates.to = QDate(2026, 12, 31);
    QueryConditions named;
    named.boxes[MaterialNameBox] = u8("钢");
    for (const QueryConditions& wide : {QueryConditions{}, dates, named}) {
        const QueryStatement st = sourceStatement(db::Engine::Sqlite, {RowSource::StockIn, {}}, wide);
        const QString plan = test::planOf(c, st.sql, st.values).join(u'\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("IX_RKDT_RQ"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << plan.toStdString();
    }
    QueryConditions period;
    period.dateMode = DateMode::AccountPeriod;
    period.year = 2026;
    period.month = 5;
    const QueryStatement st = sourceStatement(db::Engine::Sqlite, {RowSource::StockIn, {}}, period);
    const QString plan = test::planOf(c, st.sql, st.values).join(u'\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("IX_RKDT_ZN_ZY"))) << plan.toStdString();
}

TEST_P(MaterialQueryTest, FortyThousandLinesAreAllShown) {
    rows().material({.code = u8("M01"), .name = u8("螺纹钢"), .leaf = std::nullopt});
    const int count = 40000;
    {
        db::Transaction tx(set());
        std::vector<Row> lines;
        for (int n = 1; n <= count; ++n)
            lines.push_back(test::materialLine(u8("M01"), Money::fromInt(n), Money::fromInt(n), {{"DJ", Money::of("1")}}));
        rows().voucher(DK::StockOut,
                       Head{.number = u8("L1"), .date = QDate(2026, 5, 1), .year = 2026, .month = 5, .subKind = u8("领料出库")},
                       lines);
        tx.commit();
    }
    const auto rows = run(byName(), u8("全部账类"));
    ASSERT_EQ(rows->rowCount(), count);
    // In the order the voucher keeps its lines.
    EXPECT_EQ(rows->text(0, QuantityColumn), QStringLiteral("1.0000"));
    EXPECT_EQ(rows->text(count - 1, QuantityColumn), QStringLiteral("40000.0000"));
}

TEST_P(MaterialQueryTest, AFailureInTheFifthSourceKeepsTheRowsOfTheFirstFour) {
    world();
    set().exec(QStringLiteral("DROP TABLE TKDM"));
    auto rows = std::make_unique<platform::ResultRows>();
    rows->setColumns(queryResultColumns());
    const platform::ResultFill f = RunQueryByName(set(), *rows, u8("全部账类"), {});
    EXPECT_FALSE(f.complete);
    EXPECT_EQ(f.failedSource, 4);
    EXPECT_FALSE(f.reason.isEmpty());
    ASSERT_EQ(f.rowsAdded, 6);
    ASSERT_EQ(rows->rowCount(), 6);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(shownRow(*rows, r).toStdString(), kFullRun[r]) << r;
    EXPECT_FALSE(rows->isComplete());
}

// Statements carry every typed text as a bound value.
TEST(MaterialQueryStatement, TypedTextsAreBoundNeverPartOfTheStatement) {
    QueryConditions c;
    for (int b = 0; b < QueryBoxCount; ++b) c.boxes[size_t(b)] = QStringLiteral("x'; DROP TABLE RKDT; --%1").arg(b);
    c.dateMode = DateMode::AccountPeriod;
    c.year = 2026;
    c.month = 5;
    for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
        for (int s = 0; s < kRowSourceCount; ++s) {
            const QueryStatement st = sourceStatement(e, {RowSource(s), u8("采购入库")}, c);
            EXPECT_FALSE(st.sql.contains(QStringLiteral("DROP"))) << st.sql.toStdString();
            EXPECT_EQ(st.sql.count(u'?'), qsizetype(st.values.size()));
            EXPECT_TRUE(st.sql.contains(QStringLiteral("LEFT JOIN WZLB")));
            EXPECT_EQ(st.sql.contains(QStringLiteral(" ILIKE ")), e == db::Engine::Postgres);
        }
    }
}

TEST(MaterialQueryPeriod, YearAndMonthMustBeWholeNumbers) {
    struct Case {
        const char* year;
        const char* month;
        std::optional<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {"2026", "5", std::pair{2026, 5}}, {" 2026 ", "12", std::pair{2026, 12}}, {"abc", "5", std::nullopt},
        {"2026", "", std::nullopt},        {"", "5", std::nullopt},               {"2026.0", "5", std::nullopt},
        {"-2026", "5", std::nullopt},      {"2026", "5 ;", std::nullopt},         {"99999999999", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        const std::optional<AccountPeriod> p = accountPeriod(u8(c.year), u8(c.month));
        ASSERT_EQ(p.has_value(), c.want.has_value());
        if (p) {
            EXPECT_EQ(p->year, c.want->first);
            EXPECT_EQ(p->month, c.want->second);
        }
    }
    EXPECT_EQ(periodNotANumberText(), u8("对不起，账套年月必须是数字，请重新输入！"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MaterialQueryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace material_query_test
