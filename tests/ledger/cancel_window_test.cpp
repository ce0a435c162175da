// The cancel-posting window on both engines, opened through its menu item on
// connections of the program's own and driven through its controls: each
// frame takes its kind's posting back out of the stock book, the lists hold
// the vouchers posted in the current month (opening balances: any period),
// refusals leave stock and flag alone, red-ink lines are checked by their own
// sign, rows gone stale behind the list are refused from the stored head, and
// a failing statement rolls its voucher back.

#include "ledger/FrmQXXZGL.h"
#include "ledger/cancel_lists.h"
#include "ledger/commands.h"
#include "ledger_fixture.h"
#include "platform/program.h"
#include "platform/shortcut_bar.h"
#include "support/menu_run.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"
#include "vouchers/opening/FrmBEIFGL.h"

#include <QTest>
#include <QToolButton>

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::addVoucher;
using vurn::test::isPosted;
using vurn::test::stockRow;
using vurn::test::values;

namespace cancel_window_test {

using vurn::test::u;

using Book = vurn::test::StockBook;

// The stock book without its zero rows: a row a posting made and its cancel
// emptied again counts as the row it was before, missing.
Book withoutZeroRows(Book b) {
    std::erase_if(b, [](const auto& row) { return row.second == StockValues{}; });
    return b;
}

class CancelWindowTest : public test::LedgerTest {
public:
    void SetUp() override {
        LedgerTest::SetUp();
        platform::SortToggle::reset();
        // The set is started and stands in 2026-12, as the session does.
        set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
        set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("12")});
        inst->session.OperatorName = u("张三");
        inst->session.OperatorRights = Rights::all();
        for (const char* code : {"1", "2"})
            test::SetBuilder(set(), &inst->dbs.CommonDatabase).warehouse({u(code), u("仓库") + u(code)});
        for (const char* code : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            test::SetBuilder(set()).material(
                {.code = u(code), .name = u("物资") + u(code), .unit = u("吨"), .leaf = std::nullopt});
    }

    // Opens the window as its menu item does, on a program of its own (its
    // own connections, so the test's connection is a second workstation),
    // and hands it to `drive`.
    void throughMenu(const std::function<void(FrmQXXZGL&)>& drive) {
        bool shown = false;
        dialogs.onModalWindow<FrmQXXZGL>([&](FrmQXXZGL& w) {
            shown = true;
            drive(w);
        });
        const test::MenuRun run = test::runMenuItem(*inst, RegisterLedgerCommands, QStringLiteral("QZXZ"));
        EXPECT_EQ(run.outcome, start::CommandOutcome::Done);
        EXPECT_TRUE(shown);
        EXPECT_EQ(run.logRowsAdded, 1);
    }

    void allowNegativeStock(bool allowed) { setNegativeStockFlag(allowed); }

    // Posts a voucher as its kind's list would; the test fails when refused.
    qint64 posted(VoucherKind kind, const char* number, const char* warehouse, const std::vector<test::LineSpec>& lines,
                  int month = 12, const char* toWarehouse = "", bool gain = true) {
        const qint64 id = addVoucher(set(), kind, u(number), u(warehouse), lines, 2026, month, u(toWarehouse), gain);
        const RunResult r = post(kind, {id});
        EXPECT_TRUE(!r.results.empty() && r.results.front().done()) << number;
        return id;
    }

