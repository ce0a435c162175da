// Starting an account set and closing its months, on both engines.

#include "accountsets/month_end.h"
#include "accountsets/start_set.h"
#include "platform/status_bar.h"
#include "sets.h"

using namespace vurn;
using namespace vurn::accountsets;

namespace {

// Each test begins inside a new set that has been entered but not started, so a test that needs a
// period calls start() first.
class PeriodTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        inst->enter(createSet(*inst, "总账"));
    }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    // Reads one value as text, so numbers are compared as strings such as "2026". A NULL reads as
    // an empty string too.
    QString text(const char* sql) { return set().scalar(QString::fromLatin1(sql)).toString(); }
    qint64 count(const char* table) {
        // A table name cannot be a bound value, so it is joined into the statement.
        return set().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
    }
    void start(int year, int month) {
        const auto r = StartAccountSet(inst->session, inst->dbs, year, month);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(r.outcome, StartOutcome::Started) << r.message.toStdString();
    }
    // One voucher head of an earlier period with its posted flag.
    void addVoucher(const char* table, const char* flagColumn, int posted, const QString& number) {
        // Stocktake rows carry no number; the other heads do.
        const bool pyk = QLatin1String(table) == QLatin1String("PYK");
        // Year 2025 and month 11 lie before every period the tests start in. For PYK with SHBIT
        // the text becomes INSERT INTO PYK(WZBM, ZN, ZY, SHBIT) VALUES(?, 2025, 11, ?), so the
        // number lands in WZBM there.
        const QString sql = QStringLiteral("INSERT INTO %1(%2, ZN, ZY, %3) VALUES(?, 2025, 11, ?)")
                                .arg(QLatin1String(table), pyk ? QStringLiteral("WZBM") : QStringLiteral("BH"),
                                     QLatin1String(flagColumn));
        set().exec(sql, {number, posted});
    }
};

TEST_P(PeriodTest, StartWritesTheFirstPeriodOnce) {
    EXPECT_EQ(StartPeriodLabel(2026, 3), "2026年3月");
    // Months are written without a leading zero, and the line breaks are bare carriage returns.
    EXPECT_EQ(StartQuestionText(2026, 3),
              "当前账套的启用时间为 2026-3 ，该时间前的业务就认为是“期初余额”。\r\r您确认要启用当前账套吗？");

    const auto r = StartAccountSet(inst->session, inst->dbs, 2026, 1);
    ASSERT_EQ(r.outcome, StartOutcome::Started);
    EXPECT_EQ(r.message, "系统已经将账套年月设置成 2026-1");
    EXPECT_EQ(text("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(text("SELECT Y FROM ZY"), "1");
    EXPECT_EQ(text("SELECT KZN FROM KZTZY"), "2026");
    EXPECT_EQ(text("SELECT KZY FROM KZTZY"), "1");
    EXPECT_EQ(count("GSZL"), 1);
    EXPECT_EQ(text("SELECT MC FROM GSZL"), "");
    // The session must follow the database at once: the current and the start period are equal
    // until the first month-end.
    EXPECT_EQ(inst->session.CurYear, "2026");
    EXPECT_EQ(inst->session.CurMonth, "1");
    EXPECT_EQ(inst->session.StartYear, "2026");
    EXPECT_EQ(inst->session.StartMonth, "1");
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, PeriodPanel), "2026-1");

    // A second start (another workstation, a stale menu) changes nothing.
    const auto again = StartAccountSet(inst->session, inst->dbs, 2027, 12);
    // The second call asks for another year and month, so an overwrite would show in the values
    // and an extra insert in the row counts.
    EXPECT_EQ(again.outcome, StartOutcome::AlreadyStarted);
    EXPECT_EQ(again.message, QString::fromUtf8(kAlreadyStartedText));
    for (const char* t : {"ZN", "ZY", "KZTZY", "GSZL"}) EXPECT_EQ(count(t), 1) << t;
    EXPECT_EQ(text("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(inst->session.CurYear, "2026");
}

// The four rows go in together or not at all.
TEST_P(PeriodTest, StartThatFailsWritesNothing) {
    set().exec("DROP TABLE GSZL");
    // With GSZL gone one of the four inserts must fail, and the other three tables show whether
    // the rest was rolled back.
    const auto r = StartAccountSet(inst->session, inst->dbs, 2026, 4);
    EXPECT_EQ(r.outcome, StartOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kStartFailedText) + "\r原因：")) << r.message.toStdString();
    for (const char* t : {"ZN", "ZY", "KZTZY"}) EXPECT_EQ(count(t), 0) << t;
    // The session may take the new period only once the rows are stored; after a failure it still
    // reads as not started.
    EXPECT_TRUE(inst->session.CurYear.isEmpty());
    EXPECT_TRUE(inst->session.StartMonth.isEmpty());
}

