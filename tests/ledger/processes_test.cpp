// Posting from several processes at once, and a process killed in the middle
// of a posting run: no voucher is posted twice, and the stock book always
// equals the effect of the posted vouchers.

#include "ledger_fixture.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <iostream>
#include <map>

using namespace vurn;
using namespace vurn::ledger;

namespace {

using Voucher = std::pair<VoucherKind, qint64>;

// Ten stock rows (five materials in two warehouses) that every voucher draws on.
const char* const kMaterials[] = {"M0", "M1", "M2", "M3", "M4"};

// Fixture with an account set whose ten stock rows are filled and posted before each test. The
// tests create vouchers here, hand them to helper processes through list files, and then compare
// the helpers' reports with what the set itself holds.
class ProcessesTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The fixed seed makes vouchers repeatable. Each test gets its own fixture, so the
        // sequence starts afresh whichever tests ran before.
        rng_.seed(20261213u);
        for (const char* w : {"1", "2"}) {
            std::vector<test::LineSpec> lines;
            // Far more than the tests can draw: a voucher has three lines of at most 5, so even
            // 1000 vouchers all hitting one row would take 15000 of the 100000. Whatever order two
            // processes post in, no row runs short.
            for (const char* m : kMaterials) lines.push_back({m, "100000", "10000000"});
            const qint64 id = test::addVoucher(set(), VoucherKind::OpeningBalance, QStringLiteral("Q") + w, w, lines);
            ASSERT_EQ(post(VoucherKind::OpeningBalance, {id}).results.at(0).outcome, PostingOutcome::Posted);
        }
    }

    // Stock-in, stock-out and transfers either way, of three lines each over the ten rows.
    std::vector<Voucher> makeVouchers(const QString& prefix, int count) {
        static const VoucherKind kinds[] = {VoucherKind::StockIn, VoucherKind::StockOut, VoucherKind::Transfer};
        std::vector<Voucher> list;
        for (int i = 0; i < count; ++i) {
            // The kinds take turns by index, so a batch of 500 holds 167 stock-ins, 167 stock-outs
            // and 166 transfers.
            const VoucherKind kind = kinds[i % 3];
            std::vector<QByteArray> texts;
            std::vector<test::LineSpec> lines;
            for (int l = 0; l < 3; ++l) {
                // The upper bound is exclusive, so this is 1 to 5. The second text runs from 1.00
                // to 299.09, for example 57 and 3 give "57.03".
                texts.push_back(QByteArray::number(rng_.bounded(1, 6)));
                texts.push_back(QByteArray::number(rng_.bounded(1, 300)) + ".0" + QByteArray::number(rng_.bounded(10)));
            }
            // A second loop, because constData() gives pointers into the arrays in texts. They are
            // all in place before the first pointer is taken, and texts outlives the addVoucher
            // call. Materials are drawn independently, so one voucher may name the same material
            // twice.
            for (int l = 0; l < 3; ++l)
                lines.push_back({kMaterials[rng_.bounded(5)], texts[2 * l].constData(), texts[2 * l + 1].constData()});
            const bool toSecond = rng_.bounded(2) == 0;
            const QString from = toSecond ? QStringLiteral("1") : QStringLiteral("2");
            const QString to = toSecond ? QStringLiteral("2") : QStringLiteral("1");
            list.emplace_back(kind, test::addVoucher(set(), kind, prefix + QString::number(i), from, lines, 2026, 12, to));
        }
        return list;
    }

    // A file listing the vouchers for a helper.
    QString listFile(const std::vector<Voucher>& list) {
        auto f = std::make_unique<QTemporaryFile>();
        EXPECT_TRUE(f->open());
        for (const auto& [kind, id] : list)
            f->write(postingRule(kind)->kindText.toUtf8() + ' ' + QByteArray::number(id) + '\n');
        // Without the flush the helper could read a file that is still partly in this process's
        // buffer.
        f->flush();
        const QString name = f->fileName();
        // QTemporaryFile deletes its file when destroyed, so the fixture keeps it alive while
        // helpers may still need it.
        files_.push_back(std::move(f));
        return name;
    }

    // The helper learns through its environment which installation, engine and database prefix
    // this test uses, so both work on the same data. A failed ASSERT leaves just this function;
    // the calling test goes on.
    void startHelper(QProcess& p, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VURNMAT_HOME"), inst->home());
        env.insert(QStringLiteral("VURN_POST_SERVER"), inst->server() ? QStringLiteral("1") : QStringLiteral("0"));
        env.insert(QStringLiteral("VURN_POST_PREFIX"), db::pgDatabaseName(QString()));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VURN_POSTING_HELPER), args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    QRandomGenerator rng_;
    std::vector<std::unique_ptr<QTemporaryFile>> files_;
};