    static int lineOfId(const platform::ListView& l, qint64 id) {
        for (int i = 1; i <= l.lineCount(); ++i)
            if (l.recordId(i) == id) return i;
        return 0;
    }
    static QStringList lineTexts(const platform::ListView& l, int column = 0) {
        QStringList out;
        for (int i = 1; i <= l.lineCount(); ++i) out << l.text(i, column);
        return out;
    }
    static void chooseFrame(FrmQXXZGL& w, const QString& tool) {
        QToolButton* b = w.ActiveBar->toolButton(tool);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Selects the vouchers in the kind's frame and presses its cancel button, answering Yes.
    void cancel(FrmQXXZGL& w, VoucherKind kind, const std::vector<qint64>& ids) {
        FrmQXXZGL::KindFrame& f = *w.frameOf(postingRule(kind)->kindText);
        chooseFrame(w, f.toolName);
        f.left->clearSelection();
        for (qint64 id : ids) {
            const int line = lineOfId(*f.left, id);
            EXPECT_GT(line, 0) << "voucher " << id << " is not listed";
            if (line > 0) f.left->selectLine(line);
        }
        dialogs.answer(platform::Answer::Yes);
        QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
    }

    test::ScriptedDialogs dialogs;
};

// One voucher of each kind, posted over opening stock and cancelled from its
// own frame: the stock book returns to what it held before the posting.
TEST_P(CancelWindowTest, EachFrameCancelsItsKindBackToTheFormerStock) {
    posted(VoucherKind::OpeningBalance, "Q0", "1",
           {{"A", "10", "123.4567"}, {"B", "3", "10"}, {"C", "10", "100"}, {"D", "10", "100"}, {"E", "10", "100"},
            {"G", "10", "100"}, {"H", "10", "100"}, {"I", "10", "100"}},
           11);
    struct Case {
        VoucherKind kind;
        const char* warehouse;
        test::LineSpec line;
        const char* toWarehouse;
        const char* question;
        const char* completion;
    };
    const Case cases[] = {
        {VoucherKind::OpeningBalance, "2", {"J", "5", "50"}, "", "您确认要将选中的凭单进行取消下账处理减少库存吗？",
         "期初余额凭单取消下账完毕！"},
        {VoucherKind::StockIn, "1", {"C", "5", "55"}, "", "您确认要将选中的入库凭单取消下账减少库存吗？",
         "入库凭单取消下账完毕！"},
        {VoucherKind::PurchaseReturn, "1", {"D", "1", "11"}, "", "您确认要将选中的退货凭单取消下账增加库存吗？",
         "退货凭单取消下账完毕！"},
        {VoucherKind::Stocktake, "1", {"A", "2", "26.5433"}, "", "您确认要将选中的盘点信息取消下账改变库存吗？",
         "盘点凭单取消下账完毕！"},
        {VoucherKind::Transfer, "1", {"B", "1", "3.3333"}, "2", "您确认要将选中的调库凭单取消下账改变库存吗？",
         "调库凭单取消下账完毕！"},
        {VoucherKind::SpecAdjust, "1", {"E", "3", "30", "F", "6", "30"}, "",
         "您确认要将选中的规调凭单取消下账改变库存吗？", "规调凭单取消下账完毕！"},
        {VoucherKind::StockOut, "1", {"G", "1", "10"}, "", "您确认要将选中的出库凭单取消下账增加库存吗？",
         "领料凭单取消下账完毕！"},
        {VoucherKind::ReturnToStock, "1", {"H", "1", "10"}, "", "您确认要将选中的退库凭单取消下账减少库存吗？",
         "退库凭单取消下账完毕！"},
        {VoucherKind::Scrap, "1", {"I", "2", "10"}, "", "您确认要将选中的报废凭单取消下账增加库存吗？",
         "报废凭单取消下账完毕！"},
    };
    std::vector<qint64> ids;
    std::vector<Book> before;
    for (const Case& c : cases) {
        before.push_back(withoutZeroRows(test::stockBook(set())));
        const QByteArray number = "N" + QByteArray::number(int(c.kind));
        ids.push_back(posted(c.kind, number.constData(), c.warehouse, {c.line}, 12, c.toWarehouse));
    }
    expectBookMatchesPostedVouchers();

    throughMenu([&](FrmQXXZGL& w) {
        EXPECT_EQ(w.windowTitle(), u("单据取消下账管理"));
        EXPECT_EQ(w.SpecialFrame1->title(), u("各种凭单取消下账管理 [只显示当前月已经下账凭单]"));
        EXPECT_EQ(w.visibleFrame()->kindText, u("期初"));
        // The gain row shows its stored amount to the cent.
        const platform::ListView& stocktake = *w.frameOf(u("盘点"))->left;
        ASSERT_EQ(stocktake.lineCount(), 1);
        EXPECT_EQ(stocktake.text(1, 12), "26.54");
        EXPECT_EQ(stocktake.text(1, 3), "Y");

        // Cancelled in the reverse order of posting, each back to the book before it.
        for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
            const Case& c = cases[i];
            const PostingRule& rule = *postingRule(c.kind);
            SCOPED_TRACE(rule.kindText.toStdString());
            FrmQXXZGL::KindFrame& f = *w.frameOf(rule.kindText);
            EXPECT_EQ(w.ImageButton1(f.actionButton)->text(), rule.kindText + u("取消下账"));
            chooseFrame(w, f.toolName);
            const int line = lineOfId(*f.left, ids[size_t(i)]);
            ASSERT_GT(line, 0);
            f.left->selectLine(line);
            const int listed = f.left->lineCount();
            dialogs.clear();
            dialogs.answer(platform::Answer::No);
            QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
            EXPECT_TRUE(isPosted(set(), c.kind, ids[size_t(i)]));
            EXPECT_EQ(f.left->lineCount(), listed);

            dialogs.answer(platform::Answer::Yes);
            QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), (QStringList{u(c.question), u(c.question), u(c.completion)}));
            EXPECT_FALSE(isPosted(set(), c.kind, ids[size_t(i)]));
            EXPECT_EQ(withoutZeroRows(test::stockBook(set())), before[size_t(i)]);
            EXPECT_EQ(lineOfId(*f.left, ids[size_t(i)]), 0);
            EXPECT_EQ(f.left->lineCount(), listed - 1);
            if (f.right) {
                EXPECT_EQ(f.right->lineCount(), 0);
            }
            expectBookMatchesPostedVouchers();
            if (c.kind == VoucherKind::Transfer) {
                EXPECT_EQ(stockRow(set(), "B", "1"), values("3", "10.0000"));
            }
            if (c.kind == VoucherKind::Stocktake) {
                EXPECT_EQ(stockRow(set(), "A", "1"), values("10", "123.4567"));
            }
        }
    });
}

