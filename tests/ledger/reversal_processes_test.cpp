// Two workstations reversing at once, as two processes on the server: each
// takes its own serials without a gap or a repeat, and a voucher both try is
// reversed once, the other told it is reversed already.

#include "ledger/posting.h"
#include "reversal_fixture.h"

#include <QProcess>

#include <map>
#include <set>

using namespace vurn;
using namespace vurn::ledger;

namespace reversal_processes_test {

using vurn::test::reversalKind;

using vurn::test::u;

// One result line of a helper, taken apart again. The outcome starts as Failed, so an entry that
// was never filled in cannot pass for a reversal.
struct Seen {
    qint64 id = 0;
    ReversalOutcome outcome = ReversalOutcome::Failed;
    QString counter;
    QString message;
};

// The parent process sets up the vouchers and checks the books through its own connection. The
// reversals run in helper processes, whose results come back only as text on their standard
// output.
class ReversalProcessesTest : public test::ReversalTest {
protected:
    // Posted stock-in vouchers of 2026-1, one of A each worth 5.00.
    std::vector<qint64> addVouchers(int from, int count) {
        const ReversalKind& k = reversalKind(VoucherKind::StockIn);
        std::vector<qint64> ids;
        for (int i = from; i < from + count; ++i) {
            // Serials are padded to three digits, so 1 gives C12202601001 and 41 gives
            // C12202601041. The bytes need a named variable because SourceHead keeps only the
            // pointer. Callers pass ranges that do not overlap, which keeps the numbers distinct.
            const QByteArray number = QStringLiteral("C12202601%1").arg(i, 3, 10, QChar(u'0')).toUtf8();
            ids.push_back(addSource(k, {number.constData()}, {{"A", "1", "5", "5"}}));
            postSource(k.kind, ids.back());
        }
        return ids;
    }

    // Runs one helper per list at once and gathers what each reversed.
    std::vector<std::vector<Seen>> runTogether(const std::vector<std::vector<qint64>>& lists) {
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            QStringList ids;
            for (qint64 id : lists[i]) ids << QString::number(id);
            // QProcess can be neither copied nor moved, so the vector holds pointers to them.
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VURNMAT_HOME"), inst->home());
            // The helper sets this prefix before it opens its databases, so it must be the one
            // this process uses.
            env.insert(QStringLiteral("VURN_REVERSE_PREFIX"), db::pgDatabaseName(QString()));
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(VURN_REVERSAL_HELPER),
                     {QString::number(int(VoucherKind::StockIn)), u("操作员") + QString::number(i), ids.join(u',')});
            EXPECT_TRUE(p->waitForStarted(10000));
            helpers.push_back(std::move(p));
        }
        for (auto& p : helpers) {
            QByteArray out;
            // Output may arrive in pieces, so it is gathered until the whole line is there. A
            // helper that exits early also ends the loop, and the check below then shows its
            // stderr.
            while (!out.contains("ready\n") && p->state() == QProcess::Running) {
                p->waitForReadyRead(10000);
                out += p->readAllStandardOutput();
            }
            EXPECT_TRUE(out.contains("ready\n")) << p->readAllStandardError().toStdString();
        }
        // Both start their runs now.
        for (auto& p : helpers) p->write("go\n");
        std::vector<std::vector<Seen>> seen;
        for (auto& p : helpers) {
            EXPECT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            std::vector<Seen> mine;
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                // The space matters: "ready" also begins with an r, and it and "end" must not be
                // read as results.
                if (!line.startsWith("r ")) continue;
                const QStringList parts = QString::fromUtf8(line).split(u' ');
                if (parts.size() < 4) continue;
                // The message may itself contain spaces, as the refusal text does around the
                // bracketed number, so everything from the fifth part on is joined again. A "-"
                // stands for no counter number.
                mine.push_back({parts[1].toLongLong(), ReversalOutcome(parts[2].toInt()),
                                parts[3] == u("-") ? QString() : parts[3], parts.mid(4).join(u' ')});
            }
            seen.push_back(std::move(mine));
        }
        return seen;
    }

    // Only the length of the prefix is used: C12202603007 gives 007, which the caller reads as 7.
    QString serialOf(const QString& counter) { return counter.mid(QStringLiteral("C12202603").size()); }
};

