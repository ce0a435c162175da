// Two workstations posting and un-posting the same vouchers at once, each
// run taking them in the order its own list shows, the one the other way
// round. Each voucher runs in a transaction of its own and takes its stock
// rows in one sorted order, so no run fails, whatever order the lists show;
// a voucher the other run has just posted is refused as posted. PostgreSQL
// only: an embedded set has one writer at a time.

#include "ledger_fixture.h"

#include "support/rounds_at_once.h"

#include <algorithm>

using namespace vurn;
using namespace vurn::ledger;

namespace posting_batches_test {

class PostingBatchesTest : public test::LedgerTest {};

TEST_P(PostingBatchesTest, RunsOverTheSameVouchersInOppositeOrdersNeverFail) {
    if (!inst->server()) GTEST_SKIP() << "an embedded set has one writer at a time";
    // Neighbouring vouchers share a material, so the runs meet on stock rows too.
    const char* const materials[] = {"A", "B", "C", "D"};
    std::vector<qint64> ids;
    for (int v = 0; v < 12; ++v)
        ids.push_back(test::addVoucher(set(), VoucherKind::StockIn, QStringLiteral("C%1").arg(v), "1",
                                       {{materials[v % 4], "1", "10"}, {materials[(v + 1) % 4], "2", "20"}}));

    // Even rounds post every voucher, odd ones un-post them.
    const std::vector<std::string> failed = test::roundsAtOnce(40, [&](int which) -> test::RoundPart {
        const std::shared_ptr<test::Workstation> w = test::openWorkstation(*inst);
        std::vector<qint64> chosen = ids;
        if (which == 1) std::reverse(chosen.begin(), chosen.end());
        return [w, chosen](int round) -> std::optional<std::string> {
            const RunResult r =
                round % 2 == 0 ? postVouchers(w->session, w->dbs, VoucherKind::StockIn, chosen, RunPolicy::PerVoucher)
                               : unpostVouchers(w->session, w->dbs, VoucherKind::StockIn, chosen, RunPolicy::PerVoucher);
            for (const PostingResult& x : r.results)
                if (x.failed() || x.periodMoved()) return messageOf(x).toStdString();
            return std::nullopt;
        };
    });
    EXPECT_TRUE(failed.empty()) << failed.size() << " failed, the first: " << failed.front();
    // The last round un-posted every voucher, each once.
    for (qint64 id : ids) EXPECT_FALSE(test::isPosted(set(), VoucherKind::StockIn, id)) << id;
    expectBookMatchesPostedVouchers();
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingBatchesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace posting_batches_test
