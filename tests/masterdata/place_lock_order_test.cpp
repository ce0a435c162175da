// Two workstations disabling and restoring, or restoring and deleting, the
// same requisitioning units at once, chosen in opposite orders, in the common
// database and its copy: neither waits for the other in a cycle, and no row
// is acted on twice. PostgreSQL only: an embedded file has one writer at a
// time.

#include "place_fixture.h"

#include "masterdata/places/place_store.h"
#include "support/rounds_at_once.h"
#include "support/server_sessions.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <memory>
#include <thread>

using namespace vurn;
using namespace vurn::masterdata;

namespace place_lock_order_test {

class PlaceLockOrderTest : public test::PlaceTest {};

TEST_P(PlaceLockOrderTest, DisablingAndRestoringTheSameRowsInOppositeOrdersNeverDeadlock) {
    if (GetParam() != db::Engine::Postgres) GTEST_SKIP() << "one writer at a time";
    const test::SetBuilder rowsInBoth(set(), &common());
    for (int n = 1; n <= 30; ++n)
        rowsInBoth.unit({.code = QStringLiteral("U%1").arg(n, 2, 10, QChar(u'0')), .name = QStringLiteral("单位%1").arg(n),
                         .disabled = true, .more = {{"MJ", 1}}});
    std::vector<DisabledRecord> records;
    db::Statement s(common(), QStringLiteral("SELECT ID, BH FROM LLDW ORDER BY BH"));
    s.exec();
    while (s.next()) records.push_back({s.integer(0), s.text(1)});
    ASSERT_EQ(records.size(), 30u);

    // Even rounds restore the units, odd ones disable them again; one
    // workstation's list shows them the other way round.
    const std::vector<std::string> failed = test::roundsAtOnce(40, [&](int which) -> test::RoundPart {
        const std::shared_ptr<test::Workstation> w = test::openWorkstation(*inst);
        std::vector<DisabledRecord> chosen = records;
        if (which == 1) std::reverse(chosen.begin(), chosen.end());
        QStringList codes;
        for (const DisabledRecord& r : chosen) codes << r.code;
        return [w, chosen, codes](int round) -> std::optional<std::string> {
            if (round % 2 == 0) restoreDisabled(w->dbs, DisabledKind::Unit, chosen);
            else disableUnitCodes(w->dbs, codes);
            return std::nullopt;
        };
    });
    EXPECT_TRUE(failed.empty()) << failed.size() << " failed, the first: " << failed.front();
    // The last round disabled every unit again, in both databases.
    for (const db::Connection* c : {&common(), &set()})
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM LLDW WHERE SF = 0")).toLongLong(), 0);
}

// Units whose IDs run against their codes: one workstation restores them in
// the disabled-records window while another disables them from the unit
// window. A third session holds the middle row, so both writers are
// provably inside their statements, each holding what it took before it,
// when the row comes free: rows taken in two orders then wait for each other
// in a cycle, and the server ends one write as a deadlock.
TEST_P(PlaceLockOrderTest, ARestoreBesideADisablingOfUnitsWhoseIdsRunAgainstTheirCodesNeverDeadlocks) {
    if (GetParam() != db::Engine::Postgres) GTEST_SKIP() << "one writer at a time";
    const test::SetBuilder rowsInBoth(set(), &common());
    for (const char* code : {"U3", "U2", "U1"})
        rowsInBoth.unit({.code = QString::fromLatin1(code), .name = QStringLiteral("单位") + QLatin1String(code),
                         .disabled = true, .more = {{"MJ", 1}}});
    std::vector<DisabledRecord> records;
    {
        db::Statement s(common(), QStringLiteral("SELECT ID, BH FROM LLDW ORDER BY BH"));
        s.exec();
        while (s.next()) records.push_back({s.integer(0), s.text(1)});
    }
    ASSERT_EQ(records.size(), 3u);
    ASSERT_GT(records.front().id, records.back().id) << "IDs must run against the codes";
    const QStringList codes{QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3")};

    const std::shared_ptr<test::Workstation> holder = test::openWorkstation(*inst);
    auto held = std::make_unique<db::Transaction>(holder->dbs.CommonDatabase);
    holder->dbs.CommonDatabase.scalar(QStringLiteral("SELECT ID FROM LLDW WHERE BH = ? FOR UPDATE"), {QStringLiteral("U2")});

    std::atomic<int> done{0};
    std::string failures[2];
    const auto workstation = [&](int which) {
        try {
            const std::shared_ptr<test::Workstation> w = test::openWorkstation(*inst);
            if (which == 0) restoreDisabled(w->dbs, DisabledKind::Unit, records);
            else disableUnitCodes(w->dbs, codes);
        } catch (const std::exception& e) {
            failures[which] = e.what();
        }
        ++done;
    };
    // A writer that is done did not wait where the test holds it.
    const auto oneIsDone = [&] { return done.load() > 0; };
    std::thread restoring(workstation, 0);
    const bool restoreWaits = test::untilWaitingForLocks(common(), 1, oneIsDone);
    std::thread disabling(workstation, 1);
    const bool bothWait = restoreWaits && test::untilWaitingForLocks(common(), 2, oneIsDone);
    held.reset();
    restoring.join();
    disabling.join();
    EXPECT_TRUE(restoreWaits) << "the restore did not wait for the held row";
    EXPECT_TRUE(bothWait) << "the disabling did not wait";
    EXPECT_TRUE(failures[0].empty()) << "restoring: " << failures[0];
    EXPECT_TRUE(failures[1].empty()) << "disabling: " << failures[1];
    // The disabling came second: every unit is disabled, in both databases.
    for (const db::Connection* c : {&common(), &set()})
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM LLDW WHERE SF = 0")).toLongLong(), 0);
}

// One workstation restores what the other deletes, at once, from the same
// list: each record is restored or deleted, never both, and the side that
// could not act on it hears of it. Each round takes a batch of its own.
TEST_P(PlaceLockOrderTest, RestoringAndDeletingTheSameRowsAtOnceActOnEachRowOnce) {
    if (GetParam() != db::Engine::Postgres) GTEST_SKIP() << "one writer at a time";
    constexpr int kRounds = 30;
    constexpr int kBatch = 6;
    const test::SetBuilder rowsInBoth(set(), &common());
    for (int n = 0; n < kRounds * kBatch; ++n)
        rowsInBoth.unit({.code = QStringLiteral("U%1").arg(n, 3, 10, QChar(u'0')), .name = QStringLiteral("单位%1").arg(n),
                         .disabled = true, .more = {{"MJ", 1}}});
    std::vector<DisabledRecord> records;
    db::Statement s(common(), QStringLiteral("SELECT ID, BH FROM LLDW ORDER BY BH"));
    s.exec();
    while (s.next()) records.push_back({s.integer(0), s.text(1)});
    ASSERT_EQ(records.size(), size_t(kRounds * kBatch));
    const auto batch = [&](int round) {
        return std::vector<DisabledRecord>(records.begin() + round * kBatch, records.begin() + (round + 1) * kBatch);
    };

    // What each side could not act on, by round (0 restores, 1 deletes).
    std::vector<std::vector<size_t>> missed[2] = {std::vector<std::vector<size_t>>(kRounds),
                                                  std::vector<std::vector<size_t>>(kRounds)};
    const std::vector<std::string> failed = test::roundsAtOnce(kRounds, [&](int which) -> test::RoundPart {
        const std::shared_ptr<test::Workstation> w = test::openWorkstation(*inst);
        return [w, which, &batch, &missed](int round) -> std::optional<std::string> {
            std::vector<DisabledRecord> chosen = batch(round);
            if (which == 0) {
                restoreDisabled(w->dbs, DisabledKind::Unit, chosen, &missed[0][size_t(round)]);
            } else {
                std::reverse(chosen.begin(), chosen.end());
                deleteDisabled(w->dbs, DisabledKind::Unit, chosen, &missed[1][size_t(round)]);
            }
            return std::nullopt;
        };
    });
    ASSERT_TRUE(failed.empty()) << failed.size() << " failed, the first: " << failed.front();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::vector<DisabledRecord> b = batch(round);
        std::set<QString> notRestored, notDeleted;
        for (size_t i : missed[0][size_t(round)]) notRestored.insert(b.at(i).code);
        // The deleting side chose the batch in reverse.
        for (size_t i : missed[1][size_t(round)]) notDeleted.insert(b.at(b.size() - 1 - i).code);
        for (const DisabledRecord& r : b) {
            SCOPED_TRACE(r.code.toStdString());
            const bool restored = !notRestored.count(r.code);
            const bool deleted = !notDeleted.count(r.code);
            EXPECT_NE(restored, deleted);
            for (const db::Connection* c : {&common(), &set()}) {
                const QVariant sf = c->scalar(QStringLiteral("SELECT SF FROM LLDW WHERE BH = ?"), {r.code});
                if (deleted) EXPECT_FALSE(sf.isValid());
                else EXPECT_EQ(sf.toInt(), 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PlaceLockOrderTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_lock_order_test