TEST_P(PeriodTest, MonthEndMovesToTheNextMonth) {
    start(2026, 1);
    std::vector<int> steps;
    // The callback is told the number of checks done and the total. Collecting the numbers proves
    // that it runs once per check, in rising order, from 1 to 9.
    const auto r = CloseMonth(inst->session, inst->dbs, [&](int done, int total) {
        EXPECT_EQ(total, kMonthEndChecks);
        steps.push_back(done);
    });
    ASSERT_EQ(r.outcome, MonthEndOutcome::Closed) << r.message.toStdString();
    EXPECT_EQ(r.message, "月结完成！现在账套年月为 [ 2026 年 2 月 ]。");
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(text("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(text("SELECT Y FROM ZY"), "2");
    EXPECT_EQ(inst->session.periodText(), "2026-2");
    // The start period stays for good.
    EXPECT_EQ(text("SELECT KZY FROM KZTZY"), "1");
}

// The server keeps its own planner statistics: month-end there analyses
// nothing, so the user never waits for it. SQLite's are brought up to date.
TEST_P(PeriodTest, MonthEndLeavesTheServersStatisticsToTheServer) {
    start(2026, 1);
    // Twenty rows spread over four numbers, C0 to C3, five each. SQLite's ANALYZE records nothing
    // for an empty table, so it needs some data.
    for (int i = 0; i < 20; ++i)
        set().exec(QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, JE) VALUES(?, ?, 1, 1)"),
                   {QStringLiteral("C%1").arg(i % 4), QStringLiteral("M%1").arg(i)});
    if (inst->server()) {
        auto analyses = [&] {
            // analyze_count holds only ANALYZE commands; the server's own background runs are
            // counted in another column and cannot disturb the comparison. SUM over no rows is
            // NULL, hence the COALESCE.
            return set().scalar(QStringLiteral("SELECT COALESCE(SUM(analyze_count), 0) FROM pg_stat_user_tables")).toLongLong();
        };
        const qint64 before = analyses();
        ASSERT_EQ(CloseMonth(inst->session, inst->dbs).outcome, MonthEndOutcome::Closed);
        EXPECT_EQ(analyses(), before);
        // The count does see an analysis where there is one.
        db::refreshAccountSetStatistics(set());
        // Without this counter-check the equality above would also pass if the counter never
        // moved.
        EXPECT_GT(analyses(), before);
    } else {
        set().exec(QStringLiteral("DELETE FROM sqlite_stat1"));
        // The statistics were emptied just before, so any rows found afterwards were written by
        // the month-end.
        ASSERT_EQ(CloseMonth(inst->session, inst->dbs).outcome, MonthEndOutcome::Closed);
        EXPECT_GT(count("sqlite_stat1"), 0);
    }
}

// Year and month move together or not at all.
TEST_P(PeriodTest, MonthEndThatFailsMovesNothing) {
    // Closing December has to change both year and month. With the update of ZY refused, a year of
    // 2027 left in ZN would betray a half-done move.
    start(2026, 12);
    test::refuse(set(), "ZY", "UPDATE");
    const auto r = CloseMonth(inst->session, inst->dbs);
    EXPECT_EQ(r.outcome, MonthEndOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kMonthEndFailedText) + "\r原因：")) << r.message.toStdString();
    // The trigger's own text must reach the user through the reason part of the message.
    EXPECT_TRUE(r.message.contains("ZY refused")) << r.message.toStdString();
    EXPECT_EQ(text("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(inst->session.periodText(), "2026-12");
}

TEST_P(PeriodTest, DecemberClosesIntoJanuaryOfTheNextYear) {
    // Starting in November reaches December through a month-end, so the year's turn is tested on a
    // period that closing itself wrote.
    start(2026, 11);
    ASSERT_EQ(CloseMonth(inst->session, inst->dbs).outcome, MonthEndOutcome::Closed);
    EXPECT_EQ(inst->session.periodText(), "2026-12");
    const auto r = CloseMonth(inst->session, inst->dbs);
    ASSERT_EQ(r.outcome, MonthEndOutcome::Closed);
    EXPECT_EQ(r.message, "月结完成！现在账套年月为 [ 2027 年 1 月 ]。");
    EXPECT_EQ(text("SELECT N FROM ZN"), "2027");
    EXPECT_EQ(text("SELECT Y FROM ZY"), "1");
    EXPECT_EQ(inst->session.CurYear, "2027");
    EXPECT_EQ(inst->session.CurMonth, "1");
}

TEST_P(PeriodTest, SetNotStartedHasNoMonthToClose) {
    const auto r = CloseMonth(inst->session, inst->dbs);
    // A set without a period gets an outcome of its own, not Failed, and no period row is created
    // on the way.
    EXPECT_EQ(r.outcome, MonthEndOutcome::NotStarted);
    EXPECT_EQ(r.message, QString::fromUtf8(kNotStartedText));
    EXPECT_EQ(count("ZN"), 0);
}

// Each kind in turn: an unposted voucher of an earlier month blocks with its
// kind's reason and changes nothing; once posted, the next check is reached.
TEST_P(PeriodTest, UnpostedVoucherOfAnyMonthBlocksWithItsKindsReason) {
    start(2026, 1);
    struct Kind {
        const char* table;
        const char* flag;
        UnpostedKind kind;
        const char* reason;
    };
    // PYK keeps its posted flag in SHBIT, the other eight in XZ.
    const Kind kinds[] = {
        {"QCYET", "XZ", UnpostedKind::OpeningBalance, "对不起，期初余额单据存在未下账凭单，请下账！"},
        {"RKDT", "XZ", UnpostedKind::StockIn, "对不起，入库单据存在未下账凭单，请下账！"},
        {"THDT", "XZ", UnpostedKind::PurchaseReturn, "对不起，入库退货单据存在未下账凭单，请下账！"},
        {"PYK", "SHBIT", UnpostedKind::Stocktake, "对不起，库存盘点单据存在未下账凭单，请下账！"},
        {"CKDT", "XZ", UnpostedKind::Transfer, "对不起，调库单据存在未下账凭单，请下账！"},
        {"GTDT", "XZ", UnpostedKind::SpecAdjustment, "对不起，规格调整单据存在未下账凭单，请下账！"},
        {"LLDT", "XZ", UnpostedKind::StockOut, "对不起，领料单据存在未下账凭单，请下账！"},
        {"TKDT", "XZ", UnpostedKind::ReturnToStock, "对不起，领料退库单据存在未下账凭单，请下账！"},
        {"PFDT", "XZ", UnpostedKind::Scrap, "对不起，物资报废单据存在未下账凭单，请下账！"},
    };
    // An unaudited arrival plays no part.
    set().exec("INSERT INTO DHDT(BH, SHBIT) VALUES(?, 0)", {"D1202511001"});
    // Every pass ends by setting the flag on all rows of its table, so just one kind has an
    // unposted voucher at a time and blockedBy can name no other.
    for (const auto& k : kinds) {
        // A posted voucher beside the unposted one does not hide it.
        addVoucher(k.table, k.flag, 1, QStringLiteral("P-%1").arg(QLatin1String(k.table)));
        addVoucher(k.table, k.flag, 0, QStringLiteral("U-%1").arg(QLatin1String(k.table)));
        const auto r = CloseMonth(inst->session, inst->dbs);
        EXPECT_EQ(r.outcome, MonthEndOutcome::Blocked) << k.table;
        EXPECT_EQ(r.blockedBy, k.kind) << k.table;
        EXPECT_EQ(r.message, QString::fromUtf8(k.reason) + "\r\r月结暂停！") << k.table;
        // The blocked close must leave the stored month and the session alike at 2026-1.
        EXPECT_EQ(text("SELECT Y FROM ZY"), "1") << k.table;
        EXPECT_EQ(inst->session.periodText(), "2026-1") << k.table;
        set().exec(QStringLiteral("UPDATE %1 SET %2=1").arg(QLatin1String(k.table), QLatin1String(k.flag)));
    }
    // The unaudited DHDT row is still there, so this success also shows that arrivals do not
    // block.
    EXPECT_EQ(CloseMonth(inst->session, inst->dbs).outcome, MonthEndOutcome::Closed);
    EXPECT_EQ(inst->session.periodText(), "2026-2");
}

TEST_P(PeriodTest, FirstFailingCheckDecidesAndNullFlagCountsAsUnposted) {
    start(2026, 5);
    // The stock-out voucher is inserted first, yet the opening balance is reported: the order of
    // the checks decides, not the order of the rows.
    addVoucher("LLDT", "XZ", 0, "L1");
    addVoucher("QCYET", "XZ", 0, "Q1");
    auto r = CloseMonth(inst->session, inst->dbs);
    EXPECT_EQ(r.blockedBy, UnpostedKind::OpeningBalance);
    EXPECT_EQ(r.message, MonthEndBlockedText(UnpostedKind::OpeningBalance));

    set().exec("UPDATE QCYET SET XZ=1");
    set().exec("UPDATE LLDT SET XZ=1");
    set().exec("INSERT INTO CKDT(BH) VALUES(?)", {"K1"});  // flag never written
    // In SQL a NULL flag is neither equal nor unequal to 0, so a plain comparison would pass over
    // this row. It also has no year or month written, and still blocks.
    r = CloseMonth(inst->session, inst->dbs);
    EXPECT_EQ(r.blockedBy, UnpostedKind::Transfer);
    EXPECT_EQ(r.message, "对不起，调库单据存在未下账凭单，请下账！\r\r月结暂停！");
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
