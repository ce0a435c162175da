// What a reversal refuses and what a failure leaves, on both engines: the
// negative-stock rule on the voucher's cumulative effect, unposted and
// reversed vouchers passed over with their texts, a moved period, failures
// at every write rolled back whole, copied texts held to their columns, and
// numbers past 999.

#include "common/capitals.h"
#include "db/column_width.h"
#include "ledger/posting.h"
#include "reversal_fixture.h"

using namespace vurn;
using namespace vurn::ledger;

namespace reversal_refusals_test {

using vurn::test::reversalKind;
using vurn::test::SourceHead;
using vurn::test::SourceLine;

using vurn::test::u;

using Book = vurn::test::StockBook;

using vurn::test::stockBook;

std::vector<ReversalOutcome> outcomes(const ReversalRun& r) {
    std::vector<ReversalOutcome> o;
    for (const ReversalResult& x : r.results) o.push_back(x.outcome);
    return o;
}

// Every head and line row of the account set's voucher tables, as text, so a
// test sees that nothing at all was written.
QStringList voucherRows(const db::Connection& c) {
    QStringList rows;
    for (const ReversalKind& k : reversalKinds()) {
        const db::DocumentKindDef& d = db::documentKind(k.kind);
        for (const QString& table : {d.headTable, d.lineTable}) {
            db::Statement st(c, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
            st.exec();
            while (st.next()) {
                QStringList cells{table};
                for (int i = 0; i < st.columnCount(); ++i) cells << st.text(i);
                rows << cells.join(u'|');
            }
        }
    }
    rows.removeDuplicates();
    return rows;
}

constexpr auto Reversed = ReversalOutcome::Reversed;
constexpr auto Refused = ReversalOutcome::NegativeStock;

class ReversalRefusalsTest : public test::ReversalTest {};

// With negative stock forbidden, a reversal that would take a stock row
// below zero is refused on the voucher's net effect per row, writes
// nothing (not even the rows it would have made) and ends the run.
TEST_P(ReversalRefusalsTest, NegativeStockRefusesTheVoucherAndEndsTheRun) {
    struct Case {
        const char* name;
        const ReversalKind* kind;
        std::vector<qint64> ids;   // the selected vouchers
        std::vector<ReversalOutcome> expected;
        StockKey refusedRow;
    };
    std::vector<Case> cases;
    const ReversalKind& out = reversalKind(VoucherKind::StockOut);
    auto issue = [&](const char* number, const char* material, const char* warehouse, const char* qty, const char* amount) {
        const qint64 id = addSource(out, {.number = number, .month = 2, .fromWarehouse = warehouse},
                                    {{material, qty, "5", amount}});
        postSource(out.kind, id);
    };
    openStock({u("W2S-A"), u("BS-A"), u("BS-B"), u("TL-A"), u("TL-B"), u("3S-A"), u("3S-B")});

    // A transfer W1 -> W2 of 10 whose W2 has issued 5 of them since.
    {
        const ReversalKind& k = reversalKind(VoucherKind::Transfer);
        const qint64 id = addSource(k, {"K12202601001"}, {{"W2S-A", "10", "5", "50"}});
        postSource(k.kind, id);
        issue("L12202602001", "W2S-A", "W2", "5", "25");
        cases.push_back({"W2 short", &k, {id}, {Refused}, {u("W2S-A"), u("W2")}});
    }
    // An adjustment A 10 -> B 5 whose B has been issued down to 3.
    {
        const ReversalKind& k = reversalKind(VoucherKind::SpecAdjust);
        const qint64 id =
            addSource(k, {"G12202601001"}, {{"BS-A", "10", "5", "50", nullptr, "BS-B", "5", "10", "50"}});
        postSource(k.kind, id);
        issue("L12202602002", "BS-B", "W1", "102", "510");
        cases.push_back({"B short", &k, {id}, {Refused}, {u("BS-B"), u("W1")}});
    }
    // Two lines of one incoming material, 3 each, against 5 left: each
    // alone would pass, together they take 6.
    {
        const ReversalKind& k = reversalKind(VoucherKind::SpecAdjust);
        const qint64 id = addSource(k, {"G12202601002"},
                                    {{"TL-A", "5", "5", "25", nullptr, "TL-B", "3", "10", "30"},
                                     {"TL-A", "5", "5", "25", nullptr, "TL-B", "3", "10", "30"}});
        postSource(k.kind, id);
        issue("L12202602003", "TL-B", "W1", "101", "505");
        cases.push_back({"two lines of one incoming material", &k, {id}, {Refused}, {u("TL-B"), u("W1")}});
    }
    // Three selected, the second short: the first is reversed, the third
    // never tried.
    {
        const ReversalKind& k = reversalKind(VoucherKind::StockIn);
        const qint64 first = addSource(k, {"C12202601001"}, {{"3S-A", "10", "5", "50"}});
        const qint64 second = addSource(k, {"C12202601002"}, {{"3S-B", "10", "5", "50"}});
        const qint64 third = addSource(k, {"C12202601003"}, {{"3S-A", "5", "5", "25"}});
        for (qint64 id : {first, second, third}) postSource(k.kind, id);
        issue("L12202602004", "3S-B", "W1", "105", "525");
        cases.push_back({"three selected, the second refused", &k, {first, second, third}, {Reversed, Refused},
                         {u("3S-B"), u("W1")}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReversalKind& k = *c.kind;
        const Book before = stockBook(set());
        const qint64 heads = currentPeriodHeads(k);
        const ReversalRun run = reverse(k, c.ids);
        ASSERT_EQ(outcomes(run), c.expected);
        const ReversalResult& refusal = run.results.back();
        EXPECT_EQ(refusal.refusedRow, c.refusedRow);
        EXPECT_EQ(messageOf(refusal), negativeStockText());
        EXPECT_EQ(run.stopped, c.ids.size() > c.expected.size());
        // The completion message still follows a refusal.
        EXPECT_TRUE(run.completed());
        for (std::size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(isReversed(k, c.ids[i]), i + 1 < c.expected.size()) << "voucher " << i;
        // Only the vouchers before the refused one made counter-vouchers.
        EXPECT_EQ(currentPeriodHeads(k) - heads, qint64(c.expected.size() - 1));
        Book expected = before;
        if (c.expected.size() > 1) {
            // The first stock-in of 10 / 50.00 went back out.
            expected[{u("3S-A"), u("W1")}].quantity -= Money::of("10");
            expected[{u("3S-A"), u("W1")}].amount -= Money::of("50");
        }
        EXPECT_EQ(stockBook(set()), expected);
        expectBookMatchesPostedVouchers();
    }

    // Where the account set allows negative stock nothing is tested: the
    // transfer goes back and leaves W2 at -5.
    allowNegativeStock(true);
    const Case& transfer = cases.front();
    const ReversalRun run = reverse(*transfer.kind, transfer.ids);
    ASSERT_EQ(outcomes(run), std::vector{Reversed});
    EXPECT_EQ(stockBook(set()).at(transfer.refusedRow), (StockValues{Money::of("-5"), Money::of("-25")}));
    expectBookMatchesPostedVouchers();
}

// A source with red-ink (negative) lines, negative stock forbidden: its
// reversal takes the decreasing movements first, by each movement's own sign,
// so it is refused exactly when one of them would take its row below zero,
// even where the voucher's net effect on the row would leave it above.
TEST_P(ReversalRefusalsTest, RedInkLinesAreReversedByTheirOwnSign) {
    struct Case {
        const char* name;
        VoucherKind kind;
        std::vector<SourceLine> lines;  // the red-ink line first
        SourceLine takenAfter;          // issued from W1 after the posting
        bool refused;
        StockValues afterA;  // A in W1 after the reversal (or the refusal)
    };
    const Case cases[] = {
        // Stock-in of -4 and +10 of A: its reversal takes 10 away, then gives 4 back.
        {"stock-in, 8 left: the 10 taken away first go below zero", VoucherKind::StockIn,
         {{"A", "-4", "5", "-20"}, {"A", "10", "5", "50"}}, {"A", "98", "5", "490"}, true,
         {Money::of("8"), Money::of("40")}},
        {"stock-in, exactly 10 left: reaches zero, then 4 come back", VoucherKind::StockIn,
         {{"A", "-4", "5", "-20"}, {"A", "10", "5", "50"}}, {"A", "96", "5", "480"}, false,
         {Money::of("4"), Money::of("20")}},
        // Stock-out of a red-ink -2 and +5 of A: its reversal takes 2 away, then gives 5 back.
        {"stock-out, 1 left: the 2 taken away first go below zero", VoucherKind::StockOut,
         {{"A", "-2", "5", "-10"}, {"A", "5", "5", "25"}}, {"A", "96", "5", "480"}, true,
         {Money::of("1"), Money::of("5")}},
        {"stock-out, exactly 2 left", VoucherKind::StockOut, {{"A", "-2", "5", "-10"}, {"A", "5", "5", "25"}},
         {"A", "95", "5", "475"}, false, {Money::of("5"), Money::of("25")}},
        // The red-ink line's row only gets its stock back: never refused, even at zero.
        {"stock-in, the red-ink line's row at zero", VoucherKind::StockIn, {{"B", "-3", "5", "-15"}, {"A", "1", "5", "5"}},
         {"B", "97", "5", "485"}, false, {Money::of("100"), Money::of("500")}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"KC", "QCYET", "QCYEM", "RKDT", "RKDM", "LLDT", "LLDM"})
            set().exec(QStringLiteral("DELETE FROM ") + u(table));
        openStock({u("A"), u("B")});
        const ReversalKind& k = reversalKind(c.kind);
        const QByteArray number = k.defaultLetter.toLatin1() + "1220260100" + QByteArray::number(++serial);
        const qint64 id = addSource(k, {number.constData()}, c.lines);
        postSource(k.kind, id);
        const ReversalKind& out = reversalKind(VoucherKind::StockOut);
        const QByteArray issue = "L122026020" + QByteArray::number(serial);
        const qint64 issued = addSource(out, {.number = issue.constData(), .month = 2}, {c.takenAfter});
        postSource(out.kind, issued);

        const Book before = stockBook(set());
        const ReversalRun run = reverse(k, {id});
        ASSERT_EQ(outcomes(run), std::vector{c.refused ? Refused : Reversed});
        EXPECT_EQ(isReversed(k, id), !c.refused);
        if (c.refused) {
            EXPECT_EQ(run.results[0].refusedRow, (StockKey{u("A"), u("W1")}));
            EXPECT_EQ(stockBook(set()), before);
        }
        EXPECT_EQ(stockBook(set()).at({u("A"), u("W1")}), c.afterA);
        expectBookMatchesPostedVouchers();
    }
    // The last case's red-ink row got its 3 back.
    EXPECT_EQ(stockBook(set()).at({u("B"), u("W1")}), (StockValues{Money::of("3"), Money::of("15")}));
}

// An unposted voucher is refused with its kind's text and the run goes on;
// so is one reversed meanwhile, with ours; a kind never reversed does nothing.
TEST_P(ReversalRefusalsTest, UnpostedAndReversedVouchersArePassedOverWithTheirTexts) {
    struct Case {
        const ReversalKind& kind;
        const char* unposted;  // its number
        const char* text;      // the refusal of the unposted voucher
        const char* again;     // the refusal of a second reversal
    };
    const Case cases[] = {
        {reversalKind(VoucherKind::StockIn), "C12202601001", "对不起，编号为 [C12202601001] 的入库凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [C12202601002] 的入库凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::StockIn, true), "Z12202601001", "对不起，编号为 [Z12202601001] 的入库凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [Z12202601002] 的入库凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::StockOut), "L12202601001", "对不起，编号为 [L12202601001] 的出库凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [L12202601002] 的出库凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::ReturnToStock), "F12202601001", "对不起，编号为 [F12202601001] 的退库凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [F12202601002] 的退库凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::PurchaseReturn), "T12202601001", "对不起，编号为 [T12202601001] 的退货凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [T12202601002] 的退货凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::Scrap), "P12202601001", "对不起，编号为 [P12202601001] 的报废凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [P12202601002] 的报废凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::Transfer), "K12202601001", "对不起，编号为 [K12202601001] 的调库凭单没有下账，不得进行冲账处理！",
         "对不起，编号为 [K12202601002] 的调库凭单已经冲账，不得再次冲账！"},
        {reversalKind(VoucherKind::SpecAdjust), "G12202601001", "对不起，编号为 [G12202601001] 的规调凭单没有下账，不得取消下账！",
         "对不起，编号为 [G12202601002] 的规调凭单已经冲账，不得再次冲账！"},
    };
    openStock({u("A"), u("B")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unposted);
        const ReversalKind& k = c.kind;
        const SourceLine line{"A", "1", "5", "5", nullptr, "B", "1", "5", "5"};
        const char* subKind = k.listed == ListedSubKinds::Only ? "暂估入库" : nullptr;
        const qint64 unposted = addSource(k, {c.unposted, subKind}, {line});
        QString postedNumber = u(c.unposted);
        postedNumber.replace(postedNumber.size() - 1, 1, u("2"));
        const QByteArray number = postedNumber.toUtf8();
        const qint64 posted = addSource(k, {number.constData(), subKind}, {line});
        postSource(k.kind, posted);

        const qint64 heads = currentPeriodHeads(k);
        std::vector<QString> shown;
        const ReversalRun run =
            reverse(k, {unposted, posted, posted}, [&](const ReversalResult& r) { shown.push_back(messageOf(r)); });
        EXPECT_EQ(outcomes(run), (std::vector{ReversalOutcome::NotPosted, Reversed, ReversalOutcome::AlreadyReversed}));
        EXPECT_FALSE(run.stopped);
        EXPECT_TRUE(run.completed());
        EXPECT_EQ(shown, (std::vector<QString>{u(c.text), QString(), u(c.again)}));
        EXPECT_FALSE(isReversed(k, unposted));
        EXPECT_TRUE(isReversed(k, posted));
        EXPECT_EQ(currentPeriodHeads(k) - heads, 1);
    }
    expectBookMatchesPostedVouchers();

    const QStringList before = voucherRows(set());
    const Book stock = stockBook(set());
    for (VoucherKind other : {VoucherKind::Stocktake, VoucherKind::OpeningBalance, VoucherKind::Arrival}) {
        const ReversalRun run = ReverseVouchersOfKind(inst->session, inst->dbs, other, {1, 2, 3});
        EXPECT_TRUE(run.results.empty()) << int(other);
    }
    // A voucher deleted meanwhile is passed over.
    const ReversalRun gone = reverse(reversalKind(VoucherKind::StockIn), {999999});
    EXPECT_EQ(outcomes(gone), std::vector{ReversalOutcome::Missing});
    EXPECT_EQ(messageOf(gone.results[0]), u("对不起，凭单不存在，可能已被其他用户删除！"));
    EXPECT_TRUE(gone.completed());
    EXPECT_EQ(voucherRows(set()), before);
    EXPECT_EQ(stockBook(set()), stock);
}

// A month closed by another workstation meanwhile: nothing is written and
// the run ends with the stored period.
TEST_P(ReversalRefusalsTest, AMonthClosedElsewhereWritesNothing) {
    const ReversalKind& k = reversalKind(VoucherKind::StockIn);
    openStock({u("A")});
    const qint64 id = addSource(k, {"C12202601001"}, {{"A", "10", "5", "50"}});
    postSource(k.kind, id);
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("4")});
    const QStringList rows = voucherRows(set());
    const Book stock = stockBook(set());
    const ReversalRun run = reverse(reversalKind(VoucherKind::StockIn), {id, id});
    EXPECT_EQ(outcomes(run), std::vector{ReversalOutcome::PeriodMoved});
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(run.completed());
    EXPECT_EQ(messageOf(run.results[0]), u("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2026 年 4 月 ]，本次操作取消！"));
    EXPECT_EQ(voucherRows(set()), rows);
    EXPECT_EQ(stockBook(set()), stock);
}