// Workstations share an account set on the server only: an embedded file
// serves one user, and SQLite's write lock is not fair between two busy
// writers, so there a second writer may wait past the limit.
TEST_P(ProcessesTest, TwoWorkstationsPostingEachOthersVouchersPostEachOnce) {
    if (!inst->server()) GTEST_SKIP() << "several workstations need the server";
    constexpr int kEach = 500;
    const std::vector<Voucher> mine = makeVouchers(QStringLiteral("A"), kEach);
    const std::vector<Voucher> theirs = makeVouchers(QStringLiteral("B"), kEach);
    // Each process posts its own vouchers and, interleaved, the other's.
    std::vector<Voucher> listA, listB;
    // A gets A0, B0, A1, B1 and so on, B gets B0, A0, B1, A1. Both processes thus reach the same
    // pair at about the same time but in opposite order, which makes them compete for the same
    // vouchers all along the run.
    for (int i = 0; i < kEach; ++i) {
        listA.push_back(mine[i]);
        listA.push_back(theirs[i]);
        listB.push_back(theirs[i]);
        listB.push_back(mine[i]);
    }
    QProcess a, b;
    startHelper(a, {listFile(listA), QStringLiteral("post")});
    startHelper(b, {listFile(listB), QStringLiteral("post")});
    std::map<Voucher, int> postedBy;  // how many processes posted each voucher
    int already = 0, retries = 0;
    // Both helpers are already running, so waiting for them in turn does not serialize their work.
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("retry ")) ++retries;
            const QList<QByteArray> parts = line.split(' ');
            // A result line has four fields: "r", kind, id and outcome, the last as the enum's
            // number. Lines of another shape are passed over, among them the retry lines counted
            // above.
            if (parts.size() != 4 || parts[0] != "r") continue;
            const Voucher v{VoucherKind(parts[1].toInt()), parts[2].toLongLong()};
            const auto outcome = PostingOutcome(parts[3].toInt());
            if (outcome == PostingOutcome::Posted) ++postedBy[v];
            else if (outcome == PostingOutcome::AlreadyPosted) ++already;
            else ADD_FAILURE() << "voucher " << line.toStdString() << ": outcome " << int(outcome);
        }
    }
    EXPECT_EQ(postedBy.size(), std::size_t(2 * kEach));
    for (const auto& [v, times] : postedBy) EXPECT_EQ(times, 1) << "voucher " << int(v.first) << "/" << v.second;
    // Each process tries all 1000 vouchers, 2000 tries in total. With 1000 of them posting, the
    // other 1000 must have found the voucher posted already.
    EXPECT_EQ(already, 2 * kEach);
    // The helpers' reports alone prove little, so the posted marks are also read back from the set
    // through this process's own connection.
    for (const auto& list : {mine, theirs})
        for (const auto& [kind, id] : list) EXPECT_TRUE(test::isPosted(set(), kind, id));
    const auto differences = test::stockDifferences(set());
    EXPECT_EQ(differences.size(), 0u);
    std::cout << "[ postings ] " << postedBy.size() << " vouchers posted once by two processes, " << already
              << " second tries found them posted (" << retries << " tries again after waiting too long); "
              << differences.size() << " stock rows differ" << std::endl;
    expectBookMatchesPostedVouchers();
}

