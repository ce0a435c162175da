// Posting and un-posting vouchers of every kind in one transaction each, on
// both engines: the two run policies, the zero rows a refusal leaves, the
// flag read from the database, failures rolled back, and the stock book
// always equal to the posted vouchers.

#include "ledger_fixture.h"

#include "common/line_arithmetic.h"
#include "db/stock_locks.h"
#include "support/server_sessions.h"

#include <atomic>
#include <barrier>
#include <optional>
#include <string>
#include <thread>

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::addVoucher;
using vurn::test::isPosted;
using vurn::test::stockRow;
using vurn::test::values;

namespace {

using vurn::test::u;

std::vector<PostingOutcome> outcomes(const RunResult& r) {
    std::vector<PostingOutcome> o;
    for (const auto& x : r.results) o.push_back(x.outcome);
    return o;
}

constexpr auto Posted = PostingOutcome::Posted;
constexpr auto Refused = PostingOutcome::NegativeStock;

// Opening stock of A and B in warehouse 1, and three stock-out vouchers of
// which the second needs more B than there is and names two new materials.
class ThreeVouchersTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "10", "100"}, {"B", "1", "10"}}, 2026, 11);
        ASSERT_EQ(outcomes(post(VoucherKind::OpeningBalance, {opening})), std::vector{Posted});
        before = test::stockBook(set());
        first = addVoucher(set(), VoucherKind::StockOut, "L1", "1", {{"A", "4", "40"}});
        second = addVoucher(set(), VoucherKind::StockOut, "L2", "1",
                            {{"A", "1", "10"}, {"A1", "0", "0"}, {"B", "1", "10"}, {"B", "1", "10"}, {"C1", "1", "1"}});
        third = addVoucher(set(), VoucherKind::StockOut, "L3", "1", {{"A", "3", "30"}});
    }
    qint64 opening = 0, first = 0, second = 0, third = 0;
    std::map<StockKey, StockValues> before;
};

TEST_P(ThreeVouchersTest, PostingManagerStopsAtTheRefusalAndKeepsTheZeroRowsReached) {
    std::vector<PostingResult> seen;
    const RunResult r = postVouchers(inst->session, inst->dbs, VoucherKind::StockOut, {first, second, third},
                                     RunPolicy::StopAtRefusal, [&](const PostingResult& x) { seen.push_back(x); });
    EXPECT_EQ(outcomes(r), (std::vector{Posted, Refused}));
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.failed());
    ASSERT_EQ(seen.size(), 2u);
    // The refusal says which row: the two lines of B add up beyond its stock.
    const PostingResult& refusal = r.results[1];
    EXPECT_EQ(refusal.number, "L2");
    EXPECT_EQ(refusal.refusedRow, (StockKey{"B", "1"}));
    EXPECT_EQ(refusal.refusedValues, values("-1", "-10"));
    EXPECT_EQ(messageOf(refusal), negativeStockText());
    EXPECT_TRUE(messageOf(r.results[0]).isEmpty());

    EXPECT_TRUE(isPosted(set(), VoucherKind::StockOut, first));
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockOut, second));
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockOut, third));
    EXPECT_EQ(stockRow(set(), "A", "1"), values("6", "60"));
    EXPECT_EQ(stockRow(set(), "B", "1"), values("1", "10"));
    // A new material of quantity 0 before the refused line keeps its zero row;
    // one after it was never reached.
    EXPECT_EQ(stockRow(set(), "A1", "1"), values("0", "0"));
    EXPECT_EQ(stockRow(set(), "C1", "1"), std::nullopt);
    expectBookMatchesPostedVouchers();
}

