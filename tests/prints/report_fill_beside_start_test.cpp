// A report fill holds no lock another workstation needs: beside a fill in
// progress, a second workstation starts (its common connection opened with
// its private tables) and writes to the shared tables, and the fill still
// lays out its own rows alone.

#include "platform/report/report_template.h"
#include "prints/report_run.h"
#include "support/installation.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::prints;

namespace {

class FillBesideStartTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        test::AccountSetTest::SetUp();
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    }
    void TearDown() override {
        platform::report::setTemplateFolder(QString());
        test::AccountSetTest::TearDown();
    }
};

TEST_P(FillBesideStartTest, AStartAndAWriteBesideALongFillBothSucceed) {
    QString otherStart = QStringLiteral("not run");
    qint64 otherRows = -1;
    ReportRun run;
    run.table = ReportTable{QStringLiteral("BB_CLHY"), {QStringLiteral("BH"), QStringLiteral("MC")}, {}};
    run.templateName = QStringLiteral("clhy.rpt");
    run.compute = [&](ReportRows& rows) {
        rows.add({QStringLiteral("01"), QStringLiteral("一车间")});
        rows.flush();
        // In the middle of the fill: another workstation starts and writes.
        Session s = inst->session;
        db::Databases other;
        otherStart = inst->openDatabases(s, other);
        if (!otherStart.isEmpty()) return;
        other.CommonDatabase.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC) VALUES(?, ?)"),
                                  {QStringLiteral("7"), QStringLiteral("李四")});
        otherRows = other.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_CLHY")).toLongLong();
        rows.add({QStringLiteral("02"), QStringLiteral("二车间")});
    };
    const platform::report::PreparedReport prepared = FillReport(inst->session, inst->dbs, run);

    EXPECT_EQ(otherStart, QString());
    EXPECT_EQ(otherRows, 0);  // the fill's rows are its own
    EXPECT_EQ(prepared.status, platform::report::PreparedReport::Status::Ready);
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_CLHY")).toLongLong(), 2);
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE MC = ?"),
                                              {QStringLiteral("李四")})
                  .toLongLong(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Engines, FillBesideStartTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
