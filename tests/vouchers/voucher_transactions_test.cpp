// Voucher transactions against each other and against month-end, on two
// workstations (connections of their own, in threads of their own): a
// workstation whose month another one has closed writes nothing and takes
// the stored period; month-end waits for a running voucher; an edit and a
// posting of one voucher neither deadlock nor lose it; two counts of one
// warehouse never double it; and every reader agrees on what "posted" means.

#include "vouchers/stockin/FrmRKD.h"

#include "accountsets/month_end.h"
#include "common/list_queries.h"
#include "ledger/posting.h"
#include "platform/program.h"
#include "vouchers/stocktake/stocktake_rows.h"
#include "vouchers/voucher_store.h"

#include "master_rows.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QThread>

#include <atomic>
#include <barrier>
#include <iostream>
#include <thread>

using namespace vurn;
using namespace vurn::vouchers;
using common::AccountPeriod;
using platform::Answer;

namespace voucher_transactions_test {

using test::u8;

Fields stockLine(const char* code, const char* quantity, const char* amount) {
    return {{"WZBM", QString::fromUtf8(code)},
            {"SL", Money::of(quantity)},
            {"DJ", Money::of("1")},
            {"JE", Money::of(amount)},
            {"BEI", QString()}};
}

AccountPeriod following(AccountPeriod p) { return p.month == 12 ? AccountPeriod{p.year + 1, 1} : AccountPeriod{p.year, p.month + 1}; }

const VoucherKindDescription& stockIn() { return voucherKind(VoucherKind::StockIn); }

// A stock-in voucher that takes the next number when saved.
VoucherData stockInVoucher(std::vector<Fields> lines) {
    VoucherData v;
    v.head = {{"ZL", u8("采购入库")}, {"GBH", QStringLiteral("01")}, {"CBH", QStringLiteral("1")},
              {"RQ", QDate(2026, 12, 15)}, {"ZD", u8("张三")}};
    v.lines = std::move(lines);
    return v;
}

// One workstation's month-end, on connections of its own.
accountsets::MonthEndResult monthEndElsewhere(Session s, const std::function<void(const db::Connection&)>& after = {}) {
    db::Databases d;
    const QString failure = s.isServerMode() ? db::OpenAccountSetSql(s, d) : db::OpenAccountSetJet(s, d);
    if (!failure.isEmpty()) return {accountsets::MonthEndOutcome::Failed, failure, std::nullopt};
    const accountsets::MonthEndResult r = accountsets::CloseMonth(s, d);
    if (after) after(d.AccountSetDatabase);
    return r;
}

// The main window as far as the period path uses it: it records the period
// its status bar would show at each refresh.
class RecordingMainFrame : public MainFrame {
public:
    explicit RecordingMainFrame(const Session& s) : s_(s) {}
    void refreshStatusBar() override { shown << s_.periodText(); }
    void showStartedSet() override {}
    QStringList shown;

private:
    const Session& s_;
};

// Account set 1 started in 2026-12, negative stock allowed, with the masters
// a stock-in window needs.
class VoucherTransactionsTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("ZT"),
                        {{QStringLiteral("BH"), 1}, {QStringLiteral("MC"), u8("测试账套")}, {QStringLiteral("KC"), db::Flag{true}}});
        set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES('2026')"));
        set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES('12')"));
        inst->session.CurMonth = QStringLiteral("12");
        material("0101001", "螺纹钢", "Φ12", "吨");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Warehouse, "01", "一号库");
    }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    qint64 count(const QString& sql, std::initializer_list<db::Value> v = {}) { return set().scalar(sql, v).toLongLong(); }
    qint64 idOf(const QString& number) { return count(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {number}); }
    QString saved(std::vector<Fields> lines) {
        const SaveResult r = SaveVoucher(set(), inst->session, stockIn(), stockInVoucher(std::move(lines)));
        EXPECT_TRUE(r) << r.message.toStdString();
        return r.number;
    }
    ledger::PostingResult postNow(const QString& number) {
        return ledger::StockEngine(set(), ledger::NegativeStock::Allowed, common::sessionPeriod(inst->session))
            .post(ledger::VoucherKind::StockIn, idOf(number));
    }
    // Every head and line of the vouchers, stocktake rows and stock book as text.
    QStringList snapshot() {
        QStringList rows;
        for (const char* sql : {"SELECT ID, BH, XZ, ZN, ZY, DJE FROM RKDT ORDER BY ID", "SELECT ID, BH, WZBM, SL FROM RKDM ORDER BY ID",
                                "SELECT ID, CKBH, SL, SHBIT, BEI FROM PYK ORDER BY ID", "SELECT ID, WZBM, CKBH, KSL, KJE FROM KC ORDER BY ID"}) {
            db::Statement s(set(), QString::fromLatin1(sql));
            s.exec();
            while (s.next()) {
                QStringList cells;
                for (int i = 0; i < 5 && i < s.columnCount(); ++i) cells << s.text(i);
                rows << cells.join(u'|');
            }
        }
        return rows;
    }
    test::ScriptedDialogs dialogs;
};