TEST_P(ThreeVouchersTest, ManagementListPostsTheFirstAndThirdAndUnpostingRestoresTheBook) {
    const RunResult r = post(VoucherKind::StockOut, {first, second, third}, RunPolicy::PerVoucher);
    EXPECT_EQ(outcomes(r), (std::vector{Posted, Refused, Posted}));
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(stockRow(set(), "A", "1"), values("3", "30"));
    EXPECT_EQ(stockRow(set(), "A1", "1"), values("0", "0"));
    expectBookMatchesPostedVouchers();

    // Posting the refused voucher again finds the zero row and is refused alike.
    EXPECT_EQ(outcomes(post(VoucherKind::StockOut, {second})), std::vector{Refused});
    // Un-posting gives back exactly what was taken; the zero row stays.
    EXPECT_EQ(outcomes(unpost(VoucherKind::StockOut, {third, first}, RunPolicy::PerVoucher)),
              (std::vector{PostingOutcome::Unposted, PostingOutcome::Unposted}));
    auto book = before;
    book[{"A1", "1"}] = {};
    EXPECT_EQ(test::stockBook(set()), book);
    expectBookMatchesPostedVouchers();
}

INSTANTIATE_TEST_SUITE_P(Engines, ThreeVouchersTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

class PostingTest : public test::LedgerTest {};

// One voucher of each kind posted in turn and then un-posted in reverse: the
// book follows the posted vouchers at every step and ends at zero.
TEST_P(PostingTest, EveryKindPostsAndUnpostsExactly) {
    struct Step {
        VoucherKind kind;
        qint64 id;
        std::vector<std::pair<const char*, const char*>> rows;  // rows to check after posting
        std::vector<StockValues> expected;
    };
    const qint64 opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "10", "100.0001"}}, 2026, 1);
    std::vector<Step> steps = {
        {VoucherKind::OpeningBalance, opening, {{"A", "1"}}, {values("10", "100.0001")}},
        {VoucherKind::StockIn, addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "2", "20"}, {"B", "5", "55.5"}}),
         {{"A", "1"}, {"B", "1"}}, {values("12", "120.0001"), values("5", "55.5")}},
        {VoucherKind::PurchaseReturn, addVoucher(set(), VoucherKind::PurchaseReturn, "T1", "1", {{"B", "1", "11.1"}}),
         {{"B", "1"}}, {values("4", "44.4")}},
        {VoucherKind::Stocktake, addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"B", "0.5", "5.0001"}}),
         {{"B", "1"}}, {values("4.5", "49.4001")}},
        {VoucherKind::Stocktake,
         addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"A", "1", "10"}}, 2026, 12, QString(), false),
         {{"A", "1"}}, {values("11", "110.0001")}},
        {VoucherKind::Transfer,
         addVoucher(set(), VoucherKind::Transfer, "K1", "1", {{"A", "3", "30"}, {"B", "1", "11"}}, 2026, 12, "2"),
         {{"A", "1"}, {"A", "2"}, {"B", "2"}}, {values("8", "80.0001"), values("3", "30"), values("1", "11")}},
        {VoucherKind::SpecAdjust,
         addVoucher(set(), VoucherKind::SpecAdjust, "G1", "2", {{"A", "2", "20", "C", "4", "20"}}),
         {{"A", "2"}, {"C", "2"}}, {values("1", "10"), values("4", "20")}},
        {VoucherKind::StockOut, addVoucher(set(), VoucherKind::StockOut, "L1", "2", {{"C", "4", "20"}}),
         {{"C", "2"}}, {values("0", "0")}},
        {VoucherKind::ReturnToStock, addVoucher(set(), VoucherKind::ReturnToStock, "R1", "2", {{"C", "1", "5"}}),
         {{"C", "2"}}, {values("1", "5")}},
        {VoucherKind::Scrap, addVoucher(set(), VoucherKind::Scrap, "P1", "2", {{"C", "1", "5"}}),
         {{"C", "2"}}, {values("0", "0")}},
    };
    for (const Step& s : steps) {
        const RunResult r = post(s.kind, {s.id});
        ASSERT_EQ(outcomes(r), std::vector{Posted}) << postingRule(s.kind)->headTable.toStdString() << " "
                                                    << messageOf(r.results.at(0)).toStdString();
        EXPECT_TRUE(isPosted(set(), s.kind, s.id));
        for (std::size_t i = 0; i < s.rows.size(); ++i)
            EXPECT_EQ(stockRow(set(), s.rows[i].first, s.rows[i].second), s.expected[i])
                << postingRule(s.kind)->headTable.toStdString() << " " << s.rows[i].first << "/" << s.rows[i].second;
        expectBookMatchesPostedVouchers();
    }
    // Un-posting in reverse order: the opening balance of another month too.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const RunResult r = unpost(it->kind, {it->id});
        ASSERT_EQ(outcomes(r), std::vector{PostingOutcome::Unposted})
            << postingRule(it->kind)->headTable.toStdString() << " " << messageOf(r.results.at(0)).toStdString();
        EXPECT_FALSE(isPosted(set(), it->kind, it->id));
        expectBookMatchesPostedVouchers();
    }
    for (const auto& [key, row] : test::stockBook(set())) EXPECT_EQ(row, StockValues{}) << key.material.toStdString();
}