// Which vouchers the frames list, and a voucher whose master rows are gone.
TEST_P(CancelWindowTest, ListsHoldThePostedVouchersOfTheMonth) {
    // An opening voucher stamped before the start period, posted long ago.
    const qint64 opening = posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "50", "500"}}, 11);
    set().exec(QStringLiteral("UPDATE QCYET SET ZN = 2025, ZY = 12 WHERE ID = ?"), {opening});
    const qint64 current = posted(VoucherKind::StockOut, "L2", "1", {{"A", "1", "10"}});
    addVoucher(set(), VoucherKind::StockOut, "L1", "1", {{"A", "1", "10"}});  // not posted
    posted(VoucherKind::StockOut, "L0", "1", {{"A", "1", "10"}}, 11);          // another month
    // A red-ink counter-voucher written into this month.
    const qint64 counter = posted(VoucherKind::StockOut, "L3", "1", {{"A", "-2", "-20"}});
    set().exec(QStringLiteral("UPDATE LLDT SET CZ = 1 WHERE ID = ?"), {counter});
    // A stock-in whose supplier and warehouse rows are gone.
    const qint64 orphan = posted(VoucherKind::StockIn, "R1", "9", {{"B", "4", "40"}, {"A", "1", "10"}});
    set().exec(QStringLiteral("UPDATE RKDT SET GBH = ? WHERE ID = ?"), {u("S9"), orphan});
    // A stock-in paid by a payment kind of the set, and a transfer whose
    // warehouse names come from the common database.
    test::SetBuilder(set()).paymentKind({u("01"), u("现金")});
    const qint64 paid = posted(VoucherKind::StockIn, "R2", "1", {{"A", "1", "10"}});
    set().exec(QStringLiteral("UPDATE RKDT SET FKBH = ?, FK = ? WHERE ID = ?"), {u("01"), Money::of("12.5"), paid});
    posted(VoucherKind::Transfer, "D1", "1", {{"A", "1", "10"}}, 12, "2");
    inst->dbs.CommonDatabase.exec(QStringLiteral("UPDATE CK SET MC = ? WHERE BH = ?"), {u("总仓2"), u("2")});

    // Empty columns show as empty text and the fill goes on.
    set().exec(QStringLiteral("UPDATE LLDT SET SBH = NULL, DJE = NULL, ZD = NULL WHERE ID = ?"), {current});
    // An opening voucher of an earlier period whose warehouse row is gone.
    const qint64 gone = posted(VoucherKind::OpeningBalance, "Q9", "9", {{"C", "3", "30"}}, 11);

    throughMenu([&](FrmQXXZGL& w) {
        const platform::ListView& openings = *w.frameOf(u("期初"))->left;
        EXPECT_EQ(lineTexts(openings), (QStringList{"Q0", "Q9"}));
        EXPECT_EQ(openings.text(1, 1), u("√"));
        EXPECT_EQ(openings.text(2, 5), "");
        FrmQXXZGL::KindFrame& out = *w.frameOf(u("领料"));
        EXPECT_EQ(lineTexts(*out.left), (QStringList{"L2", "L3"}));
        EXPECT_EQ(out.left->recordId(1), current);
        EXPECT_EQ(out.left->text(2, 2), "*");
        EXPECT_EQ(out.left->text(1, 8), u("仓库1"));
        EXPECT_EQ((QStringList{out.left->text(1, 5), out.left->text(1, 11), out.left->text(1, 13)}),
                  (QStringList{"", "", ""}));

        FrmQXXZGL::KindFrame& in = *w.frameOf(u("入库"));
        ASSERT_EQ(lineTexts(*in.left), (QStringList{"R1", "R2"}));
        EXPECT_EQ(in.left->text(1, 7), "");  // the supplier's name
        EXPECT_EQ(in.left->text(1, 8), "");  // the warehouse's name
        EXPECT_EQ(in.left->text(1, 16), "9");
        EXPECT_EQ((QStringList{in.left->text(1, 19), in.left->text(1, 20), in.left->text(1, 21)}),
                  (QStringList{"", "0.00", ""}));
        EXPECT_EQ((QStringList{in.left->text(2, 19), in.left->text(2, 20), in.left->text(2, 21)}),
                  (QStringList{u("现金"), "12.50", "01"}));
        const platform::ListView& transfers = *w.frameOf(u("调库"))->left;
        ASSERT_EQ(transfers.lineCount(), 1);
        EXPECT_EQ((QStringList{transfers.text(1, 5), transfers.text(1, 6), transfers.text(1, 12)}),
                  (QStringList{u("仓库1"), u("总仓2"), "2"}));
        // The line lists: single-material, opening and the paired adjustment row.
        EXPECT_EQ(in.right->columnCount(), 11);
        EXPECT_EQ(w.frameOf(u("期初"))->right->columnCount(), 13);
        EXPECT_EQ(w.frameOf(u("规调"))->right->columnCount(), 19);
        w.show();
        chooseFrame(w, in.toolName);
        const QRect r = in.left->visualRect(in.left->model()->index(0, 0));
        QTest::mouseClick(in.left->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(lineTexts(*in.right), (QStringList{"A", "B"}));
        EXPECT_EQ(in.right->text(2, 6), "4.0000");
        // The head list takes several selected rows, the line list one.
        const auto centre = [](const platform::ListView& l, int line) {
            return l.visualRect(l.model()->index(line - 1, 0)).center();
        };
        QTest::mouseClick(in.left->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(*in.left, 2));
        EXPECT_EQ(in.left->selectedLines(), (QList<int>{1, 2}));
        QTest::mouseClick(in.right->viewport(), Qt::LeftButton, {}, centre(*in.right, 1));
        QTest::mouseClick(in.right->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(*in.right, 2));
        EXPECT_EQ(in.right->selectedLines(), QList<int>{2});
        QTest::mouseClick(in.left->viewport(), Qt::LeftButton, {}, centre(*in.left, 1));
        EXPECT_EQ(in.left->selectedLines(), QList<int>{1});
        EXPECT_TRUE(dialogs.messages().empty());

        cancel(w, VoucherKind::StockIn, {orphan});
        EXPECT_EQ(dialogs.texts().back(), u("入库凭单取消下账完毕！"));
        EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, orphan));
        EXPECT_EQ(stockRow(set(), "A", "9"), values("0", "0"));
        EXPECT_EQ(stockRow(set(), "B", "9"), values("0", "0"));
        EXPECT_EQ(lineTexts(*in.left), QStringList{"R2"});

        // The red-ink counter-voucher is cancelled too: it takes its two back out.
        cancel(w, VoucherKind::StockOut, {counter});
        EXPECT_FALSE(isPosted(set(), VoucherKind::StockOut, counter));
        EXPECT_EQ(stockRow(set(), "A", "1"), values("48", "480"));

        // The opening voucher un-posts from its own warehouse code.
        cancel(w, VoucherKind::OpeningBalance, {gone});
        EXPECT_FALSE(isPosted(set(), VoucherKind::OpeningBalance, gone));
        EXPECT_EQ(stockRow(set(), "C", "9"), values("0", "0"));
        EXPECT_EQ(lineTexts(openings), QStringList{"Q0"});
    });
    expectBookMatchesPostedVouchers();
}

