// The plan print: the head as passed, the stored lines converted by each
// material's factor and the exchange factor, the plan period in the formula
// SJD, and a plan not saved refused.

#include "plan_fixture.h"

#include "plans/plan_print.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace vurn::plans::test_plans {
namespace {

using platform::report::Role;

class PlanPrintTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("GSZL"), {{"MC", u8(" 华北建设公司 ")}});
    }
    void TearDown() override {
        platform::report::setTemplateFolder(QString());
        PlanTest::TearDown();
    }

    // Fills the print tables and lays the report out in one transaction.
    platform::report::PreparedReport prepare(const PlanPrintRequest& r) {
        db::Transaction tx(common());
        FillPlanPrintTables(common(), set(), session(), r);
        platform::report::PreparedReport p =
            platform::report::prepareReport(common(), PlanReportRequest(session(), set(), r));
        tx.commit();
        return p;
    }
};

TEST_P(PlanPrintTest, FactorsPeriodAndHeadAsPassed) {
    material("0201001", "钢管", "Φ48", "米", "2");
    savePlan(PlanKind::Month, QStringLiteral("M12202601001"),
             {line("0201001", "3", "100"), line("0101002", "1.5", "10"), line("0101003", "1", "1")});
    // A material gone from the account set's copy prints with factor 1 and
    // its common names; one gone from the common catalogue keeps its line.
    set().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101002")});
    common().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101003")});
    session().ExchangeFactor = Money::of("8.27");

    PlanPrintRequest r;
    r.kind = PlanKind::Month;
    r.number = QStringLiteral("M12202601001");
    r.date = QDate(2026, 2, 1);
    r.maker = u8("王五");  // as the form shows it, not as stored
    r.auditor = u8("李四");
    r.totalText = u8("捌佰贰拾柒元整      827.00");
    r.periodText = planPeriodText(QStringLiteral("2026"), QStringLiteral("3"));
    EXPECT_EQ(r.periodText, u8("2026 年 3 月"));
    const platform::report::PreparedReport p = prepare(r);
    ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
    ASSERT_EQ(p.document.pageCount(), 1);
    const platform::report::Page& page = p.document.pages[0];

    EXPECT_TRUE(page.texts(Role::Subtitle).contains(u8("2026 年 3 月"))) << page.texts(Role::Subtitle).join(u'|').toStdString();
    EXPECT_TRUE(page.texts(Role::Subtitle).contains(u8("华北建设公司")));
    EXPECT_NE(page.findText(Role::Head, QStringLiteral("M12202601001")), nullptr);
    EXPECT_NE(page.findText(Role::Head, u8("十二号账套")), nullptr);
    EXPECT_NE(page.findText(Role::Head, QStringLiteral("2026-02-01")), nullptr);
    EXPECT_NE(page.findText(Role::Footer, u8("王五")), nullptr);
    EXPECT_NE(page.findText(Role::Footer, u8("捌佰贰拾柒元整")), nullptr);

    struct Row {
        const char* code;
        const char* name;
        const char* quantity;
        const char* amount;
    } rows[] = {
        {"0101002", "水泥", "1.5000", "82.70"},
        {"0101003", "", "1.0000", "8.27"},
        {"0201001", "钢管", "6.0000", "827.00"},  // XS 2 doubles the quantity, 8.27 turns 100 into 827.00
    };
    ASSERT_EQ(page.dataRows().size(), std::size(rows));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].code);
        EXPECT_EQ(page.cell(i, QStringLiteral("WBH")), QString::fromLatin1(rows[i].code));
        EXPECT_EQ(page.cell(i, QStringLiteral("WZMC")), u8(rows[i].name));
        EXPECT_EQ(page.cell(i, QStringLiteral("SL")), QString::fromLatin1(rows[i].quantity));
        EXPECT_EQ(page.cell(i, QStringLiteral("JE")), QString::fromLatin1(rows[i].amount));
    }
    EXPECT_EQ(page.texts(Role::Total), (QStringList{u8("合        计"), "8.5000", "917.97"}));
    // The period reaches the report through its formula alone.
    EXPECT_TRUE(common().scalar(QStringLiteral("SELECT ZN FROM DY_JHT")).isNull());
}

TEST_P(PlanPrintTest, WholeProjectPlanHasNoPeriodAndUnsavedPlanIsRefused) {
    savePlan(PlanKind::Project, QStringLiteral("J12202601001"), {line("0101001", "2", "100")});
    PlanPrintRequest r;
    r.number = QStringLiteral("J12202601001");
    const platform::report::PreparedReport p = prepare(r);
    ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
    EXPECT_EQ(p.document.pages[0].cell(0, QStringLiteral("JE")), QStringLiteral("100.00"));
    EXPECT_FALSE(p.document.pages[0].texts(Role::Subtitle).contains(u8("年")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    EXPECT_EQ(PrintPlan(nullptr, session(), dbs(), r, platform::report::Destination::Pdf, pdf),
              prints::PrintOutcome::Delivered);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // A number no plan of the kind holds: the monthly table has none.
    r.kind = PlanKind::Month;
    EXPECT_EQ(PrintPlan(nullptr, session(), dbs(), r), prints::PrintOutcome::NotSaved);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，当前计划没有保存，不得进行打印！")});
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace vurn::plans::test_plans