TEST_P(ReversalProcessesTest, TwoWorkstationsTakeTheirOwnSerialsAndReverseAVoucherOnce) {
    if (!inst->server()) GTEST_SKIP() << "several workstations need the server";
    openStock({u("A")});
    const auto stockOfA = [&] {
        return test::stockRow(set(), u("A"), u("W1")).value().quantity.raw();
    };
    // Taken before any voucher is posted. The 40 vouchers add 40 and their reversals take 40 away,
    // so the stock must come back to exactly this.
    const qint64 opening = stockOfA();

    // Different vouchers at once: every one reversed, the serials 001 to
    // 040 each taken once, each workstation's in rising order.
    {
        constexpr int kEach = 20;
        const std::vector<qint64> mine = addVouchers(1, kEach);
        const std::vector<qint64> theirs = addVouchers(kEach + 1, kEach);
        const auto seen = runTogether({mine, theirs});
        std::set<int> serials;
        for (const auto& list : seen) {
            ASSERT_EQ(list.size(), std::size_t(kEach));
            // Starting from 0 also rejects a counter number whose serial does not parse, since
            // toInt then gives 0.
            int last = 0;
            for (const Seen& s : list) {
                ASSERT_EQ(s.outcome, ReversalOutcome::Reversed) << s.message.toStdString();
                const int serial = serialOf(s.counter).toInt();
                EXPECT_GT(serial, last);
                last = serial;
                EXPECT_TRUE(serials.insert(serial).second) << "serial " << serial << " taken twice";
            }
        }
        // Forty different serials with lowest 1 and highest 40 leave no room for a gap.
        EXPECT_EQ(serials.size(), std::size_t(2 * kEach));
        EXPECT_EQ(*serials.begin(), 1);
        EXPECT_EQ(*serials.rbegin(), 2 * kEach);
        EXPECT_EQ(stockOfA(), opening);
        expectBookMatchesPostedVouchers();
    }

    // One list tried by both, the second from its end: each voucher
    // reversed by one, the other told so in our text; stock moved once.
    {
        constexpr int kCount = 20;
        const std::vector<qint64> both = addVouchers(41, kCount);
        // Taken after posting, unlike the opening figure above, so here the reversals must lower
        // the stock by 20.
        const qint64 before = stockOfA();
        const auto seen = runTogether({both, std::vector<qint64>(both.rbegin(), both.rend())});
        // Counts reversals per voucher, so that a second one shows up as 2.
        std::map<qint64, int> reversedBy;
        int told = 0;
        for (const auto& list : seen) {
            ASSERT_EQ(list.size(), std::size_t(kCount));
            for (const Seen& s : list) {
                if (s.outcome == ReversalOutcome::Reversed) {
                    ++reversedBy[s.id];
                    continue;
                }
                ASSERT_EQ(s.outcome, ReversalOutcome::AlreadyReversed) << s.message.toStdString();
                // The refusal names the source voucher, so its number is looked up by the source's
                // ID.
                const QString number = set().scalar(QStringLiteral("SELECT BH FROM RKDT WHERE ID = ?"), {s.id}).toString();
                EXPECT_EQ(s.message, u("对不起，编号为 [") + number + u("] 的入库凭单已经冲账，不得再次冲账！"));
                ++told;
            }
        }
        EXPECT_EQ(reversedBy.size(), std::size_t(kCount));
        for (const auto& [id, times] : reversedBy) EXPECT_EQ(times, 1) << "voucher " << id;
        EXPECT_EQ(told, kCount);
        // Sources belong to month 1, so month 3 holds counter-vouchers only: 40 from the first
        // block and one for each of these 20.
        EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE ZN = 2026 AND ZY = 3")).toLongLong(),
                  40 + kCount);
        EXPECT_EQ(stockOfA(), before - Money::fromInt(kCount).raw());
        expectBookMatchesPostedVouchers();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalProcessesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace reversal_processes_test