// Refusals where negative stock is forbidden leave the stock book and the
// flag as they were; exactly zero passes, and a set that allows negative
// stock cancels what the rule refuses.
TEST_P(CancelWindowTest, RefusalsWhereNegativeStockIsForbidden) {
    struct Case {
        const char* name;
        std::function<qint64(CancelWindowTest&)> make;  // posts what the case needs; the voucher to cancel
        VoucherKind kind;
        bool allowed;   // the set allows negative stock
        bool refused;
    };
    const Case cases[] = {
        {"to-warehouse issued since the transfer",
         [](CancelWindowTest& t) {
             t.posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "5", "50"}}, 11);
             const qint64 id = t.posted(VoucherKind::Transfer, "D1", "1", {{"A", "3", "30"}}, 12, "2");
             t.posted(VoucherKind::StockOut, "L1", "2", {{"A", "1", "10"}});
             return id;
         },
         VoucherKind::Transfer, false, true},
        {"two to-side lines of 6 against 10",
         [](CancelWindowTest& t) {
             t.posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "12", "120"}}, 11);
             const qint64 id = t.posted(VoucherKind::Transfer, "D1", "1", {{"A", "6", "60"}, {"A", "6", "60"}}, 12, "2");
             t.posted(VoucherKind::StockOut, "L1", "2", {{"A", "2", "20"}});
             return id;
         },
         VoucherKind::Transfer, false, true},
        {"a same-material adjustment takes its incoming side back first",
         [](CancelWindowTest& t) {
             t.posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "10", "100"}}, 11);
             const qint64 id = t.posted(VoucherKind::SpecAdjust, "G1", "1", {{"A", "8", "80", "A", "3", "30"}});
             t.posted(VoucherKind::StockOut, "L1", "1", {{"A", "4", "40"}});
             return id;
         },
         VoucherKind::SpecAdjust, false, true},
        {"a gain row after the stock was issued",
         [](CancelWindowTest& t) {
             const qint64 id = t.posted(VoucherKind::Stocktake, "", "1", {{"A", "2", "20"}});
             t.posted(VoucherKind::StockOut, "L1", "1", {{"A", "1", "10"}});
             return id;
         },
         VoucherKind::Stocktake, false, true},
        {"a cancel that raises a row still left below zero",
         [](CancelWindowTest& t) {
             t.allowNegativeStock(true);
             t.posted(VoucherKind::StockOut, "L1", "1", {{"A", "7", "70"}});
             return t.posted(VoucherKind::StockOut, "L2", "1", {{"A", "2", "20"}});
         },
         VoucherKind::StockOut, false, true},
        {"exactly zero passes",
         [](CancelWindowTest& t) { return t.posted(VoucherKind::StockIn, "R1", "1", {{"A", "5", "50"}}); },
         VoucherKind::StockIn, false, false},
        {"a set allowing negative stock passes",
         [](CancelWindowTest& t) {
             t.posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "5", "50"}}, 11);
             const qint64 id = t.posted(VoucherKind::Transfer, "D1", "1", {{"A", "3", "30"}}, 12, "2");
             t.posted(VoucherKind::StockOut, "L1", "2", {{"A", "1", "10"}});
             return id;
         },
         VoucherKind::Transfer, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"KC", "QCYET", "QCYEM", "CKDT", "CKDM", "GTDT", "GTDM", "LLDT", "LLDM", "PYK", "RKDT",
                                  "RKDM"})
            set().exec(QStringLiteral("DELETE FROM ") + u(table));
        setNegativeStockFlag(false);
        const qint64 id = c.make(*this);
        setNegativeStockFlag(false);
        const Book before = test::stockBook(set());
        setNegativeStockFlag(c.allowed);
        dialogs.clear();
        throughMenu([&](FrmQXXZGL& w) { cancel(w, c.kind, {id}); });
        const PostingRule& rule = *postingRule(c.kind);
        const QString completion = rule.kindText == u("盘点") ? u("盘点凭单取消下账完毕！")
                                                             : (rule.kindText + u("凭单取消下账完毕！"));
        if (c.refused) {
            EXPECT_EQ(dialogs.texts().mid(1), (QStringList{negativeStockText(), completion}));
            EXPECT_TRUE(isPosted(set(), c.kind, id));
            EXPECT_EQ(withoutZeroRows(test::stockBook(set())), withoutZeroRows(before));
        } else {
            EXPECT_EQ(dialogs.texts().mid(1), QStringList{completion});
            EXPECT_FALSE(isPosted(set(), c.kind, id));
        }
        expectBookMatchesPostedVouchers();
    }
    EXPECT_EQ(stockRow(set(), "A", "2"), values("-1", "-10"));  // the last case
}