// A voucher its kind's list no longer offers in the set's period (of a year
// closed since by another workstation, or of the current month) is refused
// under its lock with the period text and writes nothing, the settlement of
// provisional-price stock-in alike; the run ends there.
TEST_P(ReversalRefusalsTest, AVoucherItsListNoLongerOffersIsRefusedWithThePeriod) {
    struct Case {
        const char* name;
        const ReversalKind& kind;
        SourceHead head;
        int year;
    };
    const Case cases[] = {
        {"a stock-out of the closed year", reversalKind(VoucherKind::StockOut), {.number = "L12202610001", .month = 10}, 2026},
        {"a provisional stock-in of the closed year", reversalKind(VoucherKind::StockIn, true),
         {.number = "Z12202611001", .subKind = "暂估入库", .month = 11}, 2026},
        {"a stock-in of the current month", reversalKind(VoucherKind::StockIn), {.number = "C12202701001", .month = 1}, 2027},
    };
    openStock({u("A")});
    std::vector<qint64> ids;
    for (const Case& c : cases) {
        const db::DocumentKindDef& d = db::documentKind(c.kind.kind);
        ids.push_back(addSource(c.kind, c.head, {{"A", "1", "5", "5"}}));
        set().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(d.headTable, d.yearColumn), {c.year, ids.back()});
        postSource(c.kind.kind, ids.back());
    }
    // Another workstation has closed the year; this one's session holds 2027-1 too.
    set().exec(QStringLiteral("UPDATE ZN SET N = ?"), {QStringLiteral("2027")});
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("1")});
    inst->session.CurYear = QStringLiteral("2027");
    inst->session.CurMonth = QStringLiteral("1");
    const QStringList rows = voucherRows(set());
    const Book stock = stockBook(set());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const ReversalRun run = reverse(c.kind, {ids[i], ids[i]});
        EXPECT_EQ(outcomes(run), std::vector{ReversalOutcome::OtherPeriod});
        EXPECT_TRUE(run.stopped);
        EXPECT_TRUE(run.periodMoved());
        EXPECT_FALSE(run.completed());
        EXPECT_EQ(messageOf(run.results[0]), u("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 1 月 ]，本次操作取消！"));
        EXPECT_EQ(voucherRows(set()), rows);
        EXPECT_EQ(stockBook(set()), stock);
    }
}

