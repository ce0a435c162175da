// Two workstations disabling and restoring, or restoring and deleting, the
// same requisitioning units at once, chosen in opposite orders, in the common
// database and its copy: neither waits for the other in a cycle, and no row
// is acted on twice. PostgreSQL only: an embedded file has one writer at a
// time.

#include "place_fixture.h"

#include "masterdata/places/place_store.h"
#include "support/rounds_at_once.h"

#include <algorithm>
#include <set>
#include <memory>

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
