// The count sheet from the stock book and the stock-in lines taken over from
// an arrival, on both engines: every row in code order, the figures in their
// columns, the row colours, and totals from the exact stored amounts.
#include "common/grid_loaders.h"
#include "db/schema.h"
#include "support/installation.h"
#include "support/set_builder.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::common;
using namespace vurn::db;

namespace {

class GridLoadersTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        c_ = inst->newAccountSetDatabase(QStringLiteral("1"));
        createAccountSetSchema(c_);
        material("0101", "水泥", "P.O42.5", "吨", "海螺", "安徽");
        material("0102", "钢筋", "Φ12", "吨", "首钢", "北京");
        material("0103", "砂", "中砂", "方", "", "");
    }
    void material(const char* code, const char* name, const char* spec, const char* unit, const char* brand,
                  const char* origin) {
        test::SetBuilder(c_).material({.code = test::u(code), .name = test::u(name), .spec = test::u(spec),
                                       .unit = test::u(unit), .brand = test::u(brand), .origin = test::u(origin),
                                       .disabled = false});
    }
    static Value money(const char* text) { return text ? Value(Money::of(text)) : Value(Null{}); }
    void stock(const char* warehouse, const char* code, const char* quantity, const char* amount) {
        if (quantity && amount) {
            test::SetBuilder(c_).stock(test::u(code), test::u(warehouse), Money::of(quantity), Money::of(amount));
            return;
        }
        // A row without figures, which posting never leaves: only a raw row holds it.
        c_.exec(QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?, ?, ?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(warehouse), money(quantity), money(amount)});
    }
    // An arrival line; a price or amount not given stays NULL.
    static test::Row arrivalLine(const char* code, const char* q, const char* p, const char* a,
                                 std::optional<QString> remark) {
        return test::materialLine(test::u(code), Money::of(q), Money{},
                                  {{QStringLiteral("DJ"), money(p)}, {QStringLiteral("JE"), money(a)},
                                   {QStringLiteral("BEI"), remark}});
    }
    void arrival(const char* number, const std::vector<test::Row>& lines) {
        test::SetBuilder(c_).voucher(db::DocumentKind::Arrival, test::Head{.number = test::u(number)}, lines);
    }

    Connection c_;
};

QStringList row(const EntryGrid& g, int r) {
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c) cells << g.text(r, c);
    return cells;
}

TEST_P(GridLoadersTest, TheCountSheetListsEveryStockRowOfTheWarehouse) {
    // Inserted out of order; the sheet lists them by code.
    stock("01", "0103", "0", "0");             // an empty stock row is listed too
    stock("01", "0101", "2.5", "10.004");
    stock("01", "0199", "1", "3");             // its material has left the catalogue: the row stays
    stock("01", "0102", "-1.25", "10.004");    // negative stock where the set allows it
    stock("02", "0101", "100", "1000");        // another warehouse
    stock("01", "0104", nullptr, nullptr);     // figures never written: empty cells, counting 0

    const StocktakeSheet sheet = loadStocktakeSheet(c_, QStringLiteral("01"), Money::fromInt(1));
    ASSERT_EQ(sheet.rows.size(), 5u);

    EntryGrid g(GridKind::Stocktake);
    g.layOut(1);
    g.setCurrent(0, 10);
    inst->session.GridColor1 = QStringLiteral("&H00FAD1AF&");
    inst->session.GridColor2 = QStringLiteral("&H00FFF4E8&");
    inst->session.GridColor3 = QStringLiteral("&H00FFFFFF&");
    const GridColours colours = gridColours(inst->session);
    fillStocktakeGrid(g, sheet, colours);
    ASSERT_EQ(g.rows(), 6);
    EXPECT_FALSE(g.editor()->isVisible());

    const QStringList expected[] = {
        {"", "", "0101", "水泥", "P.O42.5", "吨", "海螺", "安徽", "2.5000", "10.00", "2.5000", "10.00", ""},
        {"", "", "0102", "钢筋", "Φ12", "吨", "首钢", "北京", "-1.2500", "10.00", "-1.2500", "10.00", ""},
        {"", "", "0103", "砂", "中砂", "方", "", "", "0.0000", "0.00", "0.0000", "0.00", ""},
        {"", "", "0104", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "0199", "", "", "", "", "", "1.0000", "3.00", "1.0000", "3.00", ""},
    };
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(row(g, r), expected[r - 1]) << r;

    // Rows take colours 1, 2, 3, 1, 2 (blue-green-red texts); columns 0 and 1 none.
    const QColor c1(0xAF, 0xD1, 0xFA), c2(0xE8, 0xF4, 0xFF), c3(0xFF, 0xFF, 0xFF);
    const QColor cycle[] = {c1, c2, c3, c1, c2};
    EntryGrid plain(GridKind::Stocktake);  // the same rows, never coloured
    plain.layOut(1);
    fillStocktakeGrid(plain, sheet, GridColours{});
    for (int r = 1; r <= 5; ++r) {
        for (int c = 2; c <= 12; ++c) EXPECT_EQ(g.cellBackground(r, c), cycle[r - 1]) << r << "," << c;
        for (int c = 0; c <= 1; ++c) EXPECT_EQ(g.cellBackground(r, c), plain.cellBackground(r, c)) << r << "," << c;
    }

    // The stored amounts summed exactly and rounded once: 10.004 + 10.004 + 3
    // shows 23.01, though the cells read 10.00 twice and 3.00.
    EXPECT_EQ(sheet.total.amount, Money::of("23.01"));
    EXPECT_EQ(sheet.total.text, QStringLiteral("贰拾叁元零壹分      23.01"));
    EXPECT_FALSE(sheet.total.negative);

    // The exchange factor enters the total, never the cells.
    const StocktakeSheet doubled = loadStocktakeSheet(c_, QStringLiteral("01"), Money::fromInt(2));
    EXPECT_EQ(doubled.total.amount, Money::of("46.02"));  // 46.016 rounded once
    EXPECT_EQ(stocktakeCells(doubled.rows[0])[9], "10.00");
}