// The flag and the period come from the stored head; each refusal writes nothing.
TEST_P(PostingTest, RefusalsReadTheStoredHead) {
    test::insertRow(set(), db::DatabaseKind::AccountSet, "CK", {{"BH", "1"}, {"MC", u("一号库")}});
    const qint64 in = addVoucher(set(), VoucherKind::StockIn, "C0001", "1", {{"A", "1", "1"}});
    const qint64 old = addVoucher(set(), VoucherKind::StockIn, "C0002", "1", {{"A", "1", "1"}}, 2026, 11);
    const qint64 row = addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"A", "1", "1"}});
    const qint64 opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "1", "1"}});

    // Two posts of one voucher: the second finds the stored flag.
    EXPECT_EQ(outcomes(post(VoucherKind::StockIn, {in, in})), (std::vector{Posted, PostingOutcome::AlreadyPosted}));
    const auto again = post(VoucherKind::StockIn, {in}).results.at(0);
    EXPECT_EQ(messageOf(again), u("对不起，编号为 [C0001] 的入库凭单已经下账，不得再次下账！"));
    EXPECT_EQ(stockRow(set(), "A", "1"), values("1", "1"));

    // Un-posting: the period test comes first, then the flag.
    const auto otherPeriod = unpost(VoucherKind::StockIn, {old}).results.at(0);
    EXPECT_EQ(otherPeriod.outcome, PostingOutcome::OtherPeriod);
    EXPECT_EQ(messageOf(otherPeriod),
              u("对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！"));
    const auto notPosted = unpost(VoucherKind::Stocktake, {row}).results.at(0);
    EXPECT_EQ(notPosted.outcome, PostingOutcome::NotPosted);
    EXPECT_EQ(messageOf(notPosted), u("对不起，仓库名称为 [一号库] 物资编码为 [A] 的盘点信息没有下账，不得取消下账！"));
    EXPECT_EQ(outcomes(post(VoucherKind::Stocktake, {row, row})), (std::vector{Posted, PostingOutcome::AlreadyPosted}));
    EXPECT_EQ(messageOf(post(VoucherKind::Stocktake, {row}).results.at(0)),
              u("对不起，仓库名称为 [一号库] 物资编码为 [A] 的盘点信息已经经过下账，不得再次下账！"));
    EXPECT_EQ(messageOf(unpost(VoucherKind::OpeningBalance, {opening}).results.at(0)),
              u("对不起，凭单没有下账，不得取消下账！"));
    EXPECT_EQ(messageOf(unpost(VoucherKind::Transfer, {addVoucher(set(), VoucherKind::Transfer, "K9", "1", {})})
                            .results.at(0)),
              u("对不起，编号为 [K9] 的调库凭单没有下账，不得取消下账！"));
    // A voucher deleted elsewhere.
    EXPECT_EQ(outcomes(post(VoucherKind::StockIn, {in + 1000})), std::vector{PostingOutcome::Missing});
    EXPECT_EQ(stockRow(set(), "A", "1"), values("2", "2"));
    expectBookMatchesPostedVouchers();
}

