// Un-posting and reversal of one voucher, on both engines: a reversed voucher
// is not un-posted (its reversal took its effect out already), while its
// red-ink counter-voucher is un-posted in its own month like any other; and a
// cancel racing a reversal of the same voucher from another workstation ends
// with the voucher either un-posted or reversed, never both.

#include "ledger/posting.h"
#include "reversal_fixture.h"

#include <barrier>
#include <iostream>
#include <thread>

using namespace vurn;
using namespace vurn::ledger;

namespace cancel_reversal_test {

using test::u;

class CancelReversalTest : public test::ReversalTest {
protected:
    // Posted stock-in vouchers of 2026-1, one of A each worth 5.00.
    std::vector<qint64> postedVouchers(int count) {
        const ReversalKind& k = test::reversalKind(VoucherKind::StockIn);
        std::vector<qint64> ids;
        for (int i = 1; i <= count; ++i) {
            const QByteArray number = QStringLiteral("C12202601%1").arg(i, 3, 10, QChar(u'0')).toUtf8();
            ids.push_back(addSource(k, {number.constData()}, {{"A", "1", "5", "5"}}));
        }
        const RunResult posted = postVouchers(inst->session, inst->dbs, k.kind, ids, RunPolicy::PerVoucher);
        for (const PostingResult& r : posted.results) EXPECT_TRUE(r.done()) << messageOf(r).toStdString();
        return ids;
    }

    bool isPosted(qint64 id) {
        return set().scalar(QStringLiteral("SELECT XZ FROM RKDT WHERE ID = ?"), {id}).toLongLong() != 0;
    }
};

TEST_P(CancelReversalTest, AReversedVoucherIsNotUnpostedButItsCounterVoucherIs) {
    openStock({u("A")});
    const qint64 source = postedVouchers(1).front();
    const ReversalRun run = reverse(test::reversalKind(VoucherKind::StockIn), {source});
    ASSERT_TRUE(run.results.at(0).done()) << messageOf(run.results.at(0)).toStdString();
    const qint64 counter =
        set().scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {run.results[0].counterNumber}).toLongLong();

    StockEngine engine(set(), NegativeStock::Forbidden, Period{2026, 3});
    // Without a period to keep to, the reversed mark refuses it, with the kind's not-posted text.
    const PostingResult anyPeriod = engine.unpost(VoucherKind::StockIn, source, std::nullopt);
    EXPECT_EQ(anyPeriod.outcome, PostingOutcome::Reversed);
    EXPECT_EQ(messageOf(anyPeriod), u("对不起，编号为 [C12202601001] 的入库凭单没有下账，不得取消下账！"));
    // In the current period it is a voucher of another month.
    EXPECT_EQ(engine.unpost(VoucherKind::StockIn, source, Period{2026, 3}).outcome, PostingOutcome::OtherPeriod);
    EXPECT_TRUE(isPosted(source));
    EXPECT_TRUE(isReversed(test::reversalKind(VoucherKind::StockIn), source));
    expectBookMatchesPostedVouchers();

    // The counter-voucher of this month is un-posted: its source's effect comes back.
    EXPECT_EQ(engine.unpost(VoucherKind::StockIn, counter, Period{2026, 3}).outcome, PostingOutcome::Unposted);
    EXPECT_FALSE(isPosted(counter));
    expectBookMatchesPostedVouchers();
}

// Two workstations on connections of their own: one un-posts the voucher at
// the engine's level, where no period keeps the two apart, the other
// reverses it, both at once; only the locked head's flags decide.
TEST_P(CancelReversalTest, ACancelRacingAReversalLeavesTheVoucherUnpostedOrReversedNeverBoth) {
    constexpr int kRaces = 300;
    openStock({u("A")});
    const std::vector<qint64> ids = postedVouchers(kRaces);
    std::vector<PostingOutcome> cancels(kRaces, PostingOutcome::Failed);
    std::vector<ReversalOutcome> reversals(kRaces, ReversalOutcome::Failed);
    std::vector<QString> failures(2);
    std::barrier sync(2);

    std::thread canceller([&] {
        std::optional<db::Connection> c;
        std::optional<StockEngine> engine;
        try {
            c.emplace(inst->openSet(QStringLiteral("12")));
            engine.emplace(*c, NegativeStock::Forbidden);
        } catch (const db::DbError& e) {
            failures[0] = e.message();
        }
        for (int i = 0; i < kRaces; ++i) {
            sync.arrive_and_wait();
            if (!engine) continue;
            const PostingResult r = engine->unpost(VoucherKind::StockIn, ids[size_t(i)], std::nullopt);
            cancels[size_t(i)] = r.outcome;
            if (r.failed()) failures[0] = r.error;
        }
    });
    std::thread reverser([&] {
        Session s = inst->session;
        db::Databases d;
        const QString opened = inst->openDatabases(s, d);
        if (!opened.isEmpty()) failures[1] = opened;
        for (int i = 0; i < kRaces; ++i) {
            sync.arrive_and_wait();
            if (!opened.isEmpty()) continue;
            const ReversalRun run = ReverseVouchersOfKind(s, d, VoucherKind::StockIn, {ids[size_t(i)]});
            reversals[size_t(i)] = run.results.at(0).outcome;
            if (run.failed()) failures[1] = run.results[0].error;
        }
    });
    canceller.join();
    reverser.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();

    int unposted = 0, reversed = 0;
    const ReversalKind& k = test::reversalKind(VoucherKind::StockIn);
    for (int i = 0; i < kRaces; ++i) {
        SCOPED_TRACE(i);
        const qint64 id = ids[size_t(i)];
        const bool cancelled = cancels[size_t(i)] == PostingOutcome::Unposted;
        const bool wasReversed = reversals[size_t(i)] == ReversalOutcome::Reversed;
        // One of the two did its work; the other was told what the first had done.
        EXPECT_NE(cancelled, wasReversed);
        EXPECT_EQ(cancels[size_t(i)], wasReversed ? PostingOutcome::Reversed : PostingOutcome::Unposted);
        EXPECT_EQ(reversals[size_t(i)], cancelled ? ReversalOutcome::NotPosted : ReversalOutcome::Reversed);
        // As stored: un-posted and not reversed, or posted and reversed.
        EXPECT_EQ(isPosted(id), isReversed(k, id));
        unposted += cancelled;
        reversed += wasReversed;
    }
    // One counter-voucher in 2026-3 for each reversal.
    EXPECT_EQ(currentPeriodHeads(k), reversed);
    expectBookMatchesPostedVouchers();
    std::cout << kRaces << " cancels racing reversals: " << unposted << " un-posted first, " << reversed
              << " reversed first" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Engines, CancelReversalTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace cancel_reversal_test