// Workstation A closes 2026-12 while B still works in it: every write of B
// (voucher save, edit, delete, post, un-post, arrival audit, stocktake count,
// row change and row delete) is refused with the period text and changes
// nothing; the refusal carries the stored period.
TEST_P(VoucherTransactionsTest, EveryWriteOfAStaleWorkstationIsRefusedWithThePeriodText) {
    const QString posted = saved({stockLine("0101001", "2", "20")});
    ASSERT_TRUE(postNow(posted).done());
    test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("PYK"),
                    {{QStringLiteral("WZBM"), QStringLiteral("0101001")}, {QStringLiteral("CKBH"), QStringLiteral("1")},
                     {QStringLiteral("SL"), Money::of("1")}, {QStringLiteral("JE"), Money::of("1")},
                     {QStringLiteral("ZN"), 2026}, {QStringLiteral("ZY"), 12}, {QStringLiteral("ZL"), u8("盘盈")},
                     {QStringLiteral("SHBIT"), db::Flag{false}}});
    const qint64 takeRow = count(QStringLiteral("SELECT MAX(ID) FROM PYK"));
    ASSERT_TRUE(ledger::StockEngine(set(), ledger::NegativeStock::Allowed).post(ledger::VoucherKind::Stocktake, takeRow).done());
    ASSERT_EQ(monthEndElsewhere(inst->session).outcome, accountsets::MonthEndOutcome::Closed);
    const Session stale = inst->session;  // B: still 2026-12
    const QStringList before = snapshot();
    const QString text = u8("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 1 月 ]，本次操作取消！");
    const AccountPeriod stored{2027, 1};

    const SaveResult add = SaveVoucher(set(), stale, stockIn(), stockInVoucher({stockLine("0101001", "1", "1")}));
    VoucherData edit = stockInVoucher({stockLine("0101001", "5", "5")});
    edit.number = posted;
    const SaveResult change = SaveVoucher(set(), stale, stockIn(), edit, posted);
    const DeleteResult del = DeleteVoucher(set(), stale, stockIn(), posted);
    for (const auto& [outcome, message, period] :
         {std::tuple{add.outcome == SaveOutcome::PeriodMoved, add.message, add.storedPeriod},
          std::tuple{change.outcome == SaveOutcome::PeriodMoved, change.message, change.storedPeriod},
          std::tuple{del.outcome == DeleteOutcome::PeriodMoved, del.message, del.storedPeriod}}) {
        EXPECT_TRUE(outcome);
        EXPECT_EQ(message, text);
        EXPECT_EQ(period, stored);
    }

    ledger::StockEngine engine(set(), ledger::NegativeStock::Allowed, common::sessionPeriod(stale));
    for (const ledger::PostingResult& r :
         {engine.post(ledger::VoucherKind::StockIn, idOf(posted)),
          engine.unpost(ledger::VoucherKind::StockIn, idOf(posted), common::sessionPeriod(stale)),
          engine.post(ledger::VoucherKind::Stocktake, takeRow)}) {
        EXPECT_EQ(r.outcome, ledger::PostingOutcome::PeriodMoved);
        EXPECT_EQ(ledger::messageOf(r), text);
        EXPECT_EQ(r.storedPeriod, stored);
    }
    // A posting run stops at the refusal: the later vouchers are not tried.
    const ledger::RunResult run = ledger::unpostVouchers(stale, inst->dbs, ledger::VoucherKind::StockIn,
                                                         {idOf(posted), idOf(posted)}, ledger::RunPolicy::PerVoucher);
    EXPECT_TRUE(run.periodMoved());
    EXPECT_EQ(run.results.size(), 1u);

    const FlagResult audit = SetVoucherFlag(set(), stale, voucherKind(VoucherKind::Arrival), QStringLiteral("D1"), true);
    EXPECT_EQ(audit.outcome, FlagOutcome::PeriodMoved);
    EXPECT_EQ(audit.storedPeriod, stored);

    stocktake::Count sheet{QStringLiteral("1"), 2026, 12, QDate(2026, 12, 31), u8("张三"), QString(),
                           {{QStringLiteral("0101001"), Money(), Money(), Money::of("3"), Money::of("3"), QString()}}};
    const stocktake::CountSaveResult countSave = stocktake::saveCount(set(), sheet, true);
    EXPECT_EQ(countSave.outcome, stocktake::CountSaveOutcome::PeriodMoved);
    EXPECT_EQ(countSave.storedPeriod, stored);
    for (const stocktake::RowChangeResult& r :
         {stocktake::updateRow(set(), stale, takeRow, {u8("盘亏"), Money::of("9"), Money::of("9"), QString(), QDate(2026, 12, 31)}),
          stocktake::deleteRow(set(), stale, takeRow)}) {
        EXPECT_EQ(r.outcome, stocktake::RowChange::PeriodMoved);
        EXPECT_EQ(r.storedPeriod, stored);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// The same in B's windows: the text shows, nothing is stored, and the
// session and the status bar take 2027-1 through the one period path.
TEST_P(VoucherTransactionsTest, AStaleEntryWindowShowsThePeriodAndTakesIt) {
    RecordingMainFrame main(inst->session);
    Session elsewhere = inst->session;
    ASSERT_EQ(monthEndElsewhere(elsewhere).outcome, accountsets::MonthEndOutcome::Closed);
    // A's voucher of 2027-1, still unposted, which B also sees.
    elsewhere.CurYear = QStringLiteral("2027");
    elsewhere.CurMonth = QStringLiteral("1");
    const SaveResult other = SaveVoucher(set(), elsewhere, stockIn(), stockInVoucher({stockLine("0101001", "1", "1")}));
    ASSERT_TRUE(other);
    const QStringList before = snapshot();
    const QString text = u8("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 1 月 ]，本次操作取消！");

    {
        FrmRKD w(inst->session, inst->dbs);
        w.show();
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8("华北物资"));
        w.TB1(7)->setText(QStringLiteral("01"));
        w.TB1(8)->setText(u8("一号库"));
        typeCell(*w.MFG1, 1, 2, "0101001");
        QTest::keyClick(w.MFG1->editor(), Qt::Key_Right);
        typeCell(*w.MFG1, 1, 8, "3");
        typeCell(*w.MFG1, 1, 9, "2");
        dialogs.answer(Answer::Yes);  // without an arrival
        dialogs.answer(Answer::Yes);  // confirmation
        test::click(w.ImageButton1(VoucherEntryWindow::Save));
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().back(), text);
        EXPECT_EQ(w.state(), EntryState::Add);  // the voucher stays on screen, unsaved
    }
    EXPECT_EQ(inst->session.periodText(), QStringLiteral("2027-1"));
    EXPECT_EQ(main.shown, QStringList{QStringLiteral("2027-1")});
    EXPECT_EQ(snapshot(), before);

    // Once more, from a session set back to 2026-12: the delete of A's voucher.
    inst->session.CurYear = QStringLiteral("2026");
    inst->session.CurMonth = QStringLiteral("12");
    dialogs.clear();
    {
        FrmRKD w(inst->session, inst->dbs);
        w.openStored(other.number);
        w.show();
        dialogs.answer(Answer::Yes);  // confirmation
        test::click(w.ImageButton1(VoucherEntryWindow::Delete));
        EXPECT_EQ(dialogs.texts().back(), text);
    }
    EXPECT_EQ(inst->session.periodText(), QStringLiteral("2027-1"));
    EXPECT_EQ(main.shown.size(), 2);
    EXPECT_EQ(snapshot(), before);
}