// A voucher without lines is marked posted; a NULL flag of the set allows negative stock.
TEST_P(PostingTest, EmptyVoucherAndNullRule) {
    const qint64 empty = addVoucher(set(), VoucherKind::Scrap, "P0", "1", {});
    EXPECT_EQ(outcomes(post(VoucherKind::Scrap, {empty})), std::vector{Posted});
    EXPECT_TRUE(test::stockBook(set()).empty());

    const qint64 out = addVoucher(set(), VoucherKind::StockOut, "L1", "1", {{"A", "2", "20"}});
    EXPECT_EQ(outcomes(post(VoucherKind::StockOut, {out})), std::vector{Refused});
    setNegativeStockFlag(std::nullopt);
    EXPECT_EQ(outcomes(post(VoucherKind::StockOut, {out})), std::vector{Posted});
    EXPECT_EQ(stockRow(set(), "A", "1"), values("-2", "-20"));
    setNegativeStockFlag(true);
    const qint64 more = addVoucher(set(), VoucherKind::StockOut, "L2", "1", {{"A", "1", "1"}});
    EXPECT_EQ(outcomes(post(VoucherKind::StockOut, {more})), std::vector{Posted});
    expectBookMatchesPostedVouchers();
}

// A failing statement rolls the whole voucher back (its zero rows too) and
// ends the run under either policy; the voucher posts once the fault is gone.
// Row A stands before, so the voucher changes a row as well as making one.
TEST_P(PostingTest, DatabaseErrorRollsTheVoucherBackAndStopsTheRun) {
    const qint64 opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "5", "50"}}, 2026, 11);
    ASSERT_EQ(outcomes(post(VoucherKind::OpeningBalance, {opening})), std::vector{Posted});
    const auto before = test::stockBook(set());
    const qint64 a = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "1", "10"}, {"B", "2", "20"}});
    const qint64 b = addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "1", "10"}});
    for (const QString& table : {QStringLiteral("KC"), QStringLiteral("RKDT")}) {
        test::refuse(set(), table, QStringLiteral("UPDATE"));
        const RunResult r = post(VoucherKind::StockIn, {a, b}, RunPolicy::PerVoucher);
        test::allow(set(), table);
        EXPECT_EQ(outcomes(r), std::vector{PostingOutcome::Failed}) << table.toStdString();
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(messageOf(r.results[0]), db::unforeseenFailureText()) << table.toStdString();
        EXPECT_EQ(test::stockBook(set()), before) << table.toStdString();
        EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, a));
    }
    EXPECT_EQ(outcomes(post(VoucherKind::StockIn, {a, b})), (std::vector{Posted, Posted}));
    EXPECT_EQ(stockRow(set(), "A", "1"), values("7", "70"));
    expectBookMatchesPostedVouchers();
}

// A stock row that the voucher would take past the money range refuses the
// voucher with the range's own text on either way of posting (on the server
// the try's sum overflows), leaving the book as it was.
TEST_P(PostingTest, AStockRowPastTheMoneyRangeRefusesTheVoucher) {
    const qint64 first = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "500000000000000", "1"}});
    ASSERT_EQ(outcomes(post(VoucherKind::StockIn, {first})), std::vector{Posted});
    const auto before = test::stockBook(set());
    const qint64 second = addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "500000000000000", "1"}});
    const RunResult r = post(VoucherKind::StockIn, {second});
    ASSERT_EQ(outcomes(r), std::vector{PostingOutcome::Failed});
    EXPECT_EQ(messageOf(r.results[0]), common::outOfRangeText());
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, second));
    EXPECT_EQ(test::stockBook(set()), before);
    expectBookMatchesPostedVouchers();
}