// Three selected, the second refused: the first stays cancelled, the others
// stay posted, and the list is reloaded once after the run.
TEST_P(CancelWindowTest, ARefusalEndsTheRunAfterTheVouchersBeforeIt) {
    posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "3", "30"}}, 11);
    const qint64 first = posted(VoucherKind::ReturnToStock, "K1", "1", {{"A", "2", "20"}});
    const qint64 second = posted(VoucherKind::ReturnToStock, "K2", "1", {{"A", "4", "40"}});
    const qint64 third = posted(VoucherKind::ReturnToStock, "K3", "1", {{"A", "1", "10"}});
    posted(VoucherKind::StockOut, "L1", "1", {{"A", "6", "60"}});  // leaves 4 / 40
    throughMenu([&](FrmQXXZGL& w) {
        cancel(w, VoucherKind::ReturnToStock, {first, second, third});
        EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的退库凭单取消下账减少库存吗？"), negativeStockText(),
                                                u("退库凭单取消下账完毕！")}));
        EXPECT_EQ(lineTexts(*w.frameOf(u("退库"))->left), (QStringList{"K2", "K3"}));
    });
    EXPECT_FALSE(isPosted(set(), VoucherKind::ReturnToStock, first));
    EXPECT_TRUE(isPosted(set(), VoucherKind::ReturnToStock, second));
    EXPECT_TRUE(isPosted(set(), VoucherKind::ReturnToStock, third));
    EXPECT_EQ(stockRow(set(), "A", "1"), values("2", "20"));
    expectBookMatchesPostedVouchers();
}

// Red-ink lines, negative stock forbidden: a cancel is refused exactly when
// one of its decreasing movements would take its row below zero.
TEST_P(CancelWindowTest, RedInkLinesAreCheckedByTheirOwnSign) {
    struct Case {
        const char* name;
        VoucherKind kind;
        test::LineSpec line;
        const char* toWarehouse;
        const char* issuedAfter;  // taken from warehouse 1 after the posting
        bool refused;
    };
    const Case cases[] = {
        {"transfer, sending warehouse short", VoucherKind::Transfer, {"A", "-3", "-30"}, "2", "1", true},
        {"transfer, sending warehouse long enough", VoucherKind::Transfer, {"A", "-3", "-30"}, "2", "0", false},
        {"stock-out, short", VoucherKind::StockOut, {"A", "-2", "-8"}, "", "1", true},
        {"stock-out, long enough", VoucherKind::StockOut, {"A", "-2", "-8"}, "", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"KC", "QCYET", "QCYEM", "CKDT", "CKDM", "LLDT", "LLDM"})
            set().exec(QStringLiteral("DELETE FROM ") + u(table));
        // Warehouse 2 holds what the red-ink transfer takes from it when posted.
        posted(VoucherKind::OpeningBalance, "Q0", "2", {{"A", "5", "50"}}, 11);
        const qint64 id = posted(c.kind, "X1", "1", {c.line}, 12, c.toWarehouse);
        if (QByteArray(c.issuedAfter) != "0") posted(VoucherKind::StockOut, "L9", "1", {{"A", c.issuedAfter, "1"}});
        const Book before = test::stockBook(set());
        dialogs.clear();
        throughMenu([&](FrmQXXZGL& w) { cancel(w, c.kind, {id}); });
        EXPECT_EQ(isPosted(set(), c.kind, id), c.refused);
        EXPECT_EQ(dialogs.texts().contains(negativeStockText()), c.refused);
        if (c.refused) {
            EXPECT_EQ(test::stockBook(set()), before);
        }
        expectBookMatchesPostedVouchers();
    }
}

