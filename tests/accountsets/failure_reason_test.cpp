// An account set's operation the engine refuses tells why after "原因：" in
// the engine's message alone: not the statement the server echoes, its
// place in it or the driver's name for it, on a server speaking Chinese.

#include "accountsets/month_end.h"
#include "accountsets/set_password.h"
#include "accountsets/start_set.h"
#include "db/document_kinds.h"
#include "sets.h"
#include "support/test_support.h"

using namespace vurn;
using namespace vurn::accountsets;

namespace {

class FailureReasonTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        inst->enter(createSet(*inst, "总账", "pw"));
        ASSERT_EQ(StartAccountSet(inst->session, inst->dbs, 2026, 5).outcome, StartOutcome::Started);
    }
};

TEST_P(FailureReasonTest, AnEngineFailureGivesTheEnginesMessageWithoutTheStatement) {
    const QString scrap = db::documentKind(db::DocumentKind::Scrap).headTable;
    const struct {
        const char* what;
        std::function<void()> breakIt;  // on the connection the operation uses
        std::function<QString()> run;
        QString failed;
        QString missing;  // what the engine names
    } cases[] = {
        // Its last check counts the scrap vouchers: a statement without values.
        {"month-end", [&] { inst->dbs.AccountSetDatabase.exec(QStringLiteral("DROP TABLE ") + scrap); },
         [&] { return CloseMonth(inst->session, inst->dbs).message; }, QString::fromUtf8(kMonthEndFailedText), scrap},
        // The name is written with the set's code bound.
        {"renaming the set", [&] { inst->dbs.CommonDatabase.exec(QStringLiteral("ALTER TABLE ZT DROP COLUMN MC")); },
         [&] { return RenameAccountSet(inst->session, inst->dbs, QStringLiteral("新名"), QStringLiteral("pw")).message; },
         QString::fromUtf8(kSetChangeFailedText), QStringLiteral("MC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool chinese = test::speakChinese(inst->dbs.AccountSetDatabase) && test::speakChinese(inst->dbs.CommonDatabase);
        c.breakIt();
        const QString message = c.run();
        const QString head = c.failed + QStringLiteral("\r原因：");
        ASSERT_TRUE(message.startsWith(head)) << message.toStdString();
        const QString reason = message.mid(head.size());
        EXPECT_TRUE(reason.contains(c.missing, Qt::CaseInsensitive)) << reason.toStdString();
        if (chinese) {
            EXPECT_TRUE(reason.contains(QStringLiteral("不存在"))) << reason.toStdString();
            EXPECT_TRUE(reason.endsWith(QStringLiteral("(42P01)")) || reason.endsWith(QStringLiteral("(42703)")))
                << reason.toStdString();
        }
        for (const char* echoed : {"PREPARE", "qpsqlpstmt", "LINE", "第1行", "$1", "SELECT", "UPDATE", "COUNT", "新名",
                                   "^", "\r"})
            EXPECT_FALSE(reason.contains(QString::fromUtf8(echoed))) << echoed << ": " << reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FailureReasonTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