// The set's rule is read from its ZT row; a set without one fails the run.
TEST_P(PostingTest, SetWithoutItsRowFailsTheRun) {
    const qint64 a = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "1", "10"}});
    inst->session.CurSetCode = QStringLiteral("7");
    const RunResult r = post(VoucherKind::StockIn, {a, a});
    EXPECT_EQ(outcomes(r), std::vector{PostingOutcome::Failed});
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, a));
}

// A workstation that has to make a stock row another workstation is making
// waits for it holding none of the voucher's rows after it in the one sorted
// order: every workstation takes its rows in that order, so two never wait
// for each other in a cycle. (An embedded set has one writer at a time.)
TEST_P(PostingTest, AWorkstationWaitingToMakeAStockRowHoldsNoneOfTheRowsAfterIt) {
    if (!inst->server()) GTEST_SKIP() << "an embedded set has one writer at a time";
    const qint64 opening =
        addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "5", "50"}, {"C", "5", "50"}}, 2026, 11);
    ASSERT_EQ(outcomes(post(VoucherKind::OpeningBalance, {opening})), std::vector{Posted});
    const qint64 voucher =
        addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"C", "1", "10"}, {"B", "2", "20"}, {"A", "3", "30"}});

    // The other workstation is making row B.
    db::Connection other = inst->openSet();
    std::optional<db::Transaction> otherTx;
    otherTx.emplace(other);
    db::StockRowLocks otherLocks(other);
    EXPECT_TRUE(otherLocks.lock({{QStringLiteral("B"), QStringLiteral("1")}}).at({QStringLiteral("B"), QStringLiteral("1")}).created);

    // This workstation posts the voucher and comes to wait at row B.
    PostingResult posted;
    std::thread poster([&] {
        try {
            db::Connection c = inst->openSet();
            StockEngine engine(c, NegativeStock::Forbidden);
            posted = engine.post(VoucherKind::StockIn, voucher);
        } catch (const db::DbError& e) {
            posted.error = e.message();
        }
    });
    EXPECT_TRUE(test::untilWaitingForLocks(set(), 1));
    // Row C, after B, is free: the other workstation takes it without waiting.
    EXPECT_NO_THROW(other.exec(QStringLiteral("SELECT ID FROM KC WHERE WZBM = ? AND CKBH = ? FOR UPDATE NOWAIT"),
                               {QStringLiteral("C"), QStringLiteral("1")}));
    // It gives up: row B was never made there, and this workstation makes it.
    otherTx.reset();
    poster.join();
    EXPECT_EQ(posted.outcome, Posted) << posted.error.toStdString();
    EXPECT_EQ(stockRow(set(), "B", "1"), values("2", "20"));
    EXPECT_EQ(stockRow(set(), "A", "1"), values("8", "80"));
    expectBookMatchesPostedVouchers();
}