// A failure at any write rolls the voucher back whole, ends the run and
// takes no number: the next reversal gets the first serial.
TEST_P(ReversalRefusalsTest, AFailureAtAnyWriteLeavesNoTrace) {
    struct Case {
        const char* name;
        const char* table;
        const char* event;
    };
    const Case cases[] = {
        {"the stock rows", "KC", "UPDATE"},
        {"the reversed flag", "RKDT", "UPDATE"},
        {"the counter head", "RKDT", "INSERT"},
        {"a counter line, after the counter head", "RKDM", "INSERT"},
    };
    const ReversalKind& k = reversalKind(VoucherKind::StockIn);
    openStock({u("A"), u("B")});
    const qint64 first = addSource(k, {"C12202601001"}, {{"A", "10", "5", "50"}, {"B", "1", "5", "5"}});
    const qint64 second = addSource(k, {"C12202601002"}, {{"A", "1", "5", "5"}});
    for (qint64 id : {first, second}) postSource(k.kind, id);
    const QStringList rows = voucherRows(set());
    const Book stock = stockBook(set());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::refuse(set(), u(c.table), u(c.event));
        std::vector<QString> shown;
        const ReversalRun run = reverse(k, {first, second}, [&](const ReversalResult& r) { shown.push_back(messageOf(r)); });
        test::allow(set(), u(c.table));
        ASSERT_EQ(outcomes(run), std::vector{ReversalOutcome::Failed});
        EXPECT_TRUE(run.failed());
        EXPECT_TRUE(run.stopped);
        EXPECT_FALSE(run.completed());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], db::unforeseenFailureText());
        EXPECT_TRUE(run.results[0].counterNumber.isEmpty());
        EXPECT_EQ(voucherRows(set()), rows);
        EXPECT_EQ(stockBook(set()), stock);
    }
    const ReversalRun run = reverse(reversalKind(VoucherKind::StockIn), {first});
    ASSERT_EQ(outcomes(run), std::vector{Reversed});
    EXPECT_EQ(run.results[0].counterNumber, "C12202603001");
    expectBookMatchesPostedVouchers();
}