// Rows gone stale behind the list: each cancel reads the stored head.
TEST_P(CancelWindowTest, StaleRowsAreRefusedFromTheStoredHead) {
    enum Change { UnpostedElsewhere, VoucherPeriodChanged, MonthClosedElsewhere };
    struct Case {
        const char* name;
        VoucherKind kind;
        Change change;
        const char* text;  // the message after the question
        bool completion;
    };
    const Case cases[] = {
        {"stock-out un-posted elsewhere", VoucherKind::StockOut, UnpostedElsewhere,
         "对不起，编号为 [X1] 的出库凭单没有下账，不得取消下账！", true},
        {"stocktake row un-posted elsewhere", VoucherKind::Stocktake, UnpostedElsewhere,
         "对不起，仓库名称为 [仓库1] 物资编码为 [A] 的盘点信息没有下账，不得取消下账！", true},
        {"opening voucher un-posted elsewhere", VoucherKind::OpeningBalance, UnpostedElsewhere,
         "对不起，凭单没有下账，不得取消下账！", true},
        {"stored period changed", VoucherKind::StockOut, VoucherPeriodChanged,
         "对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！", true},
        {"month closed by another workstation", VoucherKind::StockOut, MonthClosedElsewhere,
         "对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 1 月 ]，本次操作取消！", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"KC", "QCYET", "QCYEM", "LLDT", "LLDM", "PYK"})
            set().exec(QStringLiteral("DELETE FROM ") + u(table));
        set().exec(QStringLiteral("UPDATE ZN SET N = ?"), {u("2026")});
        set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {u("12")});
        posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "10", "100"}}, 11);
        const qint64 id = c.kind == VoucherKind::OpeningBalance
                              ? posted(c.kind, "Q1", "1", {{"A", "2", "20"}})
                              : posted(c.kind, "X1", "1", {{"A", "2", "20"}}, 12, "", false);
        // Selected after it: cancelled unless the run ends at the first.
        const qint64 next = c.kind == VoucherKind::OpeningBalance
                                ? posted(c.kind, "Q2", "1", {{"A", "1", "10"}})
                                : posted(c.kind, "X2", "1", {{"A", "1", "10"}}, 12, "", false);
        dialogs.clear();
        Book expected;
        throughMenu([&](FrmQXXZGL& w) {
            // Every list read as the window fills it after opening; then the
            // change behind it, on the test's own connection.
            w.finishFills();
            if (c.change == UnpostedElsewhere) {
                ASSERT_TRUE(unpost(c.kind, {id}).results.at(0).done());
            }
            if (c.change == VoucherPeriodChanged)
                set().exec(QStringLiteral("UPDATE %1 SET ZY = 11 WHERE ID = ?").arg(postingRule(c.kind)->headTable), {id});
            if (c.change == MonthClosedElsewhere) {
                set().exec(QStringLiteral("UPDATE ZN SET N = ?"), {u("2027")});
                set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {u("1")});
            }
            expected = test::stockBook(set());
            cancel(w, c.kind, {id, next});
        });
        ASSERT_GE(dialogs.texts().size(), 2);
        EXPECT_EQ(dialogs.texts()[1], u(c.text));
        EXPECT_EQ(dialogs.texts().size(), c.completion ? 3 : 2);
        EXPECT_EQ(isPosted(set(), c.kind, id), c.change != UnpostedElsewhere);
        EXPECT_EQ(isPosted(set(), c.kind, next), c.change == MonthClosedElsewhere);
        if (c.change == MonthClosedElsewhere) {
            EXPECT_EQ(test::stockBook(set()), expected);
        }
        // The stale voucher moved the stock once, by the first un-post.
        expectBookMatchesPostedVouchers();
    }
}