TEST_P(GridLoadersTest, EmptyAndNegativeWarehouses) {
    stock("03", "0101", "-3", "-20");
    const StocktakeSheet none = loadStocktakeSheet(c_, QStringLiteral("09"), Money::fromInt(1));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.total.text, QStringLiteral("零      0.00"));
    EXPECT_FALSE(none.total.negative);

    EntryGrid g(GridKind::Stocktake);
    g.layOut(1);
    fillStocktakeGrid(g, none, gridColours("", "", ""));
    EXPECT_EQ(g.rows(), 1);  // the heading row alone

    const StocktakeSheet negative = loadStocktakeSheet(c_, QStringLiteral("03"), Money::fromInt(1));
    EXPECT_TRUE(negative.total.negative);
    EXPECT_EQ(negative.total.text, QStringLiteral("负   贰拾元整      -20.00"));

    // A colour setting that cannot be read leaves its rows uncoloured.
    EntryGrid h(GridKind::Stocktake);
    h.layOut(1);
    fillStocktakeGrid(h, negative, gridColours("bad", "", ""));
    EXPECT_FALSE(h.cellBackground(1, 2).isValid());
}

TEST_P(GridLoadersTest, StockInTakesOverTheArrivalLines) {
    arrival("D1200603001", {arrivalLine("0102", "2", "5.002", "10.004", std::nullopt),
                            arrivalLine("0101", "1", "10.004", "10.004", QStringLiteral("急用 ")),
                            arrivalLine("0103", "4", nullptr, nullptr, QStringLiteral(""))});
    arrival("D1200603002", {arrivalLine("0101", "9", "9", "81", std::nullopt)});  // another arrival

    const ArrivalTakeOver t = loadArrivalLines(c_, QStringLiteral("D1200603001"), Money::fromInt(1));
    EntryGrid g(GridKind::StockIn);
    g.layOut(1);
    fillStockInGrid(g, t);
    ASSERT_EQ(g.rows(), 4);
    const QStringList expected[] = {
        {"", "", "0101", "水泥", "P.O42.5", "吨", "海螺", "安徽", "1.0000", "10.004", "10.00", "急用 "},
        {"", "", "0102", "钢筋", "Φ12", "吨", "首钢", "北京", "2.0000", "5.002", "10.00", ""},
        {"", "", "0103", "砂", "中砂", "方", "", "", "4.0000", "", "", ""},
    };
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(row(g, r), expected[r - 1]) << r;

    // From the stored line amounts, rounded once: 20.008 gives 20.01.
    EXPECT_EQ(t.total.amount, Money::of("20.01"));
    EXPECT_EQ(t.total.text, QStringLiteral("贰拾元零壹分      20.01"));
    const ArrivalTakeOver doubled = loadArrivalLines(c_, QStringLiteral("D1200603001"), Money::fromInt(2));
    EXPECT_EQ(doubled.total.amount, Money::of("40.02"));

    const ArrivalTakeOver none = loadArrivalLines(c_, QStringLiteral("D9"), Money::fromInt(1));
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.total.text, QStringLiteral("零      0.00"));
}