// On the server every kind posts and un-posts in its one-statement try, the
// stock book as the careful way writes it; a refusal, a negative stock and a
// line without a material take the careful way, which decides them.
TEST_P(PostingTest, EveryKindPostsInItsOneStatementTryOnTheServer) {
    if (!inst->server()) GTEST_SKIP() << "the embedded engine has no such try";
    setNegativeStockFlag(false);
    using K = VoucherKind;
    const std::vector<std::pair<K, qint64>> vouchers = {
        {K::OpeningBalance, addVoucher(set(), K::OpeningBalance, "Q1", "1", {{"A", "10", "100"}, {"B", "6", "66"}}, 2026, 11)},
        {K::StockIn, addVoucher(set(), K::StockIn, "C1", "1", {{"A", "5", "55"}, {"C", "2", "20"}, {"A", "1", "10"}})},
        {K::PurchaseReturn, addVoucher(set(), K::PurchaseReturn, "T1", "1", {{"A", "1", "11"}})},
        {K::Transfer, addVoucher(set(), K::Transfer, "K1", "1", {{"A", "3", "30"}, {"C", "2", "20"}}, 2026, 12, "2")},
        {K::SpecAdjust, addVoucher(set(), K::SpecAdjust, "G1", "1", {{"B", "5", "55", "D", "4", "50"}})},
        {K::StockOut, addVoucher(set(), K::StockOut, "L1", "2", {{"A", "2", "20"}})},
        {K::ReturnToStock, addVoucher(set(), K::ReturnToStock, "F1", "2", {{"A", "0.5", "5"}})},
        {K::Scrap, addVoucher(set(), K::Scrap, "P1", "1", {{"D", "1", "12.5"}})},
        {K::Stocktake, addVoucher(set(), K::Stocktake, "", "1", {{"B", "0.25", "2.75"}}, 2026, 12, {}, true)},
        {K::Stocktake, addVoucher(set(), K::Stocktake, "", "2", {{"A", "0.5", "5"}}, 2026, 12, {}, false)},
    };
    StockEngine engine(set(), NegativeStock::Forbidden);
    for (const auto& [kind, id] : vouchers) EXPECT_EQ(engine.post(kind, id).outcome, Posted) << int(kind);
    EXPECT_EQ(engine.optimisticCommits(), int(vouchers.size()));
    expectBookMatchesPostedVouchers();
    EXPECT_EQ(stockRow(set(), "A", "1"), values("12", "124"));

    // Refused by its flag, by negative stock, and a line without a material:
    // each decided the careful way, nothing committed by the try.
    const qint64 tooMuch = addVoucher(set(), K::StockOut, "L2", "1", {{"B", "1", "10"}, {"A", "100", "1000"}});
    const qint64 noMaterial = addVoucher(set(), K::StockIn, "C2", "1", {{"E", "1", "10"}});
    set().exec(QStringLiteral("UPDATE RKDM SET WZBM = NULL WHERE BH = 'C2'"));
    EXPECT_EQ(engine.post(K::StockIn, vouchers[1].second).outcome, PostingOutcome::AlreadyPosted);
    EXPECT_EQ(engine.post(K::StockOut, tooMuch).outcome, PostingOutcome::NegativeStock);
    engine.post(K::StockIn, noMaterial);
    EXPECT_EQ(engine.optimisticCommits(), int(vouchers.size()));
    expectBookMatchesPostedVouchers();

    // Un-posting in reverse order takes every row back to zero.
    const int posted = engine.optimisticCommits();
    for (auto it = vouchers.rbegin(); it != vouchers.rend(); ++it)
        EXPECT_EQ(engine.unpost(it->first, it->second, std::nullopt).outcome, PostingOutcome::Unposted) << int(it->first);
    EXPECT_EQ(engine.optimisticCommits(), posted + int(vouchers.size()));
    expectBookMatchesPostedVouchers();
    EXPECT_EQ(stockRow(set(), "A", "1"), values("0", "0"));
}

// The try reads the stored year as the careful way does: a set without one
// takes the workstation's, and the try posts; a year that reads otherwise
// than the workstation's (a blank one reads 0) is left to the careful way,
// which refuses it.
TEST_P(PostingTest, TheTryReadsTheStoredYearAsTheCarefulWayDoes) {
    if (!inst->server()) GTEST_SKIP() << "the embedded engine has no such try";
    struct Case {
        const char* name;
        std::optional<QString> year;  // none: the set has no year
        PostingOutcome outcome;
        int tried;
    };
    const Case cases[] = {{"no year", std::nullopt, Posted, 1},
                          {"the year padded", u(" 2026 "), Posted, 1},
                          {"a blank year", u(""), PostingOutcome::PeriodMoved, 0},
                          {"another year", u("2027"), PostingOutcome::PeriodMoved, 0},
                          {"a year in words", u("x2026"), PostingOutcome::PeriodMoved, 0}};
    set().exec(QStringLiteral("DELETE FROM ZY"));
    set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES ('12')"));
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set().exec(QStringLiteral("DELETE FROM ZN"));
        if (c.year) set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES (?)"), {*c.year});
        const qint64 id = addVoucher(set(), VoucherKind::StockIn, QStringLiteral("Y%1").arg(++serial), "1", {{"A", "1", "10"}});
        StockEngine engine(set(), NegativeStock::Forbidden, Period{2026, 12});
        EXPECT_EQ(engine.post(VoucherKind::StockIn, id).outcome, c.outcome);
        EXPECT_EQ(engine.optimisticCommits(), c.tried);
        EXPECT_EQ(isPosted(set(), VoucherKind::StockIn, id), c.outcome == Posted);
    }
    expectBookMatchesPostedVouchers();
}

