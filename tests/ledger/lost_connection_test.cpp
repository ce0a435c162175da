// A connection to the server lost as a voucher commits: where the COMMIT's
// answer came back the voucher is done and the run says so (the next
// voucher only meets the lost connection); where it did not, the run says
// the outcome is unknown, and a list read once connected again shows the
// voucher as the server has it. The careful way, one statement at a time,
// knows a connection lost before its COMMIT went for only that; the try
// sends the whole voucher and its COMMIT at once, so once it has sent them
// only an answer tells. A proxy between the program and the server cuts the
// connection at the COMMIT's answer, which the server sends once it has
// committed, or at the program's next request; the one-statement try
// (posting, un-posting) and the careful way (a reversal) each meet every
// cut. Server only: an embedded file has no connection to lose.

#include "cutting_proxy.h"
#include "ledger/FrmXZGL.h"
#include "ledger_fixture.h"
#include "reversal_fixture.h"
#include "support/scripted_dialogs.h"

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::addVoucher;
using vurn::test::CuttingProxy;
using vurn::test::isPosted;
using vurn::test::u;

namespace lost_connection_test {

// The session's account set reached through the proxy for a scope; the
// connection of the installation, never cut, comes back after it.
class ThroughProxy {
public:
    ThroughProxy(test::Installation& inst, CuttingProxy::Cut cut)
        : inst_(inst),
          proxy_(db::serverParams(inst.session, db::AccountSetDatabaseName(inst.session.CurSetCode))),
          proxied_(proxy_.open()) {
        std::swap(inst_.dbs.AccountSetDatabase, proxied_);
        proxy_.arm(cut);
    }
    ~ThroughProxy() { std::swap(inst_.dbs.AccountSetDatabase, proxied_); }
    ThroughProxy(const ThroughProxy&) = delete;
    ThroughProxy& operator=(const ThroughProxy&) = delete;
    bool hasCut() const { return proxy_.hasCut(); }

private:
    test::Installation& inst_;
    CuttingProxy proxy_;
    db::Connection proxied_;
};

// What the run can know of the first voucher.
enum class Known { Done, Unknown, NotCommitted };

struct Case {
    const char* name;
    CuttingProxy::Cut cut;
    Known tried;    // by the try
    Known careful;  // by the careful way
    bool committed() const { return cut != CuttingProxy::Cut::BeforeNextRequest; }
};

const Case kCases[] = {
    {"after the COMMIT's answer", CuttingProxy::Cut::AfterCommitAnswer, Known::Done, Known::Done},
    {"before the COMMIT's answer", CuttingProxy::Cut::BeforeCommitAnswer, Known::Unknown, Known::Unknown},
    {"before the voucher reached the server", CuttingProxy::Cut::BeforeNextRequest, Known::Unknown,
     Known::NotCommitted},
};

// What the run said of the first of two vouchers whose transaction lost the
// connection, and of the second: done, then the plain lost connection for
// a voucher the server never saw; or unknown, or the plain lost connection,
// and the run ends there.
template <class Run>
void expectRunSays(const Run& run, Known known) {
    if (known == Known::Done) {
        ASSERT_EQ(run.results.size(), 2u);
        EXPECT_TRUE(run.results[0].done()) << run.results[0].error.toStdString();
        EXPECT_TRUE(run.results[1].failed());
        EXPECT_EQ(run.results[1].error, db::connectionLostText());
    } else {
        ASSERT_EQ(run.results.size(), 1u);
        EXPECT_TRUE(run.results[0].failed());
        EXPECT_EQ(run.results[0].error, known == Known::Unknown ? outcomeUnknownText() : db::connectionLostText());
        EXPECT_TRUE(run.stopped);
    }
}

class LostPostingTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        if (!inst->server()) GTEST_SKIP() << "an embedded file has no connection to lose";
    }

    // The numbers the posting window lists for stock-in, read anew.
    QStringList postingList() {
        FrmXZGL w(inst->session, inst->dbs);
        w.ReloadPostingList(u("入库"));
        const platform::ListView& l = *w.frameOf(u("入库"))->left;
        QStringList numbers;
        for (int i = 1; i <= l.lineCount(); ++i) numbers << l.text(i, 0);
        return numbers;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(LostPostingTest, PostingWhoseConnectionIsLostSaysWhatTheServerAnswered) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        set().exec(QStringLiteral("DELETE FROM RKDM"));
        set().exec(QStringLiteral("DELETE FROM RKDT"));
        set().exec(QStringLiteral("DELETE FROM KC"));
        const qint64 first = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "2", "20"}, {"B", "1", "5"}});
        const qint64 second = addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "3", "30"}});
        RunResult run;
        {
            ThroughProxy through(*inst, c.cut);
            run = post(VoucherKind::StockIn, {first, second});
            EXPECT_TRUE(through.hasCut());
        }
        expectRunSays(run, c.tried);
        // The second never reached the server.
        EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, first), c.committed());
        EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, second));
        EXPECT_EQ(postingList(), c.committed() ? QStringList{"C2"} : (QStringList{"C1", "C2"}));
        expectBookMatchesPostedVouchers();
    }
}

TEST_P(LostPostingTest, UnpostingWhoseConnectionIsLostSaysWhatTheServerAnswered) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        set().exec(QStringLiteral("DELETE FROM RKDM"));
        set().exec(QStringLiteral("DELETE FROM RKDT"));
        set().exec(QStringLiteral("DELETE FROM KC"));
        const qint64 first = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "2", "20"}});
        const qint64 second = addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "3", "30"}});
        ASSERT_TRUE(post(VoucherKind::StockIn, {first, second}).completed());
        RunResult run;
        {
            ThroughProxy through(*inst, c.cut);
            run = unpost(VoucherKind::StockIn, {first, second});
            EXPECT_TRUE(through.hasCut());
        }
        expectRunSays(run, c.tried);
        EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, first), !c.committed());
        EXPECT_TRUE(isPosted(set(), VoucherKind::StockIn, second));
        EXPECT_EQ(postingList(), c.committed() ? QStringList{"C1"} : QStringList{});
        expectBookMatchesPostedVouchers();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LostPostingTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// A reversal writes its counter-voucher and commits the careful way.
class LostReversalTest : public test::ReversalTest {
protected:
    void SetUp() override {
        ReversalTest::SetUp();
        if (!inst->server()) GTEST_SKIP() << "an embedded file has no connection to lose";
    }
};

TEST_P(LostReversalTest, ReversalWhoseConnectionIsLostSaysWhatTheServerAnswered) {
    const ReversalKind& k = test::reversalKind(VoucherKind::StockOut);
    openStock({u("A")});
    int counters = 0;
    const char* const numbers[][2] = {{"L1", "L2"}, {"L3", "L4"}, {"L5", "L6"}};
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const qint64 first = addSource(k, {.number = numbers[i][0]}, {{"A", "2", "10", "20"}});
        const qint64 second = addSource(k, {.number = numbers[i][1]}, {{"A", "1", "10", "10"}});
        postSource(k.kind, first);
        postSource(k.kind, second);
        ReversalRun run;
        {
            ThroughProxy through(*inst, c.cut);
            run = reverse(k, {first, second});
            EXPECT_TRUE(through.hasCut());
        }
        expectRunSays(run, c.careful);
        EXPECT_EQ(isReversed(k, first), c.committed());
        EXPECT_FALSE(isReversed(k, second));
        // One counter-voucher for each reversal the server committed.
        if (c.committed()) ++counters;
        EXPECT_EQ(currentPeriodHeads(k), counters);
        expectBookMatchesPostedVouchers();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LostReversalTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace lost_connection_test