// B posts a voucher in a transaction it has not committed; A's month-end,
// started meanwhile, waits and then finds the voucher posted and closes. Had
// it not waited it would have found the voucher unposted and stopped.
TEST_P(VoucherTransactionsTest, MonthEndWaitsForARunningVoucherTransaction) {
    const QString number = saved({stockLine("0101001", "2", "20")});
    db::Connection b = inst->openSet();
    std::atomic<bool> done{false};
    accountsets::MonthEndResult result;
    std::thread a;
    {
        db::Transaction tx(b);
        ledger::StockEngine engine(b, ledger::NegativeStock::Allowed, common::sessionPeriod(inst->session));
        ASSERT_TRUE(engine.post(ledger::VoucherKind::StockIn, idOf(number)).done());
        a = std::thread([&, s = inst->session] {
            result = monthEndElsewhere(s);
            done = true;
        });
        QThread::msleep(500);
        EXPECT_FALSE(done.load()) << "month-end ran while a voucher transaction was open";
        tx.commit();
    }
    a.join();
    EXPECT_EQ(result.outcome, accountsets::MonthEndOutcome::Closed) << result.message.toStdString();
}

// Thirty months closed by A while B saves, posts and un-posts vouchers of the
// month as fast as it can: once the month is closed B's next write is refused
// with the next period; no voucher of a closed month is left unposted and
// none is saved into it after the close.
TEST_P(VoucherTransactionsTest, ThirtyMonthEndsAgainstAWorkingWorkstationLeaveTheClosedMonthsAlone) {
    constexpr int kTrials = 30;
    int trials = 0, unpostedInClosed = 0, savedAfterClose = 0, refusedWithNext = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const Session working = inst->session;
        const AccountPeriod closing = common::sessionPeriod(working);
        std::atomic<bool> failed{false}, closed{false};
        std::optional<AccountPeriod> seenByB;
        qint64 closedMonthVouchers = -1;
        std::thread b([&] {
            try {
                db::Connection c = inst->openSet();
                ledger::StockEngine engine(c, ledger::NegativeStock::Allowed, closing);
                // After the close B goes on for a few more cycles at most:
                // each of them is a write the close must refuse.
                int afterClose = 0;
                for (int i = 0; i < 5000 && !seenByB && !(closed && ++afterClose > 3); ++i) {
                    VoucherData v = stockInVoucher({stockLine("0101001", "1", "1")});
                    const SaveResult r = SaveVoucher(c, working, stockIn(), v);
                    if (r.storedPeriod) { seenByB = r.storedPeriod; break; }
                    if (!r) throw std::runtime_error(r.message.toStdString());
                    const qint64 id = c.scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {r.number}).toLongLong();
                    // The last cycle after a close stops after its un-post.
                    for (int step = 0; step < 3 && !seenByB && !(step == 2 && afterClose >= 3); ++step) {
                        const ledger::PostingResult p = step == 1 ? engine.unpost(ledger::VoucherKind::StockIn, id, closing)
                                                                  : engine.post(ledger::VoucherKind::StockIn, id);
                        if (p.storedPeriod) seenByB = p.storedPeriod;
                        else if (!p.done()) throw std::runtime_error(ledger::messageOf(p).toStdString());
                    }
                    QThread::usleep(500);  // all posted: room for month-end
                }
            } catch (const std::exception& e) {
                failed = true;
                ADD_FAILURE() << "B: " << e.what();
            }
        });
        std::thread a([&] {
            for (int attempt = 0; attempt < 5000; ++attempt) {
                const accountsets::MonthEndResult r = monthEndElsewhere(working, [&](const db::Connection& c) {
                    closedMonthVouchers = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE ZN = ? AND ZY = ?"),
                                                   {closing.year, closing.month})
                                              .toLongLong();
                });
                if (r.outcome == accountsets::MonthEndOutcome::Closed) {
                    closed = true;
                    return;
                }
                if (r.outcome != accountsets::MonthEndOutcome::Blocked) {
                    ADD_FAILURE() << "A: " << r.message.toStdString();
                    return;
                }
            }
            ADD_FAILURE() << "A never found every voucher posted";
        });
        a.join();
        b.join();
        if (failed) break;
        unpostedInClosed += int(count(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE ZN = ? AND ZY = ? AND COALESCE(XZ, 0) = 0"),
                                      {closing.year, closing.month}));
        savedAfterClose += int(count(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE ZN = ? AND ZY = ?"), {closing.year, closing.month}) -
                               closedMonthVouchers);
        refusedWithNext += seenByB == following(closing);
        common::takePeriod(inst->session, following(closing));
        ++trials;
        // A voucher left unposted would block every later month-end.
        if (unpostedInClosed > 0) break;
    }
    std::cout << trials << " month-ends against a working workstation: " << unpostedInClosed
              << " unposted and " << savedAfterClose << " saved after the close in closed months; "
              << refusedWithNext << " refusals with the next period" << std::endl;
    EXPECT_EQ(unpostedInClosed, 0);
    EXPECT_EQ(savedAfterClose, 0);
    EXPECT_EQ(trials, kTrials);
    EXPECT_EQ(refusedWithNext, kTrials);
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// Flags written by other programs: -1 and 2 are posted, NULL is not. Post,
// un-post, edit, delete, the lists, month-end and the stock invariant all
// say the same of each.
TEST_P(VoucherTransactionsTest, PostedFlagsOtherThanZeroAndOneAgreeEverywhere) {
    struct Case {
        const char* name;
        std::optional<int> flag;  // nullopt: NULL
        bool posted;
    };
    const Case cases[] = {{"-1", -1, true}, {"2", 2, true}, {"NULL", std::nullopt, false}};
    auto make = [&](const Case& c) {
        const QString number = saved({stockLine("0101001", "2", "20")});
        set().exec(QStringLiteral("UPDATE RKDT SET XZ = ? WHERE BH = ?"),
                   {c.flag ? db::Value(qint64(*c.flag)) : db::Value(db::Null{}), number});
        return number;
    };
    auto listed = [&](bool posted) {
        common::HeadSelection sel;
        sel.currentPeriod = false;
        sel.posted = posted;
        const common::BoundQuery q = common::voucherListQuery(common::VoucherKind::StockIn, inst->session, sel);
        QStringList numbers;
        db::Statement s(set(), q.sql);
        s.exec(q.values);
        while (s.next()) numbers << s.text(QStringLiteral("BH"));
        return numbers;
    };
    // The invariant reads -1 as posted: a voucher posted here and then
    // marked -1 elsewhere still accounts for its stock; NULL no longer does.
    const QString first = saved({stockLine("0101001", "4", "40")});
    ASSERT_TRUE(postNow(first).done());
    set().exec(QStringLiteral("UPDATE RKDT SET XZ = -1 WHERE BH = ?"), {first});
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    set().exec(QStringLiteral("UPDATE RKDT SET XZ = NULL WHERE BH = ?"), {first});
    EXPECT_EQ(test::stockDifferences(set()).size(), 1u);
    set().exec(QStringLiteral("UPDATE RKDT SET XZ = 1 WHERE BH = ?"), {first});
    ASSERT_TRUE(ledger::StockEngine(set(), ledger::NegativeStock::Allowed)
                    .unpost(ledger::VoucherKind::StockIn, idOf(first), std::nullopt)
                    .done());
    ASSERT_TRUE(DeleteVoucher(set(), inst->session, stockIn(), first));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists: the posted one among the posted, the other among the
        // unposted (the posting manager's list).
        const QString number = make(c);
        EXPECT_EQ(listed(true).contains(number), c.posted);
        EXPECT_EQ(listed(false).contains(number), !c.posted);
        // Month-end counts only the unposted one.
        Session closer = inst->session;
        const accountsets::MonthEndResult end = accountsets::CloseMonth(closer, inst->dbs);
        EXPECT_EQ(end.outcome, c.posted ? accountsets::MonthEndOutcome::Closed : accountsets::MonthEndOutcome::Blocked);
        if (end.outcome == accountsets::MonthEndOutcome::Closed) {
            set().exec(QStringLiteral("UPDATE ZN SET N = '2026'"));
            set().exec(QStringLiteral("UPDATE ZY SET Y = '12'"));
        }
        // Edit and delete: refused only for the posted one.
        VoucherData edit = stockInVoucher({stockLine("0101001", "3", "30")});
        edit.number = number;
        const qint64 id = idOf(number);
        const SaveResult e = SaveVoucher(set(), inst->session, stockIn(), edit, number);
        EXPECT_EQ(e.outcome, c.posted ? SaveOutcome::Posted : SaveOutcome::Saved) << e.message.toStdString();
        EXPECT_EQ(idOf(number), id);
        // Posting: the posted one is already posted; the other posts.
        const ledger::PostingResult p = postNow(number);
        EXPECT_EQ(p.outcome, c.posted ? ledger::PostingOutcome::AlreadyPosted : ledger::PostingOutcome::Posted)
            << ledger::messageOf(p).toStdString();
        // Un-posting: whatever the flag held, a posted voucher un-posts.
        const ledger::PostingResult u =
            ledger::StockEngine(set(), ledger::NegativeStock::Allowed).unpost(ledger::VoucherKind::StockIn, id, std::nullopt);
        EXPECT_EQ(u.outcome, ledger::PostingOutcome::Unposted) << ledger::messageOf(u).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT XZ FROM RKDT WHERE ID = ?"), {id}), 0);
        // And an unposted NULL one is not un-posted, with the kind's text.
        set().exec(QStringLiteral("UPDATE RKDT SET XZ = NULL WHERE ID = ?"), {id});
        const ledger::PostingResult again =
            ledger::StockEngine(set(), ledger::NegativeStock::Allowed).unpost(ledger::VoucherKind::StockIn, id, std::nullopt);
        EXPECT_EQ(again.outcome, ledger::PostingOutcome::NotPosted);
        EXPECT_TRUE(ledger::messageOf(again).contains(u8("没有下账，不得取消下账"))) << ledger::messageOf(again).toStdString();
        const DeleteResult d = DeleteVoucher(set(), inst->session, stockIn(), number);
        EXPECT_EQ(d.outcome, DeleteOutcome::Deleted) << d.message.toStdString();
    }
}

