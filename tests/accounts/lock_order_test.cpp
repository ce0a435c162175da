// Two workstations writing the same payables or receivables at once:
// audits of the same opening amounts chosen in lists sorted the opposite
// way, and an instalment change that waits for its rows while another
// workstation saves a new instalment. PostgreSQL only: an embedded file has
// one writer at a time.

#include "accounts/instalment_store.h"
#include "accounts/opening_store.h"
#include "accounts_fixture.h"
#include "support/rounds_at_once.h"
#include "support/server_sessions.h"

#include <algorithm>
#include <memory>
#include <thread>

using namespace vurn;
using namespace vurn::accounts;

namespace lock_order_test {

class LockOrderTest : public test::AccountsTest {
protected:
    void SetUp() override {
        test::AccountsTest::SetUp();
        if (engine() != db::Engine::Postgres) GTEST_SKIP() << "one writer at a time";
    }

};

// The audit and its cancelling, round after round, over rows of three
// partners: one list shows them oldest first, the other the other way round.
TEST_P(LockOrderTest, AuditsOfTheSameRowsInOppositeOrdersNeverDeadlock) {
    std::vector<qint64> ids;
    const QString partners[] = {QStringLiteral("P01"), QStringLiteral("P02"), QStringLiteral("P03")};
    for (int row = 0; row < 30; ++row) ids.push_back(addOpening(partners[row % 3], "10", false, QDate(2026, 12, 1).addDays(row)));

    const std::vector<std::string> failed = test::roundsAtOnce(40, [&](int which) -> test::RoundPart {
        auto c = std::make_shared<db::Connection>(inst->openSet());
        std::vector<qint64> chosen = ids;
        if (which == 1) std::reverse(chosen.begin(), chosen.end());
        return [this, c, chosen](int round) -> std::optional<std::string> {
            setOpeningAudit(*c, sideKind(), chosen, round % 2 == 0);
            return std::nullopt;
        };
    });
    EXPECT_TRUE(failed.empty()) << failed.size() << " failed, the first: " << failed.front();
    // The last round cancelled every audit.
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SH <> 0").arg(side().openingTable())).toLongLong(),
              0);
}

// A change of an instalment whose rows another workstation holds waits for
// them before it takes the numbering lock, so meanwhile a third workstation
// numbers and saves a new instalment without waiting.
TEST_P(LockOrderTest, AChangeWaitingForItsRowsKeepsNoOtherSaveFromItsNumber) {
    addOpening(QStringLiteral("P01"), "1000", true);
    addOpening(QStringLiteral("P02"), "1000", true);
    addInstalment(QStringLiteral("H1"), QStringLiteral("P01"), "10");

    std::optional<InstalmentOutcome> changed;
    std::string changeFailure;
    std::thread change;
    InstalmentResult saved;
    std::string saveFailure;
    {
        db::Connection holder = inst->openSet();
        db::Transaction hold(holder);
        db::Statement rows(holder, QStringLiteral("SELECT RBH FROM %1 WHERE RBH = ? FOR UPDATE").arg(side().instalmentTable()));
        rows.exec({QStringLiteral("H1")});

        change = std::thread([&] {
            try {
                db::Connection c = inst->openSet();
                changed = saveInstalment(c, inst->session, sideKind(),
                                         {QStringLiteral("H1"), QStringLiteral("P01"), QDate(2026, 12, 6), QStringLiteral("01"),
                                          Money::of("20")},
                                         QStringLiteral("H1"), QString())
                              .outcome;
            } catch (const std::exception& e) {
                changeFailure = e.what();
            }
        });
        EXPECT_TRUE(test::untilWaitingForLocks(set(), 1)) << "the change never waited for the rows";

        db::Connection other = inst->openSet();
        other.setLockWait(2000);
        try {
            saved = saveInstalment(other, inst->session, sideKind(),
                                   {QStringLiteral("H2"), QStringLiteral("P02"), QDate(2026, 12, 7), QStringLiteral("01"),
                                    Money::of("30")},
                                   QString(), QString());
        } catch (const std::exception& e) {
            saveFailure = e.what();
        }
    }
    change.join();
    EXPECT_EQ(saveFailure, "");
    EXPECT_EQ(saved.outcome, InstalmentOutcome::Saved);
    EXPECT_EQ(changeFailure, "");
    EXPECT_EQ(changed, InstalmentOutcome::Saved);
    db::Statement h1(set(), QStringLiteral("SELECT JE FROM %1 WHERE RBH = ?").arg(side().instalmentTable()));
    h1.exec({QStringLiteral("H1")});
    ASSERT_TRUE(h1.next());
    EXPECT_EQ(h1.money(0), Money::of("20"));
    EXPECT_EQ(rows(side().instalmentTable()), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, LockOrderTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace lock_order_test