TEST_P(GridLoadersTest, AFailingStatementGivesAnErrorNotAShortSheet) {
    stock("01", "0101", "1", "1");
    c_.exec(QStringLiteral("DROP TABLE WZLB"));
    EXPECT_THROW(loadStocktakeSheet(c_, QStringLiteral("01"), Money::fromInt(1)), DbError);
    EXPECT_THROW(loadArrivalLines(c_, QStringLiteral("D1"), Money::fromInt(1)), DbError);
}

// A long voucher's catalogue fields come in statements of a few hundred codes:
// every code of every statement is found, a code listed twice or across two
// statements is read once, a code the catalogue holds twice takes its first
// row, and a code it lacks is simply absent.
TEST_P(GridLoadersTest, MaterialsOfALongVoucherAreLookedUpAcrossStatements) {
    test::SetBuilder b(c_);
    QStringList codes;
    db::Transaction tx(c_);
    for (int i = 0; i < 1203; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
        b.material({.code = code, .name = test::u("名") + code, .spec = QStringLiteral("S"), .unit = test::u("吨"),
                    .brand = QString(), .origin = QString(), .disabled = false});
        codes << code;
    }
    b.material({.code = QStringLiteral("M0700"), .name = test::u("后来的"), .spec = QString(), .unit = QString(),
                .brand = QString(), .origin = QString(), .disabled = false});
    tx.commit();
    codes << QStringLiteral("NOPE") << QStringLiteral("M0001") << QStringLiteral("M1202");

    const QHash<QString, CatalogueMaterial> found = lookUpMaterials(c_, codes);
    EXPECT_EQ(found.size(), 1203);
    EXPECT_FALSE(found.contains(QStringLiteral("NOPE")));
    for (const QString& code : {QStringLiteral("M0000"), QStringLiteral("M0499"), QStringLiteral("M0500"),
                                QStringLiteral("M0700"), QStringLiteral("M1000"), QStringLiteral("M1202")}) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(found.contains(code));
        EXPECT_EQ(found.value(code).name, test::u("名") + code);
    }
}

// A stored voucher's catalogue fields come in one statement over both code
// columns of its lines: codes of other vouchers stay out, a code on both
// sides or on two lines is read once, a doubled catalogue code takes its
// first row and a code the catalogue lacks is absent.
TEST_P(GridLoadersTest, MaterialsOfAStoredVoucherAreLookedUpFromItsLines) {
    test::SetBuilder b(c_);
    db::Transaction tx(c_);
    for (const char* code : {"A1", "A2", "A3", "B1"})
        b.material({.code = QString::fromLatin1(code), .name = test::u("名") + QString::fromLatin1(code), .spec = QString(),
                    .unit = QString(), .brand = QString(), .origin = QString(), .disabled = false});
    b.material({.code = QStringLiteral("A2"), .name = test::u("后来的"), .spec = QString(), .unit = QString(),
                .brand = QString(), .origin = QString(), .disabled = false});
    const char* lines[][3] = {{"T1", "A1", "A2"}, {"T1", "A2", "NOPE"}, {"T1", "A1", "A1"}, {"T2", "B1", "A3"}};
    for (const auto& l : lines)
        c_.exec(QStringLiteral("INSERT INTO GTDM(BH, CWZBM, RWZBM) VALUES(?, ?, ?)"),
                {QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2])});
    tx.commit();

    const QHash<QString, CatalogueMaterial> found =
        lookUpVoucherMaterials(c_, QStringLiteral("GTDM"), QStringLiteral("BH"),
                               {QStringLiteral("CWZBM"), QStringLiteral("RWZBM")}, QStringLiteral("T1"));
    EXPECT_EQ(found.size(), 2);
    EXPECT_EQ(found.value(QStringLiteral("A1")).name, test::u("名A1"));
    EXPECT_EQ(found.value(QStringLiteral("A2")).name, test::u("名A2"));
    EXPECT_FALSE(found.contains(QStringLiteral("B1")));
    EXPECT_TRUE(lookUpVoucherMaterials(c_, QStringLiteral("GTDM"), QStringLiteral("BH"), {QStringLiteral("CWZBM")},
                                       QStringLiteral("NONE"))
                    .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridLoadersTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