// Two workstations save a count of one warehouse and month at the same
// moment, forty times: one count is stored, the other is asked to overwrite.
TEST_P(VoucherTransactionsTest, TwoCountsOfOneWarehouseAtOnceAreNeverDoubled) {
    constexpr int kTrials = 40;
    constexpr int kLines = 10;
    int doubled = 0, asked = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const QString warehouse = QStringLiteral("W%1").arg(trial, 2, 10, QChar(u'0'));
        std::barrier start(2);
        stocktake::CountSaveOutcome outcomes[2];
        auto workstation = [&](int w) {
            try {
                db::Connection c = inst->openSet();
                stocktake::Count sheet{warehouse, 2026, 12, QDate(2026, 12, 31), w == 0 ? u8("甲") : u8("乙"), QString(), {}};
                for (int i = 0; i < kLines; ++i)
                    sheet.lines.push_back({QStringLiteral("M%1").arg(i), Money(), Money(), Money::fromInt(i + 1),
                                           Money::fromInt(10 * (i + 1)), QString()});
                start.arrive_and_wait();
                outcomes[w] = stocktake::saveCount(c, sheet, false).outcome;
            } catch (const db::DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        };
        std::thread a(workstation, 0), b(workstation, 1);
        a.join();
        b.join();
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM PYK WHERE CKBH = ?"), {warehouse});
        doubled += rows > kLines;
        asked += (outcomes[0] == stocktake::CountSaveOutcome::Unconfirmed) + (outcomes[1] == stocktake::CountSaveOutcome::Unconfirmed);
        EXPECT_EQ(rows, kLines);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ZD) FROM PYK WHERE CKBH = ?"), {warehouse}), 1);
    }
    std::cout << kTrials << " pairs of counts at once: " << doubled << " doubled, " << asked << " asked to overwrite"
              << std::endl;
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(asked, kTrials);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherTransactionsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// One voucher edited on one workstation while another posts it by the ID its
// list holds, three hundred times, on the server: no deadlock, the voucher
// is always found (an edit keeps its head and ID), and the stock book stays
// equal to the posted vouchers (a posting always reads the lines the edit
// committed, never the ones it replaced).
class EditAgainstPostTest : public VoucherTransactionsTest {};
std::vector<db::Engine> serverOnly();