// A statement failing before a transfer's to-warehouse write rolls the
// whole voucher back, is shown, and no completion message follows.
TEST_P(CancelWindowTest, AFailureRollsTheTransferBackWithoutCompletion) {
    posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "5", "50"}}, 11);
    const qint64 id = posted(VoucherKind::Transfer, "D1", "1", {{"A", "3", "30"}}, 12, "2");
    const qint64 within = posted(VoucherKind::Transfer, "D2", "1", {{"A", "1", "10"}}, 12, "1");
    const Book before = test::stockBook(set());
    // Every write to warehouse 2's stock rows fails.
    if (inst->server()) {
        set().exec(QStringLiteral("CREATE FUNCTION refuse_to_side() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                  "'KC refused'; END $$ LANGUAGE plpgsql"));
        set().exec(QStringLiteral("CREATE TRIGGER refuse_to_side BEFORE UPDATE ON KC FOR EACH ROW WHEN (NEW.CKBH = '2') "
                                  "EXECUTE FUNCTION refuse_to_side()"));
    } else {
        set().exec(QStringLiteral("CREATE TRIGGER refuse_to_side BEFORE UPDATE ON KC WHEN NEW.CKBH = '2' BEGIN "
                                  "SELECT RAISE(ABORT, 'KC refused'); END"));
    }
    throughMenu([&](FrmQXXZGL& w) {
        cancel(w, VoucherKind::Transfer, {id, within});
        EXPECT_EQ(w.frameOf(u("调库"))->left->lineCount(), 2);
    });
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].icon, platform::Icon::Warning);
    EXPECT_FALSE(dialogs.texts()[1].isEmpty());
    // The run ended there: the transfer after it was not tried.
    EXPECT_TRUE(isPosted(set(), VoucherKind::Transfer, id));
    EXPECT_TRUE(isPosted(set(), VoucherKind::Transfer, within));
    EXPECT_EQ(test::stockBook(set()), before);
    expectBookMatchesPostedVouchers();
}

// A list whose fill fails shows why; the other kinds' lists still fill.
TEST_P(CancelWindowTest, AFailingFillIsShownAndTheOtherListsFill) {
    posted(VoucherKind::OpeningBalance, "Q0", "1", {{"A", "5", "50"}}, 11);
    posted(VoucherKind::StockIn, "R1", "1", {{"A", "1", "10"}});
    posted(VoucherKind::Scrap, "P1", "1", {{"A", "1", "10"}});
    // The payment kinds the stock-in and stock-out lists look up are gone.
    set().exec(QStringLiteral("ALTER TABLE FKLB RENAME TO FKLB_GONE"));
    throughMenu([&](FrmQXXZGL& w) {
        // The lists not shown fill after the window opens.
        w.finishFills();
        ASSERT_EQ(dialogs.messages().size(), 2u);
        for (const auto& m : dialogs.messages()) {
            EXPECT_EQ(m.icon, platform::Icon::Warning);
            EXPECT_FALSE(m.text.isEmpty());
        }
        EXPECT_EQ(w.frameOf(u("入库"))->left->lineCount(), 0);
        EXPECT_EQ(lineTexts(*w.frameOf(u("报废"))->left), QStringList{"P1"});
        EXPECT_EQ(lineTexts(*w.frameOf(u("期初"))->left), QStringList{"Q0"});
    });
    set().exec(QStringLiteral("ALTER TABLE FKLB_GONE RENAME TO FKLB"));
}

// The window's own parts: frames keep their rows while hidden, the all-kinds
// button is inert, nothing selected still ends in the completion message,
// Ctrl+Q closes.
TEST_P(CancelWindowTest, FramesButtonsAndKeys) {
    posted(VoucherKind::StockIn, "R1", "1", {{"A", "1", "10"}});
    throughMenu([&](FrmQXXZGL& w) {
        const QStringList tools = {u("期初余额"), u("入库凭单"), u("入库退货"), u("物资盘点"), u("调库凭单"),
                                   u("规格调整"), u("领料凭单"), u("领料退库"), u("物资报废")};
        QStringList names, captions;
        for (const auto& f : w.frames()) {
            names << f.toolName;
            captions << f.frame->title();
        }
        EXPECT_EQ(names, tools);
        EXPECT_EQ(captions, (QStringList{u("【期初余额凭单】"), u("【入库凭单】"), u("【退货凭单】"), u("【盘点信息】"),
                                         u("【调库凭单】"), u("【规调凭单】"), u("【领料凭单】"), u("【退库凭单】"),
                                         u("【报废凭单】")}));
        FrmQXXZGL::KindFrame& in = *w.frameOf(u("入库"));
        EXPECT_EQ((std::array{in.actionButton, in.refreshButton}), (std::array{1, 3}));
        EXPECT_EQ(w.ImageButton1(19)->text(), u("期初刷新"));
        chooseFrame(w, u("入库凭单"));
        in.left->selectLine(1);
        chooseFrame(w, u("物资报废"));
        w.toolClicked(u("暂估"));
        EXPECT_EQ(w.visibleFrame()->kindText, u("报废"));
        chooseFrame(w, u("入库凭单"));
        EXPECT_EQ(in.left->selectedLines(), QList<int>{1});

        QTest::mouseClick(w.ImageButton1(2), Qt::LeftButton);
        // A kind text outside the nine reloads and cancels nothing.
        w.ReloadCancelList(u("暂估"));
        EXPECT_TRUE(w.CancelPostingOfKind(u("暂估")).results.empty());
        EXPECT_EQ(in.left->selectedLines(), QList<int>{1});
        EXPECT_TRUE(isPosted(set(), VoucherKind::StockIn, in.left->recordId(1)));
        EXPECT_TRUE(dialogs.messages().empty());
        in.left->clearSelection();
        dialogs.answer(platform::Answer::Yes);
        QTest::mouseClick(w.ImageButton1(in.actionButton), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的入库凭单取消下账减少库存吗？"), u("入库凭单取消下账完毕！")}));
        EXPECT_EQ(in.left->lineCount(), 1);

        QTest::keyClick(&w, Qt::Key_Q);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible());
    });
}