// Two workstations cancel overlapping selections of posted vouchers: each
// voucher is un-posted once, the other finds it un-posted.
TEST_P(ProcessesTest, TwoWorkstationsCancellingOverlappingSelectionsUnpostEachOnce) {
    if (!inst->server()) GTEST_SKIP() << "several workstations need the server";
    constexpr int kCount = 240;
    const std::vector<Voucher> vouchers = makeVouchers(QStringLiteral("U"), kCount);
    for (const auto& [kind, id] : vouchers) ASSERT_EQ(post(kind, {id}).results.at(0).outcome, PostingOutcome::Posted);
    // The first two thirds and the last two thirds, the second in reverse.
    const std::vector<Voucher> listA(vouchers.begin(), vouchers.begin() + 2 * kCount / 3);
    std::vector<Voucher> listB(vouchers.begin() + kCount / 3, vouchers.end());
    std::reverse(listB.begin(), listB.end());
    QProcess a, b;
    startHelper(a, {listFile(listA), QStringLiteral("unpost")});
    startHelper(b, {listFile(listB), QStringLiteral("unpost")});
    std::map<Voucher, int> unpostedBy;
    int notPosted = 0;
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 4 || parts[0] != "r") continue;
            const Voucher v{VoucherKind(parts[1].toInt()), parts[2].toLongLong()};
            const auto outcome = PostingOutcome(parts[3].toInt());
            if (outcome == PostingOutcome::Unposted) ++unpostedBy[v];
            else if (outcome == PostingOutcome::NotPosted) ++notPosted;
            else ADD_FAILURE() << "voucher " << line.toStdString() << ": outcome " << int(outcome);
        }
    }
    EXPECT_EQ(unpostedBy.size(), std::size_t(kCount));
    for (const auto& [v, times] : unpostedBy) EXPECT_EQ(times, 1) << "voucher " << int(v.first) << "/" << v.second;
    // The lists hold 160 entries each, 320 tries for 240 vouchers, so the 80 shared ones must be
    // found un-posted exactly once each.
    EXPECT_EQ(notPosted, kCount / 3);
    for (const auto& [kind, id] : vouchers) EXPECT_FALSE(test::isPosted(set(), kind, id));
    EXPECT_EQ(test::stockDifferences(set()).size(), 0u);
    expectBookMatchesPostedVouchers();
}

TEST_P(ProcessesTest, ProcessKilledDuringARunLeavesTheBookWhole) {
    constexpr int kKills = 12;
    const QString list = listFile(makeVouchers(QStringLiteral("K"), 120));
    // One whole round first, to spread the kills over its duration.
    qint64 round = 0;
    {
        QProcess p;
        startHelper(p, {list, QStringLiteral("cycle"), QStringLiteral("1")});
        ASSERT_TRUE(p.waitForFinished(300000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("done ")) round = line.mid(5).toLongLong();
        ASSERT_GT(round, 0);
    }
    int posted = 0;
    // Nothing is reset between kills, so each helper starts on whatever mixture of posted and
    // un-posted vouchers the last one left behind.
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess p;
        startHelper(p, {list, QStringLiteral("cycle")});
        QByteArray out;
        const QDeadlineTimer deadline(30000);
        // Output can arrive in pieces, so it is collected until the whole marker is there. Waiting
        // for it keeps the helper's start-up time out of the delay that follows.
        while (!out.contains("start\n") && p.state() == QProcess::Running && !deadline.hasExpired()) {
            p.waitForReadyRead(10000);
            out += p.readAllStandardOutput();
        }
        // Draws a delay from zero up to one and a half rounds, so kills may also fall in a second
        // round: a round of 2000000 us gives 0 to 3000000. The 300 s limit on the measured round
        // keeps the product within quint32.
        QThread::usleep(static_cast<unsigned long>(rng_.bounded(quint32(round * 3 / 2) + 1)));
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        // The process must be gone before the book is read, or the check could run beside it.
        p.waitForFinished(30000);
        for (const auto& d : test::stockDifferences(set()))
            ADD_FAILURE() << "kill " << kill << ": stock row " << d.row.material.toStdString() << "/"
                          << d.row.warehouse.toStdString() << " differs from the posted vouchers";
        // Summed over the kills and just printed, to show how far the runs had come; no particular
        // value is expected.
        posted += int(set().scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE XZ = 1")).toLongLong());
        // A damaged book would be reported again after each further kill, so the first failure
        // ends the loop.
        if (HasFailure()) break;
    }
    std::cout << "[ postings ] " << kKills << " kills over " << round << " us per round; 0 stock rows differ after each; "
              << posted << " stock-in vouchers found posted at the kills" << std::endl;
}

// Every test runs once per engine. The two workstation tests skip themselves without a server,
// while the kill test runs on each engine.
INSTANTIATE_TEST_SUITE_P(Engines, ProcessesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
