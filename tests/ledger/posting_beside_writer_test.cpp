// Posting runs beside another workstation that writes all the while: every
// row of a run waits for the other's writes as long as any write may, the
// rows after a refusal too, and posts.

#include "ledger_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace vurn;
using namespace vurn::ledger;
using namespace std::chrono_literals;

namespace {

class PostingBesideWriterTest : public test::LedgerTest {};

// Each stocktake row comes twice: the second finds it posted and is refused,
// and names its warehouse. The row after it posts.
TEST_P(PostingBesideWriterTest, AStocktakeRunWithRefusalsPostsEveryOtherRow) {
    test::insertRow(set(), db::DatabaseKind::AccountSet, "CK", {{"BH", "1"}, {"MC", test::u("一号库")}});
    constexpr int kRows = 10;
    std::vector<qint64> run;
    std::vector<PostingOutcome> expected;
    for (int i = 0; i < kRows; ++i) {
        const qint64 row = test::addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"A", "1", "1"}});
        run.insert(run.end(), {row, row});
        expected.insert(expected.end(), {PostingOutcome::Posted, PostingOutcome::AlreadyPosted});
    }

    // The other workstation writes in short transactions, one after another.
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::thread other([&] {
        db::Connection c = inst->openSet();
        while (!stop) {
            try {
                db::Transaction tx(c);
                c.exec(QStringLiteral("UPDATE CK SET BEI = ? WHERE BH = '1'"), {QString::number(writes.load())});
                std::this_thread::sleep_for(20ms);
                tx.commit();
                ++writes;
            } catch (const db::DbError& e) {
                ADD_FAILURE() << "the other workstation: " << e.message().toStdString();
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    while (writes.load() == 0) std::this_thread::sleep_for(1ms);

    const RunResult r = post(VoucherKind::Stocktake, run, RunPolicy::PerVoucher);
    stop = true;
    other.join();

    std::vector<PostingOutcome> got;
    for (const PostingResult& x : r.results) {
        got.push_back(x.outcome);
        EXPECT_TRUE(x.error.isEmpty()) << x.error.toStdString();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(r.results.at(1).warehouseName, test::u("一号库"));
    EXPECT_EQ(test::stockRow(set(), "A", "1"), test::values("10", "10"));
    expectBookMatchesPostedVouchers();
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingBesideWriterTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