// The one splitter component in its two sets of numbers, the cancel
// window's frames and the opening-balance list: a release lays the lists out
// by the rule within the limits, a double click puts the defaults back for
// that splitter only.
TEST_P(CancelWindowTest, SplitterReleasesAndDoubleClicksInBothSets) {
    FrmQXXZGL cancelWindow(inst->session, inst->dbs);
    vouchers::FrmBEIFGL openingList(inst->session, inst->dbs);
    FrmQXXZGL::KindFrame& transfers = *cancelWindow.frameOf(u("调库"));
    struct Splitter {
        platform::SplitterDrag& drag;
        platform::SplitterBar* bar;
    };
    const Splitter splitters[] = {{transfers.splitter, transfers.bar}, {openingList.splitter(), openingList.PS1}};
    enum { Cancel, Opening };
    struct Case {
        const char* name;
        int splitter;
        int pressAt;       // the pointer's x on the bar
        int releasedLeft;  // where the bar's left edge is let go
        bool doubleClick;  // then a double click
        int leftWidth, barLeft, rightLeft, rightWidth;
    };
    const Case cases[] = {
        {"release where pressed lays out by the rule", Cancel, 50, 5280, false, 5185, 5280, 5385, 2305},
        {"release at the upper limit stays", Cancel, 0, 7000, false, 6905, 7000, 7105, 585},
        {"release beyond the upper limit restores the default", Cancel, 0, 7015, false, 5205, 5280, 5370, 2325},
        {"release at the lower limit stays", Cancel, 0, 300, false, 205, 300, 405, 7285},
        {"release below the lower limit snaps", Cancel, 0, 285, false, 2425, 2520, 2625, 5065},
        {"release past the frame's left edge snaps", Cancel, 0, -720, false, 2425, 2520, 2625, 5065},
        {"a double click after a drag restores the default", Cancel, 0, 6280, true, 5205, 5280, 5370, 2325},
        {"opening list: release where pressed", Opening, 50, 7875, false, 7820, 7875, 7980, 1380},
        {"opening list: release at the upper limit stays", Opening, 0, 9000, false, 8945, 9000, 9105, 255},
        {"opening list: beyond the upper limit", Opening, 0, 9015, false, 7845, 7875, 7965, 1395},
        {"opening list: release at the lower limit stays", Opening, 0, 300, false, 245, 300, 405, 8955},
        {"opening list: below the lower limit snaps", Opening, 0, 285, false, 2465, 2520, 2625, 6735},
        {"opening list: a double click restores the default", Opening, 0, 5000, true, 7845, 7875, 7965, 1395},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Splitter& s = splitters[c.splitter];
        emit s.bar->doubleClicked();
        const int from = s.drag.layout().barLeft;
        emit s.bar->pressed(Qt::LeftButton, c.pressAt);
        emit s.bar->released(c.releasedLeft == from ? c.pressAt : c.releasedLeft - from);
        if (c.doubleClick) emit s.bar->doubleClicked();
        EXPECT_EQ(s.drag.dragX(), platform::SplitterDrag::kNoDrag);
        const platform::SplitterLayout& l = s.drag.layout();
        EXPECT_EQ((std::array{l.leftWidth, l.barLeft, l.rightLeft, l.rightWidth}),
                  (std::array{c.leftWidth, c.barLeft, c.rightLeft, c.rightWidth}));
    }
    // The other frames keep their places: their lists open apart from the default.
    EXPECT_EQ(cancelWindow.frameOf(u("入库"))->splitter.layout().rightLeft, 5355);
    EXPECT_EQ(cancelWindow.frameOf(u("入库"))->splitter.layout().rightWidth, 2355);
    EXPECT_EQ(cancelWindow.frameOf(u("盘点"))->bar, nullptr);
    // Choosing another kind forgets a drag in progress.
    emit transfers.bar->pressed(Qt::LeftButton, 0);
    cancelWindow.toolClicked(u("领料凭单"));
    EXPECT_EQ(transfers.splitter.dragX(), platform::SplitterDrag::kNoDrag);
}

// The menu item checks the operator's right in the session.
TEST_P(CancelWindowTest, TheMenuItemNeedsTheAccountingRight) {
    const test::MenuRun run = test::runMenuItem(*inst, RegisterLedgerCommands, QStringLiteral("QZXZ"), [](Session& s) {
        s.OperatorRights = Rights::all();
        s.OperatorRights.FGFGL = false;
    });
    EXPECT_EQ(run.outcome, start::CommandOutcome::Refused);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO")).toLongLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CancelWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace cancel_window_test