// Copied texts travel as bound values, a quote intact; "冲账-" and a remark
// that no longer fit are cut to the column, the same on both engines.
TEST_P(ReversalRefusalsTest, LongRemarksWithQuotesAreCopiedAndCutToTheColumn) {
    const ReversalKind& k = reversalKind(VoucherKind::Scrap);
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    openStock({u("A")});
    const QString remark = u("它's ") + QString(196, QChar(0x5907));  // 200 characters, a quote among them
    ASSERT_EQ(remark.size(), 200);
    ASSERT_EQ(db::textColumnWidth(db::DatabaseKind::AccountSet, d.lineTable, d.lineRemarkColumn), 200);
    ASSERT_EQ(db::textColumnWidth(db::DatabaseKind::AccountSet, d.headTable, d.remarkColumn), 200);
    const QByteArray remarkText = remark.toUtf8();
    const qint64 id = addSource(k, {.number = "P12202601001", .remark = remarkText.constData()},
                                {{"A", "1", "5", "5", remarkText.constData()}, {"A", "1", "5", "5", "O'Brien; --"}});
    set().exec(QStringLiteral("UPDATE PFDT SET SBH = ? WHERE ID = ?"), {u("x'); DROP TABLE KC; --"), id});
    postSource(k.kind, id);
    const ReversalRun run = reverse(reversalKind(VoucherKind::Scrap), {id});
    ASSERT_EQ(outcomes(run), std::vector{Reversed});
    const QString counter = run.results[0].counterNumber;
    const QString cut = (u("冲账-") + remark).left(200);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT BEI FROM PFDT WHERE BH = ?"), {counter}).toString(), cut);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT SBH FROM PFDT WHERE BH = ?"), {counter}).toString(),
              u("x'); DROP TABLE KC; --"));
    db::Statement lines(set(), QStringLiteral("SELECT BEI FROM PFDM WHERE BH = ? ORDER BY ID"));
    lines.exec({counter});
    QStringList remarks;
    while (lines.next()) remarks << lines.text(0);
    EXPECT_EQ(remarks, (QStringList{cut, u("冲账-O'Brien; --")}));
    expectBookMatchesPostedVouchers();
}

