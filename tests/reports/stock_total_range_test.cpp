// A stock total beyond the money range, summed by the database or by the
// report, fails every report that sums it with "数量或金额超出范围" on both
// engines: never with an engine's own words, never as another figure.

#include "db/document_kinds.h"
#include "reports/count_sheet.h"
#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"
#include "stock_report_fixture.h"

#include "platform/guarded_application.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace stock_total_range_test {

using vurn::test::u;

class StockTotalRangeTest : public test::StockReportFixture {
protected:
    // The text the report dialog shows for the fill's failure; empty when
    // the fill succeeds.
    QString failureOf(const ReportTable& table, const char* templateName, const std::function<void(ReportRows&)>& compute) {
        ReportRun r;
        r.table = table;
        r.templateName = QString::fromLatin1(templateName);
        r.compute = compute;
        try {
            FillReport(session_, dbs_, r);
        } catch (...) {
            return platform::exceptionText(std::current_exception());
        }
        return QString();
    }

    // Each report that sums the stock, run on the account set as it stands.
    struct Report {
        const char* what;
        ReportTable table;
        const char* templateName;
        std::function<void(ReportRows&)> compute;
        // Whether it puts the materials of a category into one figure; the
        // count sheets of a period list them apart and total nothing, so each
        // prints within the range.
        bool sumsACategory = true;
    };
    std::vector<Report> reports() {
        const db::Connection* set = &dbs_.AccountSetDatabase;
        const db::Connection* common = &dbs_.CommonDatabase;
        CountSheetConditions byPeriod;
        byPeriod.period = {DateMode::AccountPeriod, QStringLiteral("2006"), QStringLiteral("1"), {}, {}};
        CountSheetConditions byDates;
        byDates.period = {DateMode::BusinessDates, QString(), QString(), QDate(2006, 1, 1), QDate(2006, 1, 31)};
        CountSheetConditions fromStock;
        InventoryConditions inventory;
        inventory.period = byPeriod.period;
        CumulativeConditions cumulative;
        cumulative.kind = u("入");
        cumulative.cutOff = QDate(2006, 1, 31);
        return {
            {"count sheet by period", countSheetStandardTable(), "kcbb_bz.rpt",
             [=](ReportRows& rows) { FillCountSheet(*set, byPeriod, rows); }, false},
            {"count sheet by dates", countSheetStandardTable(), "kcbb_bz.rpt",
             [=](ReportRows& rows) { FillCountSheet(*set, byDates, rows); }, false},
            {"count sheet from the stock book", countSheetStandardTable(), "kcbb_bz.rpt",
             [=](ReportRows& rows) { FillCountSheetFromStock(*set, fromStock, rows); }},
            {"two-column count sheet by period", countSheetTwoColumnTable(), "kcbb_qe.rpt",
             [=](ReportRows& rows) { FillCountSheetTwoColumn(*set, *common, byPeriod, rows); }, false},
            {"inventory summary", inventoryStandardTable(), "jxc_bz.rpt",
             [=](ReportRows& rows) { FillInventoryStandard(*set, *common, inventory, rows); }},
            {"cumulative stock-in", cumulativeInOutTable(), "crklj.rpt",
             [=](ReportRows& rows) { FillCumulativeInOut(*set, cumulative, rows); }},
        };
    }
};

// Two stock-in lines of 5e14 from two suppliers, each within the range, whose
// sum is not: on one material in two warehouses (the database sums them) or
// on two materials of one category (a report that rolls them up refuses; one
// that lists them apart and totals nothing prints).
TEST_P(StockTotalRangeTest, AStockTotalBeyondTheRangeFailsEveryReportAsOutOfRange) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    material("0102", "角钢", "1", 2);
    warehouse("01", "一库");
    warehouse("02", "二库");
    supplier("01", "甲");
    supplier("02", "乙");
    struct Case {
        const char* what;
        const char* secondMaterial;
        const char* secondWarehouse;
        bool sumsMaterials;  // the sum is of one material
    };
    const Case cases[] = {
        {"one material in two warehouses", "0101", "02", true},
        {"two materials of one category", "0102", "01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const db::DocumentKindDef& stockIn = db::documentKind(K::StockIn);
        for (const QString& table : {stockIn.lineTable, stockIn.headTable, QStringLiteral("KC")})
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM ") + table);
        voucher(K::StockIn, "R1", "2006-01-10", 2006, 1, "01", "01", "采购入库", "0101", "1", "500000000000000");
        voucher(K::StockIn, "R2", "2006-01-11", 2006, 1, "02", c.secondWarehouse, "采购入库", c.secondMaterial, "1",
                "500000000000000");
        builder().stock(u("0101"), u("01"), Money::fromInt(1), Money::of("500000000000000"));
        builder().stock(u(c.secondMaterial), u(c.secondWarehouse), Money::fromInt(1), Money::of("500000000000000"));
        for (const Report& r : reports()) {
            SCOPED_TRACE(r.what);
            const QString failure = failureOf(r.table, r.templateName, r.compute);
            // A report that lists the two materials apart and totals nothing prints them.
            const bool beyond = c.sumsMaterials || r.sumsACategory;
            EXPECT_EQ(failure, beyond ? u("数量或金额超出范围") : QString()) << failure.toStdString();
            EXPECT_EQ(dbs_.AccountSetDatabase.transactionDepth(), 0);
            EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockTotalRangeTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace stock_total_range_test
