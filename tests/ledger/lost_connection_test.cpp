// A connection to the server lost as a voucher commits: where the COMMIT's
// answer came back the voucher is done and the run says so (the next
// voucher only meets the lost connection); where it did not, the run says
// the outcome is unknown, and a list read once connected again shows the
// voucher as the server has it. A connection that died while the program
// waited between two runs is found gone before the next run's first
// voucher leaves: that voucher, which the server never saw, only meets the
// lost connection, whichever way it is tried. The careful way, one statement at a time,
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
    ThroughProxy(test::Installation& inst, std::optional<CuttingProxy::Cut> cut)
        : inst_(inst),
          proxy_(db::serverParams(inst.session, db::AccountSetDatabaseName(inst.session.CurSetCode))),
          proxied_(proxy_.open()) {
        std::swap(inst_.dbs.AccountSetDatabase, proxied_);
        if (cut) proxy_.arm(*cut);
    }
    ~ThroughProxy() { std::swap(inst_.dbs.AccountSetDatabase, proxied_); }
    ThroughProxy(const ThroughProxy&) = delete;
    ThroughProxy& operator=(const ThroughProxy&) = delete;
    bool hasCut() const { return proxy_.hasCut(); }
    void arm(CuttingProxy::Cut cut) { proxy_.arm(cut); }
    const db::Connection& connection() const { return inst_.dbs.AccountSetDatabase; }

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

// How a connection dies while the program waits between two runs: the
// network between them goes, or the server ends the session; either way its
// end has reached the program, which has not read it yet.
struct Death {
    const char* name;
    void (*die)(ThroughProxy& through);
};

const Death kDeaths[] = {
    {"the network gone",
     [](ThroughProxy& through) {
         through.arm(CuttingProxy::Cut::AtOnce);
         ASSERT_TRUE(test::waitForServerEnd(through.connection()));
     }},
    {"the session ended by the server", [](ThroughProxy& through) { test::endSessionFromServer(through.connection()); }},
};

// The second run, whose first voucher met a connection that died before it:
// only the plain lost connection, and the run ends there.
template <class Run>
void expectOnlyLost(const Run& run) {
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_TRUE(run.results[0].failed());
    EXPECT_EQ(run.results[0].error, db::connectionLostText());
    EXPECT_TRUE(run.stopped);
}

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

// Posting and un-posting, each by its try, in a second run after the
// connection died: the first run's voucher stays as it committed, the
// second run's vouchers and the stock book as they were.
TEST_P(LostPostingTest, ARunAfterTheConnectionDiedSaysOnlyThatItIsLost) {
    struct Way {
        const char* name;
        Operation op;
    };
    const Way ways[] = {{"posting", Operation::Post}, {"un-posting", Operation::Unpost}};
    for (const Way& way : ways) {
        for (const Death& death : kDeaths) {
            SCOPED_TRACE(std::string(way.name) + ", " + death.name);
            set().exec(QStringLiteral("DELETE FROM RKDM"));
            set().exec(QStringLiteral("DELETE FROM RKDT"));
            set().exec(QStringLiteral("DELETE FROM KC"));
            std::vector<qint64> ids;
            for (const char* number : {"C1", "C2", "C3"})
                ids.push_back(addVoucher(set(), VoucherKind::StockIn, number, "1", {{"A", "2", "20"}, {"B", "1", "5"}}));
            const bool unposting = way.op == Operation::Unpost;
            if (unposting) {
                ASSERT_TRUE(post(VoucherKind::StockIn, ids).completed());
            }
            const auto run = [&](const std::vector<qint64>& some) {
                return unposting ? unpost(VoucherKind::StockIn, some) : post(VoucherKind::StockIn, some);
            };
            RunResult second;
            {
                ThroughProxy through(*inst, std::nullopt);
                const RunResult first = run({ids[0]});
                ASSERT_EQ(first.results.size(), 1u);
                ASSERT_TRUE(first.results[0].done()) << first.results[0].error.toStdString();
                death.die(through);
                second = run({ids[1], ids[2]});
            }
            expectOnlyLost(second);
            EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, ids[0]), !unposting);
            EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, ids[1]), unposting);
            EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, ids[2]), unposting);
            EXPECT_EQ(postingList(), unposting ? QStringList{"C1"} : (QStringList{"C2", "C3"}));
            expectBookMatchesPostedVouchers();
        }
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

// The careful way in a second run after the connection died.
TEST_P(LostReversalTest, ARunAfterTheConnectionDiedSaysOnlyThatItIsLost) {
    const ReversalKind& k = test::reversalKind(VoucherKind::StockOut);
    openStock({u("A")});
    const char* const numbers[][3] = {{"L1", "L2", "L3"}, {"L4", "L5", "L6"}};
    int counters = 0;
    for (std::size_t i = 0; i < std::size(kDeaths); ++i) {
        const Death& death = kDeaths[i];
        SCOPED_TRACE(death.name);
        std::vector<qint64> ids;
        for (const char* number : numbers[i]) {
            ids.push_back(addSource(k, {.number = number}, {{"A", "1", "10", "10"}}));
            postSource(k.kind, ids.back());
        }
        ReversalRun second;
        {
            ThroughProxy through(*inst, std::nullopt);
            const ReversalRun first = reverse(k, {ids[0]});
            ASSERT_EQ(first.results.size(), 1u);
            ASSERT_TRUE(first.results[0].done()) << first.results[0].error.toStdString();
            ++counters;
            death.die(through);
            second = reverse(k, {ids[1], ids[2]});
        }
        expectOnlyLost(second);
        EXPECT_TRUE(isReversed(k, ids[0]));
        EXPECT_FALSE(isReversed(k, ids[1]));
        EXPECT_FALSE(isReversed(k, ids[2]));
        EXPECT_EQ(currentPeriodHeads(k), counters);
        expectBookMatchesPostedVouchers();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LostReversalTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace lost_connection_test
