// Two workstations disabling and restoring the same requisitioning units at
// once, chosen in opposite orders, in the common database and its copy:
// neither waits for the other in a cycle. PostgreSQL only: an embedded file
// has one writer at a time.

#include "place_fixture.h"

#include "masterdata/places/place_store.h"
#include "support/rounds_at_once.h"

#include <algorithm>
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

INSTANTIATE_TEST_SUITE_P(Engines, PlaceLockOrderTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_lock_order_test
