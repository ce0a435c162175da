// The plan and arrival comparisons on worked figures: arrivals against
// stock-in by warehouse and span, plans against stock-in less returns by
// year and month, and the plan summary month by month.

#include "print_fixture.h"
#include "reports/plan_reports.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace plan_reports_test {

using vurn::test::u;

// Decodes the literals as UTF-8, which the Chinese names need. An empty literal gives an empty
// string, and QString's == treats that as equal to a null one, so rows compared this way cannot
// tell a missing text from an empty one.
QStringList texts(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* t : list) out << QString::fromUtf8(t);
    return out;
}

// The tests store vouchers in the account set database, let a report fill its table in the common
// database, and compare that table's rows, read back as text, with figures worked by hand. The
// small catalogue from SetUp is shared by all of them.
class PlanReportTest : public test::PrintFixture {
protected:
    // The base set-up comes first because the connections used here belong to it. Both tables are
    // emptied so that rows already in them cannot add to the expected figures, and the deletes and
    // the catalogue go in under one commit.
    void SetUp() override {
        test::PrintFixture::SetUp();
        db::Transaction tx(dbs_.AccountSetDatabase);
        for (const char* t : {"GCJHT_M", "GCJHM_M"})
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Category 01 (factor 0) with 0101 (level 2, factor 2) and 0102 (level 3, factor 1); category 02.
        catalogue("01", "钢材", "0", false, 1);
        // The factor multiplies quantities, so 10 of 0101 is reported as 20. The level sets the
        // blanks before the name: one at level 2, two at level 3. Changing either changes the
        // expected rows.
        catalogue("0101", "螺纹钢", "2", true, 2);
        catalogue("0102", "圆钢", "1", true, 3);
        catalogue("02", "水泥", "0", false, 1);
        tx.commit();
    }

    // A category gets a null spec and unit, a material always the same two texts; the expected
    // rows rely on this.
    void catalogue(const char* code, const char* name, const char* factor, bool material, int level) {
        test::SetBuilder(dbs_.AccountSetDatabase)
            .material({.code = u(code), .name = u(name), .spec = material ? u("Φ12") : QString(),
                       .measureUnit = material ? u("吨") : QString(), .factor = Money::of(factor), .leaf = material,
                       .level = level});
    }
    // An unposted voucher of one line: arrivals by date and warehouse, plans
    // (unaudited) by date and period, the others by all three.
    void voucher(db::DocumentKind kind, const char* number, const char* date, const char* warehouse, int year, int month,
                 const char* material, const char* quantity, const char* amount) {
        // Date and period are set separately, so a test can make them disagree. Arrivals are given
        // 0 for year and month.
        test::Head h{.number = u(number), .date = QDate::fromString(u(date), Qt::ISODate), .year = year, .month = month,
                     .warehouse = u(warehouse), .posted = false};
        // Only plans have the audit flag set here; other kinds keep the default of Head.
        if (kind == db::DocumentKind::MonthPlan) h.audited = false;
        test::SetBuilder(dbs_.AccountSetDatabase)
            .voucher(kind, h, {test::materialLine(u(material), Money::of(quantity), Money::of(amount))});
    }

    // Runs one report into its table and returns the rows in code order. The rows stay in the
    // table afterwards, so a test can still query them directly.
    std::vector<QStringList> fill(const ReportTable& table, const std::function<void(ReportRows&)>& compute) {
        db::Connection& common = dbs_.CommonDatabase;
        // Tests call this several times on the same table; without the delete, rows of the
        // previous case would be read again.
        common.exec(QStringLiteral("DELETE FROM ") + table.name);
        {
            // The writer is flushed and gone before the same connection reads the table.
            ReportRows rows(common, table.name, table.columns, {});
            compute(rows);
            rows.flush();
        }
        // Columns are selected in the table's own order, so index i below fits both the result and
        // table.columns. The sort keeps the comparison independent of insertion order.
        db::Statement s(common, QStringLiteral("SELECT %1 FROM %2 ORDER BY BH").arg(table.columns.join(u','), table.name));
        s.exec();
        std::vector<QStringList> out;
        while (s.next()) {
            QStringList row;
            // Figures are brought to two decimals, so the expected texts don't depend on how many
            // an engine returns; the other columns are read as plain text.
            for (int i = 0; i < table.columns.size(); ++i)
                row << (table.zeroColumns.contains(table.columns[i]) ? s.money(i).toString(2) : s.text(i));
            out.push_back(row);
        }
        return out;
    }
};