// A workstation posting in its one-statement try and another taking the same
// rows the careful way at the same moment, round after round, each round one
// row that stands before the two they both make: they never wait for each
// other in a cycle (the server would end one of them), and neither loses the
// other's change.
TEST_P(PostingTest, APostingAndACarefulTakingOfTheSameNewRowsNeverDeadlock) {
    if (!inst->server()) GTEST_SKIP() << "an embedded set has one writer at a time";
    constexpr int kRounds = 40;
    std::vector<std::vector<std::string>> materials;
    std::vector<qint64> vouchers;
    for (int r = 0; r < kRounds; ++r) {
        const std::string m = "M" + std::to_string(r);
        const auto& k = materials.emplace_back(std::vector<std::string>{m + "A", m + "B", m + "C"});
        vouchers.push_back(addVoucher(set(), VoucherKind::StockIn, QStringLiteral("C%1").arg(r), "1",
                                      {{k[2].c_str(), "3", "30"}, {k[0].c_str(), "1", "10"}, {k[1].c_str(), "2", "20"}}));
        set().exec(QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES (?, '1', 0, 0)"), {QString::fromStdString(k[0])});
    }
    auto keysOf = [&](int r) {
        std::vector<db::StockKey> keys;
        // The careful way sorts them itself.
        for (auto it = materials[size_t(r)].rbegin(); it != materials[size_t(r)].rend(); ++it)
            keys.push_back({QString::fromStdString(*it), QStringLiteral("1")});
        return keys;
    };
    std::barrier together(2);
    std::atomic<int> failures{0};
    // Each round's failure is counted and the rounds go on, so neither
    // workstation is left waiting for the other at the next round.
    auto fail = [&](int r, const QString& why) {
        ++failures;
        ADD_FAILURE() << "round " << r << ": " << why.toStdString();
    };
    std::thread poster([&] {
        db::Connection c = inst->openSet();
        StockEngine engine(c, NegativeStock::Forbidden);
        for (int r = 0; r < kRounds; ++r) {
            together.arrive_and_wait();
            const PostingResult p = engine.post(VoucherKind::StockIn, vouchers[size_t(r)]);
            if (p.outcome != Posted) fail(r, p.error);
        }
    });
    std::thread taker([&] {
        db::Connection c = inst->openSet();
        db::StockRowLocks locks(c);
        db::Statement add(c, QStringLiteral("UPDATE KC SET KSL = KSL + ? WHERE ID = ?"));
        for (int r = 0; r < kRounds; ++r) {
            together.arrive_and_wait();
            try {
                db::Transaction tx(c);
                for (const auto& [key, row] : locks.lock(keysOf(r))) add.exec({Money::fromInt(1), row.id});
                tx.commit();
            } catch (const db::DbError& e) {
                fail(r, e.message());
            }
        }
    });
    poster.join();
    taker.join();
    EXPECT_EQ(failures.load(), 0);
    for (int r = 0; r < kRounds; ++r) {
        const auto& k = materials[size_t(r)];
        EXPECT_EQ(stockRow(set(), k[0].c_str(), "1"), values("2", "10")) << r;
        EXPECT_EQ(stockRow(set(), k[1].c_str(), "1"), values("3", "20")) << r;
        EXPECT_EQ(stockRow(set(), k[2].c_str(), "1"), values("4", "30")) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