// The serial after 999 is 1000, and a typed number that is not all digits
// is passed over: a counter number never repeats a stored one.
TEST_P(ReversalRefusalsTest, TheSerialAfter999Is1000) {
    const ReversalKind& k = reversalKind(VoucherKind::StockIn);
    openStock({u("A")});
    for (const char* stored : {"C12202603999", "C12202603ABC", "C1220260399"})
        test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("RKDT"),
                        {{QStringLiteral("BH"), u(stored)}, {QStringLiteral("ZN"), 2026}, {QStringLiteral("ZY"), 3}});
    const qint64 first = addSource(k, {"C12202601001"}, {{"A", "1", "5", "5"}});
    const qint64 second = addSource(k, {"C12202601002"}, {{"A", "1", "5", "5"}});
    for (qint64 id : {first, second}) postSource(k.kind, id);
    const ReversalRun run = reverse(reversalKind(VoucherKind::StockIn), {first, second});
    ASSERT_EQ(outcomes(run), (std::vector{Reversed, Reversed}));
    EXPECT_EQ(run.results[0].counterNumber, "C122026031000");
    EXPECT_EQ(run.results[1].counterNumber, "C122026031001");
}

// A voucher without lines: no stock moves, the source is marked and a
// counter head without lines is written, its total zero.
TEST_P(ReversalRefusalsTest, AVoucherWithoutLinesGetsACounterHeadOnly) {
    const ReversalKind& k = reversalKind(VoucherKind::Transfer);
    const qint64 id = addSource(k, {"K12202601001"}, {});
    postSource(k.kind, id);
    const ReversalRun run = reverse(reversalKind(VoucherKind::Transfer), {id});
    ASSERT_EQ(outcomes(run), std::vector{Reversed});
    EXPECT_TRUE(isReversed(k, id));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM CKDM")).toLongLong(), 0);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT DJE FROM CKDT WHERE BH = ?"), {run.results[0].counterNumber}).toString(),
              VoucherTotalText(Money()).text);
    EXPECT_TRUE(stockBook(set()).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalRefusalsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace reversal_refusals_test