// After the unit come quantity, price and amount of the arrivals, the same three for stock-in,
// then the differences in quantity and amount, taken as stock-in less arrivals.
TEST_P(PlanReportTest, ArrivalsAgainstStockInByWarehouseSpanAndCatalogue) {
    voucher(db::DocumentKind::Arrival, "A1", "2006-03-05", "1", 0, 0, "0101", "10", "100");
    voucher(db::DocumentKind::Arrival, "A2", "2006-03-06", "10", 0, 0, "0102", "5", "50");
    voucher(db::DocumentKind::StockIn, "R1", "2006-03-07", "1", 2006, 3, "0102", "4", "48");  // unposted: counts
    voucher(db::DocumentKind::StockIn, "R2", "2006-04-01", "1", 2006, 4, "0102", "9", "99");  // after the span
    // An empty warehouse means all of them, and both dates belong to the span, as the one-day case
    // shows.
    struct Case {
        const char* what;
        const char* warehouse;
        QDate from, to;
        const char* code;
        const char* name;
        std::vector<QStringList> rows;
    };
    const QDate m1(2006, 3, 1), m31(2006, 3, 31);
    // Nothing moves for this category, yet it is expected as a row of zeros: the catalogue decides
    // which rows appear, not the vouchers.
    const QStringList cement = texts({"", "02", "水泥", "", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"});
    // 10 arrived at factor 2 gives 20; 100 / 20 gives the price 5; with no stock-in the
    // differences are -20 and -100.
    const QStringList rebar = texts({"", "0101", " 螺纹钢", "Φ12", "吨", "20.00", "5.00", "100.00", "0.00", "0.00", "0.00", "-20.00", "-100.00"});
    // Category 01 sums amounts, 100 + 50 = 150 against 48, but its factor 0 leaves quantity and
    // price at zero. When code and name are both given, the code wins: 01 with the name of 02
    // returns the 01 rows. A code of blanks counts as none, and the name then matches anywhere in
    // the text, so three names are found.
    const Case cases[] = {
        {"every warehouse", "", m1, m31, "", "",
         {texts({"", "01", "钢材", "", "", "0.00", "0.00", "150.00", "0.00", "0.00", "48.00", "0.00", "-102.00"}), rebar,
          texts({"", "0102", "  圆钢", "Φ12", "吨", "5.00", "10.00", "50.00", "4.00", "12.00", "48.00", "-1.00", "-2.00"}),
          cement}},
        // Warehouse 1 is not warehouse 10.
        {"warehouse 1", "1", m1, m31, "", "",
         {texts({"", "01", "钢材", "", "", "0.00", "0.00", "100.00", "0.00", "0.00", "48.00", "0.00", "-52.00"}), rebar,
          texts({"", "0102", "  圆钢", "Φ12", "吨", "0.00", "0.00", "0.00", "4.00", "12.00", "48.00", "4.00", "48.00"}),
          cement}},
        {"warehouse 10 on its one day", "10", QDate(2006, 3, 6), QDate(2006, 3, 6), "01", "水泥",
         {texts({"", "01", "钢材", "", "", "0.00", "0.00", "50.00", "0.00", "0.00", "0.00", "0.00", "-50.00"}),
          texts({"", "0101", " 螺纹钢", "Φ12", "吨", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}),
          texts({"", "0102", "  圆钢", "Φ12", "吨", "5.00", "10.00", "50.00", "0.00", "0.00", "0.00", "-5.00", "-50.00"})}},
        {"by name", "", m1, m31, "  ", "钢", {texts({"", "01", "钢材", "", "", "0.00", "0.00", "150.00", "0.00", "0.00", "48.00", "0.00", "-102.00"}), rebar,
          texts({"", "0102", "  圆钢", "Φ12", "吨", "5.00", "10.00", "50.00", "4.00", "12.00", "48.00", "-1.00", "-2.00"})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ArrivalConditions c;
        c.warehouse = u(k.warehouse);
        c.from = k.from;
        c.to = k.to;
        c.catalogue = {u(k.code), u(k.name)};
        EXPECT_EQ(fill(arrivalVsStockInTable(), [&](ReportRows& r) { FillArrivalVsStockIn(dbs_.AccountSetDatabase, c, r); }),
                  k.rows);
    }
}

// Same figures as the arrival report without its leading column, with plans in place of arrivals.
// Returns are taken off stock-in, so quantities and amounts may turn negative: 4 - 6 = -2 and 48 -
// 72 = -24, while the price stays 12.
TEST_P(PlanReportTest, PlansAgainstStockInLessReturnsByYearAndMonth) {
    // March alone gives 8 × 2 = 16 at 80 / 16 = 5. With April the year gives 20 at 110 / 20 =
    // 5.50, so the price is worked from the totals and is not an average of the monthly prices.
    voucher(db::DocumentKind::MonthPlan, "P1", "2006-03-01", "", 2006, 3, "0101", "8", "80");
    voucher(db::DocumentKind::MonthPlan, "P2", "2006-04-01", "", 2006, 4, "0101", "2", "30");
    voucher(db::DocumentKind::MonthPlan, "P3", "2005-03-01", "", 2005, 3, "0101", "99", "990");  // another year
    voucher(db::DocumentKind::StockIn, "R3", "2006-02-27", "1", 2006, 3, "0101", "10", "100");      // the period, not the date
    voucher(db::DocumentKind::StockIn, "R1", "2006-03-07", "1", 2006, 3, "0102", "4", "48");
    voucher(db::DocumentKind::PurchaseReturn, "T1", "2006-03-08", "1", 2006, 3, "0102", "6", "72");  // returns above stock-in
    struct Case {
        const char* what;
        PlanActualConditions c;
        std::vector<QStringList> rows;
    };
    PlanActualConditions march;
    march.byMonth = true;
    march.year = 2006;
    march.month = 3;
    // byMonth is left at its default, which gives the whole year.
    PlanActualConditions year;
    year.year = 2006;
    year.month = 3;  // not read by year
    // A copy of the March conditions, so only the factor and the catalogue choice differ: 80
    // becomes 160, the price 160 / 16 = 10, and the difference 40. The name belongs to another
    // category, to show that it is ignored beside a code.
    PlanActualConditions doubled = march;
    doubled.exchangeFactor = Money::fromInt(2);
    doubled.catalogue = {u("0101"), u("水泥")};
    const Case cases[] = {
        {"March", march,
         {texts({"01", "钢材", "", "", "0.00", "0.00", "80.00", "0.00", "0.00", "76.00", "0.00", "-4.00"}),
          texts({"0101", " 螺纹钢", "Φ12", "吨", "16.00", "5.00", "80.00", "20.00", "5.00", "100.00", "4.00", "20.00"}),
          texts({"0102", "  圆钢", "Φ12", "吨", "0.00", "0.00", "0.00", "-2.00", "12.00", "-24.00", "-2.00", "-24.00"}),
          texts({"02", "水泥", "", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})}},
        {"the year", year,
         {texts({"01", "钢材", "", "", "0.00", "0.00", "110.00", "0.00", "0.00", "76.00", "0.00", "-34.00"}),
          texts({"0101", " 螺纹钢", "Φ12", "吨", "20.00", "5.50", "110.00", "20.00", "5.00", "100.00", "0.00", "-10.00"}),
          texts({"0102", "  圆钢", "Φ12", "吨", "0.00", "0.00", "0.00", "-2.00", "12.00", "-24.00", "-2.00", "-24.00"}),
          texts({"02", "水泥", "", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})}},
        // The code alone chooses; amounts and prices double, quantities stay.
        {"factor 2", doubled,
         {texts({"0101", " 螺纹钢", "Φ12", "吨", "16.00", "10.00", "160.00", "20.00", "10.00", "200.00", "4.00", "40.00"})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(fill(planVsActualTable(), [&](ReportRows& r) { FillPlanVsActual(dbs_.AccountSetDatabase, k.c, r); }),
                  k.rows);
    }
}

// Quantities of a material are summed first, then converted and rounded once. The vouchers carry
// zero amounts because this report shows quantities only.
TEST_P(PlanReportTest, PlanSummaryMonthByMonthConvertedOnce) {
    voucher(db::DocumentKind::MonthPlan, "P1", "2006-03-01", "", 2006, 3, "0101", "3", "0");
    voucher(db::DocumentKind::MonthPlan, "P2", "2006-03-02", "", 2006, 3, "0101", "4.5", "0");
    voucher(db::DocumentKind::MonthPlan, "P3", "2006-12-01", "", 2006, 12, "0102", "0.3333", "0");
    voucher(db::DocumentKind::MonthPlan, "P4", "2006-12-02", "", 2006, 12, "0102", "0.3333", "0");
    voucher(db::DocumentKind::MonthPlan, "P5", "2005-03-01", "", 2005, 3, "0101", "100", "0");  // another year
    // Four texts followed by thirteen quantities: the year's total, then the twelve months.
    auto row = [](const char* code, const char* name, const char* spec, const char* unit, std::vector<const char*> q) {
        QStringList r = texts({code, name, spec, unit});
        for (const char* x : q) r << u(x);
        return r;
    };
    // Index 0 is the total and index m is month m. The row for 01 stays at zero despite the plans
    // below it, because its factor is 0.
    const std::vector<const char*> zeros(13, "0.00");
    std::vector<const char*> rebar(13, "0.00"), round(13, "0.00");
    rebar[0] = "15.00";
    rebar[3] = "15.00";  // (3 + 4.5) × 2
    // 0.3333 + 0.3333 = 0.6666 gives 0.67; rounding each plan first would give 0.66.
    round[0] = "0.67";
    round[12] = "0.67";
    const std::vector<QStringList> expected = {row("01", "钢材", "", "", zeros), row("0101", " 螺纹钢", "Φ12", "吨", rebar),
                                               row("0102", "  圆钢", "Φ12", "吨", round), row("02", "水泥", "", "", zeros)};
    EXPECT_EQ(fill(planSummaryTable(), [&](ReportRows& r) { FillPlanSummary(dbs_.AccountSetDatabase, {}, 2006, r); }),
              expected);
    // The code picks 0101 although the name would match 0102.
    EXPECT_EQ(fill(planSummaryTable(), [&](ReportRows& r) { FillPlanSummary(dbs_.AccountSetDatabase, {u("0101"), u("圆")}, 2006, r); }),
              (std::vector<QStringList>{expected[1]}));
    // A year without plans still lists the four catalogue rows.
    EXPECT_TRUE(fill(planSummaryTable(), [&](ReportRows& r) { FillPlanSummary(dbs_.AccountSetDatabase, {}, 2007, r); })
                    .size() == 4);
}

TEST_P(PlanReportTest, PlanSummaryWritesTheCatalogueTextsAsTheyAreStored) {
    // Rows stored out of code order; a category with a factor over a material
    // stored before it; names NULL, deep and with COPY's marks in them.
    test::SetBuilder b(dbs_.AccountSetDatabase);
    // A tab, a backslash and \N have a meaning in COPY's text format, as has the line break in the
    // spec, so they must come back unchanged. Level 6 puts three blanks before the name, not five:
    // the indent doesn't go on growing with the level.
    b.material({.code = u("0399"), .name = u("a\tb\\c\\N"), .spec = u("规格\n2"), .measureUnit = QString(),
                .factor = Money::of("1"), .leaf = true, .level = 6});
    // The name is left out while the spec is an empty text, so this row tells missing and empty
    // apart.
    b.material({.code = u("0301"), .spec = u(""), .measureUnit = u("米"), .factor = Money::of("2"), .leaf = true, .level = 2});
    // The category converts the plain sum below it by its own factor: (1.5 + 2) × 1 = 3.50. Adding
    // the converted rows would give 3.00 + 2.00 = 5.00.
    b.material({.code = u("03"), .factor = Money::of("1"), .leaf = false, .level = 1});
    voucher(db::DocumentKind::MonthPlan, "P1", "2006-05-01", "", 2006, 5, "0399", "2", "0");
    voucher(db::DocumentKind::MonthPlan, "P2", "2006-05-02", "", 2006, 5, "0301", "1.5", "0");
    // The code takes in everything that begins with it, so the rows from SetUp stay out.
    const std::vector<QStringList> rows =
        fill(planSummaryTable(), [&](ReportRows& r) { FillPlanSummary(dbs_.AccountSetDatabase, {u("03"), {}}, 2006, r); });
    // Takes QString so that a null text can be passed. All plans fall in May, so the total and
    // that month share one figure.
    auto row = [](const QString& code, const QString& name, const QString& spec, const QString& unit, const char* may) {
        QStringList r{code, name, spec, unit, u(may)};
        for (int m = 1; m <= 12; ++m) r << (m == 5 ? u(may) : u("0.00"));
        return r;
    };
    EXPECT_EQ(rows, (std::vector<QStringList>{row(u("03"), QString(), QString(), QString(), "3.50"),
                                               row(u("0301"), u(" "), QString(), u("米"), "3.00"),
                                               row(u("0399"), u("   a\tb\\c\\N"), u("规格\n2"), QString(), "2.00")}));
    // A missing name is an empty one, behind its blanks; a missing spec or
    // unit stays missing, an empty one stays a text.
    db::Connection& common = dbs_.CommonDatabase;
    // These queries read the rows the last fill left behind and ask the database itself, since the
    // comparison above cannot tell NULL from an empty text.
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_JHHZ WHERE MC IS NULL")).toInt(), 0);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT BH FROM BB_JHHZ WHERE MC = ''")).toString(), u("03"));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT BH FROM BB_JHHZ WHERE GG = ''")).toString(), u("0301"));
    // The two are 03 and 0399, both stored without a unit.
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_JHHZ WHERE DW IS NULL")).toInt(), 2);
}

// Runs every test of the suite on each engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, PlanReportTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace plan_reports_test
