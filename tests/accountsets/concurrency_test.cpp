// Two workstations at once on one account set: month-end closes the month
// its user confirmed and no other, and a set in use elsewhere is not deleted.

#include "accountsets/account_sets.h"
#include "accountsets/deletion.h"
#include "accountsets/month_end.h"
#include "accountsets/start_set.h"
#include "sets.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

class ConcurrencyTest : public test::InstallationTest {};

// One workstation's month-end, on connections of its own in a thread of its own.
MonthEndResult monthEndElsewhere(Session s, const MonthEndProgress& progress = {}) {
    db::Databases d;
    const QString failure = s.isServerMode() ? db::OpenAccountSetSql(s, d) : db::OpenAccountSetJet(s, d);
    if (!failure.isEmpty()) return {MonthEndOutcome::Failed, failure, std::nullopt};
    return CloseMonth(s, d, progress);
}

TEST_P(ConcurrencyTest, TwoMonthEndsAtOnceCloseOneMonth) {
    inst->enter(createSet(*inst, "总账"));
    ASSERT_EQ(StartAccountSet(inst->session, inst->dbs, 2026, 11).outcome, StartOutcome::Started);
    // Both workstations were asked about the same month. In the first rounds
    // the first one holds the lock while the second arrives; in the last ones
    // they only start together.
    struct Round {
        bool holdLock;
        const char* next;  // the period after the round
        const char* nextYear;
        const char* nextMonth;
    };
    const Round rounds[] = {{true, "2026-12", "2026", "12"}, {true, "2027-1", "2027", "1"},
                            {false, "2027-2", "2027", "2"},  {false, "2027-3", "2027", "3"}};
    for (const Round& round : rounds) {
        const Session confirmed = inst->session;
        std::atomic<bool> firstHoldsLock{!round.holdLock};
        MonthEndResult first, second;
        std::thread a([&] {
            first = monthEndElsewhere(confirmed, [&](int done, int) {
                if (done != 1 || firstHoldsLock) return;
                firstHoldsLock = true;
                QThread::msleep(300);
            });
        });
        std::thread b([&] {
            while (!firstHoldsLock) QThread::msleep(1);
            second = monthEndElsewhere(confirmed);
        });
        a.join();
        b.join();

        const int closed = (first.outcome == MonthEndOutcome::Closed) + (second.outcome == MonthEndOutcome::Closed);
        EXPECT_EQ(closed, 1) << round.next << ": " << first.message.toStdString() << " / " << second.message.toStdString();
        const MonthEndResult& other = first.outcome == MonthEndOutcome::Closed ? second : first;
        EXPECT_EQ(other.outcome, MonthEndOutcome::PeriodMoved) << other.message.toStdString();
        EXPECT_EQ(other.message, MonthEndPeriodMovedText(round.nextYear, round.nextMonth));
        EXPECT_EQ(QStringLiteral("%1-%2").arg(inst->dbs.AccountSetDatabase.scalar("SELECT N FROM ZN").toString(),
                                              inst->dbs.AccountSetDatabase.scalar("SELECT Y FROM ZY").toString()),
                  round.next);
        inst->session.CurYear = round.nextYear;
        inst->session.CurMonth = round.nextMonth;
    }
}

TEST_P(ConcurrencyTest, MonthEndOnAStaleSessionChangesNothingAndTakesTheStoredPeriod) {
    inst->enter(createSet(*inst, "总账"));
    ASSERT_EQ(StartAccountSet(inst->session, inst->dbs, 2026, 3).outcome, StartOutcome::Started);
    Session stale = inst->session;
    ASSERT_EQ(CloseMonth(inst->session, inst->dbs).outcome, MonthEndOutcome::Closed);

    const auto r = CloseMonth(stale, inst->dbs);
    EXPECT_EQ(r.outcome, MonthEndOutcome::PeriodMoved);
    EXPECT_EQ(r.message, "对不起，其他工作站已经进行了月结，现在账套年月为 [ 2026 年 4 月 ]，本次月结取消！");
    EXPECT_EQ(inst->dbs.AccountSetDatabase.scalar("SELECT Y FROM ZY").toString(), "4");
    EXPECT_EQ(stale.periodText(), "2026-4");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrencyTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// Other workstations connected to a set's server database keep it: the
// deletion is refused and nothing is cut off; once they have left it goes.
TEST(ServerDeletionTest, RefusedWhileAnotherWorkstationIsConnected) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    test::Installation inst(db::Engine::Postgres);
    const QString code = createSet(inst, "共享账套");
    {
        db::Connection other = inst.openSet(code);
        for (const auto& r : {CheckAccountSetDeletion(inst.session, inst.dbs, code, "pw", "pw"),
                              DeleteAccountSet(inst.session, inst.dbs, code, "pw", "pw")}) {
            EXPECT_EQ(r.outcome, DeletionOutcome::SetConnected);
            EXPECT_EQ(r.message, "对不起，其他工作站正在使用该账套，不得删除！");
        }
        EXPECT_TRUE(inst.setDatabaseExists(code));
        EXPECT_EQ(ListAccountSets(inst.dbs.CommonDatabase).size(), 1u);
        EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM ZN").toInt(), 0);  // still connected
    }
    // The server forgets a closed connection once its process has ended.
    ASSERT_TRUE(test::untilSetIsLeft(inst, code));
    const auto r = DeleteAccountSet(inst.session, inst.dbs, code, "pw", "pw");
    EXPECT_EQ(r.outcome, DeletionOutcome::Deleted) << r.message.toStdString();
    EXPECT_FALSE(inst.setDatabaseExists(code));
    EXPECT_TRUE(ListAccountSets(inst.dbs.CommonDatabase).empty());
}

}  // namespace