TEST_P(EditAgainstPostTest, ThreeHundredRoundsNeitherDeadlockNorLoseTheVoucher) {
    constexpr int kRounds = 300;
    const QString number = saved({stockLine("0101001", "1", "10"), stockLine("0101002", "1", "10"), stockLine("0101003", "1", "10")});
    const qint64 id = idOf(number);
    std::barrier sync(2);
    std::atomic<int> deadlocks{0}, failures{0}, missing{0}, edits{0}, editsRefused{0}, posts{0};
    // The server's deadlock (and a lock wait given up) reaches the user as
    // the data-in-use text.
    auto isDeadlock = [](const QString& text) { return text == db::dataInUseText(); };
    std::thread editor([&] {
        db::Connection c = inst->openSet();
        for (int round = 0; round < kRounds; ++round) {
            VoucherData v = stockInVoucher({stockLine("0101003", "2", QByteArray::number(round % 7 + 1).constData()),
                                            stockLine("0101001", QByteArray::number(round % 5 + 1).constData(), "3"),
                                            stockLine("0101002", "1", "1")});
            v.number = number;
            v.numberTyped = true;
            sync.arrive_and_wait();
            const SaveResult r = SaveVoucher(c, inst->session, stockIn(), v, number);
            if (r) ++edits;
            else if (r.outcome == SaveOutcome::Posted) ++editsRefused;
            else if (r.outcome == SaveOutcome::Gone) ++missing;
            else (isDeadlock(r.message) ? deadlocks : failures)++;
            sync.arrive_and_wait();
        }
    });
    std::thread poster([&] {
        db::Connection c = inst->openSet();
        ledger::StockEngine engine(c, ledger::NegativeStock::Allowed, AccountPeriod{2026, 12});
        for (int round = 0; round < kRounds; ++round) {
            sync.arrive_and_wait();
            const ledger::PostingResult p = engine.post(ledger::VoucherKind::StockIn, id);
            if (p.done()) ++posts;
            else if (p.outcome == ledger::PostingOutcome::Missing) ++missing;
            else (isDeadlock(p.error) ? deadlocks : failures)++;
            sync.arrive_and_wait();
            if (p.done() && !engine.unpost(ledger::VoucherKind::StockIn, id, std::nullopt).done()) ++failures;
        }
    });
    editor.join();
    poster.join();
    const size_t differing = test::stockDifferences(set()).size();
    std::cout << kRounds << " rounds of edit against post: " << deadlocks << " deadlocks or lock waits given up, " << missing
              << " answers that the voucher is gone, " << failures << " other failures, " << edits << " edits saved, "
              << editsRefused << " refused as posted, " << posts << " postings, " << differing
              << " stock rows differing" << std::endl;
    EXPECT_EQ(deadlocks, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(posts, kRounds);
    EXPECT_EQ(edits + editsRefused, kRounds);
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(idOf(number), id);
}

// Row locks are what this measures: the server only (SQLite runs one writer at a time).
std::vector<db::Engine> serverOnly() {
    return test::havePostgres() ? std::vector<db::Engine>{db::Engine::Postgres} : std::vector<db::Engine>{};
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditAgainstPostTest);
INSTANTIATE_TEST_SUITE_P(Server, EditAgainstPostTest, ::testing::ValuesIn(serverOnly()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace voucher_transactions_test
