// The posting manager window on both engines, driven through its controls:
// the frames list the unposted vouchers of every period, a run stops at the
// first refusal, each frame posts its kind into the stock book, the line
// views, sorting and splitters, and the menu's ways to the window.

#include "ledger/FrmXZGL.h"
#include "ledger/commands.h"
#include "ledger_fixture.h"
#include "platform/shortcut_bar.h"
#include "start/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QSet>

#include <map>
#include <QTest>
#include <QToolButton>

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::addVoucher;
using vurn::test::isPosted;
using vurn::test::stockRow;
using vurn::test::values;

namespace posting_manager_test {

using vurn::test::u;

// Drives the posting manager window through its real buttons, lists and splitter bar, then checks
// the result in the account set's tables as well as on screen. A typical test adds vouchers, calls
// open(), brings a frame to the front, selects lines, queues the dialog answers and only then
// clicks the posting button. The answers must come before the click because the question is raised
// inside it. The fixture owns the window and the scripted dialogs, and the tests share its account
// set helpers for the stock book. A smaller fixture at the end covers the menu and navigator ways
// in.
class PostingManagerTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The sort direction is state shared by the lists and outlives a window, so a header click
        // in an earlier test would otherwise decide which way the first click here sorts.
        platform::SortToggle::reset();
        // The account set's copy names the warehouses of most lists; the
        // transfer list looks its two up in the common database.
        for (const char* code : {"1", "2"})
            test::SetBuilder(set(), &inst->dbs.CommonDatabase).warehouse({u(code), u("仓库") + u(code)});
        test::SetBuilder(set()).material({.code = u("A"), .name = u("水泥"), .unit = u("吨"), .leaf = std::nullopt});
    }
    void TearDown() override {
        // The window was built on the session and databases of inst, so it has to go before the
        // base class tears those down.
        window.reset();
        LedgerTest::TearDown();
    }
    // Vouchers a test wants to see at once are added before this call, because the checks read the
    // lists straight after it with no refresh. The fixture keeps ownership, so the reference stays
    // valid even after the window is closed.
    FrmXZGL& open() {
        window = std::make_unique<FrmXZGL>(inst->session, inst->dbs);
        return *window;
    }
    // Lines count from 1 up to and including lineCount(), while columns count from 0.
    static QStringList lineTexts(const platform::ListView& l, int column = 0) {
        QStringList out;
        for (int i = 1; i <= l.lineCount(); ++i) out << l.text(i, column);
        return out;
    }
    // Clicks a line of a list as the user does, Ctrl adding it to the selection.
    static void clickLine(platform::ListView& l, int line, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // List lines start at 1 and model rows at 0, hence the minus one. The rectangle is in
        // viewport coordinates, so the click goes to the viewport and not to the list itself.
        const QRect r = l.visualRect(l.model()->index(line - 1, 0));
        QTest::mouseClick(l.viewport(), Qt::LeftButton, m, r.center());
    }
    void chooseFrame(FrmXZGL& w, const QString& tool) {
        QToolButton* b = w.ActiveBar->toolButton(tool);
        // A fatal assertion leaves only this helper: the calling test is marked failed but goes on
        // with whichever frame was in front.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    test::ScriptedDialogs dialogs;
    std::unique_ptr<FrmXZGL> window;
};

TEST_P(PostingManagerTest, FramesListTheUnpostedVouchersOfEveryPeriod) {
    // C3 is posted before the window opens, so its absence from the list below shows that posted
    // vouchers are left out.
    const qint64 posted = addVoucher(set(), VoucherKind::StockIn, "C3", "1", {{"A", "1", "10"}});
    ASSERT_TRUE(post(VoucherKind::StockIn, {posted}).results.at(0).done());
    addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "2", "20"}});
    // An earlier month, and a warehouse that is no longer in the master table.
    addVoucher(set(), VoucherKind::StockIn, "C1", "9", {{"A", "3", "30"}}, 2026, 10);
    // The last argument, false, makes this a stocktake that lowers the stock; the list shows it as
    // K in column 4. The amount 10.1234 has four decimals so that the two-decimal display, 10.12,
    // can be told from the stored value.
    addVoucher(set(), VoucherKind::Stocktake, "", "2", {{"A", "1", "10.1234"}}, 2026, 12, {}, false);
    addVoucher(set(), VoucherKind::Transfer, "D1", "1", {{"A", "1", "1"}}, 2026, 12, u("2"));

    FrmXZGL& w = open();
    ASSERT_NE(w.visibleFrame(), nullptr);
    EXPECT_EQ(w.visibleFrame()->kindText, u("期初"));
    EXPECT_EQ(w.windowTitle(), u("单据下账管理"));

    const platform::ListView& in = *w.frameOf(u("入库"))->left;
    // C2 was added before C1, so this order cannot come from the order of insertion.
    EXPECT_EQ(lineTexts(in), (QStringList{"C1", "C2"}));
    EXPECT_EQ(in.text(1, 8), "");  // the missing warehouse's name
    EXPECT_EQ(in.text(1, 17), "2026");
    EXPECT_EQ(in.text(1, 18), "10");
    EXPECT_EQ(in.text(2, 8), u("仓库1"));
    EXPECT_EQ(in.heading(0), u("   入库单号"));
    EXPECT_EQ((std::array{in.columnWidthTwips(0), in.columnWidthTwips(1), in.columnWidthTwips(14)}),
              (std::array{2540, 882, 0}));

    FrmXZGL::KindFrame& stocktake = *w.frameOf(u("盘点"));
    // A stocktake row carries its own material, so its frame has one list only. Code that handles
    // frames in general has to allow for a null right list.
    EXPECT_EQ(stocktake.right, nullptr);
    ASSERT_EQ(stocktake.left->lineCount(), 1);
    EXPECT_EQ(stocktake.left->text(1, 0), "A");
    EXPECT_EQ(stocktake.left->text(1, 4), "K");
    EXPECT_EQ(stocktake.left->text(1, 12), "10.12");
    const platform::ListView& transfers = *w.frameOf(u("调库"))->left;
    ASSERT_EQ(transfers.lineCount(), 1);
    EXPECT_EQ(transfers.text(1, 6), u("仓库2"));
    EXPECT_EQ(w.frameOf(u("期初"))->left->lineCount(), 0);
    // A kind without a frame gives a null pointer, so the result of frameOf() can be dereferenced
    // only for kinds known to have one.
    EXPECT_EQ(w.frameOf(u("暂估")), nullptr);

    // Switching frames keeps rows and selection; an unknown tool changes nothing.
    chooseFrame(w, u("入库凭单"));
    EXPECT_EQ(w.visibleFrame()->kindText, u("入库"));
    w.frameOf(u("入库"))->left->selectLine(2);
    chooseFrame(w, u("物资盘点"));
    // Called directly, since chooseFrame() fails the test when the bar has no button of that name.
    w.toolClicked(u("暂估"));
    EXPECT_EQ(w.visibleFrame()->kindText, u("盘点"));
    chooseFrame(w, u("入库凭单"));
    EXPECT_EQ(w.frameOf(u("入库"))->left->selectedLines(), QList<int>{2});
    EXPECT_TRUE(dialogs.messages().empty());
}

// Opening stock of A in warehouse 1, then three stock-out vouchers of which
// the second needs more than there is.
TEST_P(PostingManagerTest, ThreeVouchersWithTheSecondRefusedStopsAfterTheFirst) {
    const qint64 opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "10", "100"}}, 2026, 11);
    ASSERT_TRUE(post(VoucherKind::OpeningBalance, {opening}).results.at(0).done());
    const qint64 first = addVoucher(set(), VoucherKind::StockOut, "L1", "1", {{"A", "4", "40"}});
    // After L1 the stock of A is 10 - 4 = 6. Either line of L2 would fit alone, but together they
    // need 7, so the refusal depends on the lines being added up.
    const qint64 second = addVoucher(set(), VoucherKind::StockOut, "L2", "1", {{"A", "5", "50"}, {"A", "2", "20"}});
    // L3 needs just 1 of the 6 left and would post if it were tried. That it stays unposted is
    // what proves the run stopped at L2.
    const qint64 third = addVoucher(set(), VoucherKind::StockOut, "L3", "1", {{"A", "1", "10"}});

    FrmXZGL& w = open();
    chooseFrame(w, u("领料凭单"));
    FrmXZGL::KindFrame& out = *w.frameOf(u("领料"));
    ASSERT_EQ(lineTexts(*out.left), (QStringList{"L1", "L2", "L3"}));
    // selectLine() adds to the selection, so all three vouchers go into one run.
    for (int line = 1; line <= 3; ++line) out.left->selectLine(line);

    dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w.ImageButton1(out.actionButton), Qt::LeftButton);

    // One question covers the whole run. A refusal for lack of stock is followed by the completion
    // text all the same, whereas a database error is not, as
    // AFailedRunShowsItsErrorAndNoCompletion checks.
    EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的出库凭单下账减少库存吗？"), negativeStockText(),
                                            u("领料凭单下账完毕！")}));
    EXPECT_TRUE(isPosted(set(), VoucherKind::StockOut, first));
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockOut, second));
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockOut, third));
    // 10 - 4 = 6 in quantity and 100 - 40 = 60 in amount: only L1 has reached the book.
    EXPECT_EQ(stockRow(set(), "A", "1"), values("6", "60"));
    EXPECT_EQ(lineTexts(*out.left), (QStringList{"L2", "L3"}));
    EXPECT_EQ(out.right->lineCount(), 0);
    expectBookMatchesPostedVouchers();
}

// One voucher of each kind, each posted from its own frame after a first
// answer No to its question.
TEST_P(PostingManagerTest, EachFramePostsItsKindIntoTheStockBook) {
    test::SetBuilder(set()).material({.code = u("B"), .name = u("砂"), .leaf = std::nullopt});
    struct Case {
        VoucherKind kind;
        const char* warehouse;
        test::LineSpec line;
        const char* toWarehouse;
    };
    // The order matters, because negative stock is refused. The transfer has to put A into
    // warehouse 2 before the stock-out there, and the adjustment has to turn 3 of A into 6 of B
    // before B is scrapped.
    const Case cases[] = {
        {VoucherKind::OpeningBalance, "1", {"A", "20", "200"}, nullptr},
        {VoucherKind::StockIn, "1", {"A", "5", "55"}, nullptr},
        {VoucherKind::PurchaseReturn, "1", {"A", "1", "11"}, nullptr},
        {VoucherKind::Stocktake, "1", {"A", "1", "10"}, nullptr},
        {VoucherKind::Transfer, "1", {"A", "2", "20"}, "2"},
        {VoucherKind::SpecAdjust, "1", {"A", "3", "30", "B", "6", "30"}, nullptr},
        {VoucherKind::StockOut, "2", {"A", "1", "10"}, nullptr},
        {VoucherKind::ReturnToStock, "2", {"A", "1", "10"}, nullptr},
        {VoucherKind::Scrap, "1", {"B", "2", "10"}, nullptr},
    };
    // Runs parallel to cases: ids[i] is the voucher made from cases[i], and the loop below relies
    // on that.
    std::vector<qint64> ids;
    for (const Case& c : cases)
        ids.push_back(addVoucher(set(), c.kind, u("N%1").arg(int(c.kind)), u(c.warehouse), {c.line}, 2026, 12,
                                 c.toWarehouse ? u(c.toWarehouse) : QString()));

    FrmXZGL& w = open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PostingRule& rule = *postingRule(cases[i].kind);
        SCOPED_TRACE(rule.kindText.toStdString());
        FrmXZGL::KindFrame& f = *w.frameOf(rule.kindText);
        chooseFrame(w, f.toolName);
        ASSERT_EQ(f.left->lineCount(), 1);
        EXPECT_EQ(f.left->recordId(1), ids[i]);
        f.left->selectLine(1);
        // Clearing here makes the count of three below belong to this kind alone: the question
        // answered No, the question answered Yes, and the completion text.
        dialogs.clear();
        dialogs.answer(platform::Answer::No);
        QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
        EXPECT_FALSE(isPosted(set(), cases[i].kind, ids[i]));
        // The selection survives a No, which is why the second click needs no new selectLine().
        EXPECT_EQ(f.left->selectedLines(), QList<int>{1});

        dialogs.answer(platform::Answer::Yes);
        QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
        EXPECT_TRUE(isPosted(set(), cases[i].kind, ids[i]));
        EXPECT_EQ(f.left->lineCount(), 0);
        ASSERT_EQ(dialogs.texts().size(), 3);
        EXPECT_TRUE(dialogs.texts().back().endsWith(u("下账完毕！")));
        expectBookMatchesPostedVouchers();
    }
    // Quantity of A in warehouse 1: 20 + 5 - 1 + 1 - 2 - 3 = 20. Amount: 200 + 55 - 11 + 10 - 20 -
    // 30 = 204. The stock-out and the return take place in warehouse 2 and cancel out there,
    // leaving the transferred 2 and 20.
    EXPECT_EQ(stockRow(set(), "A", "1"), values("20", "204"));
    EXPECT_EQ(stockRow(set(), "A", "2"), values("2", "20"));
    EXPECT_EQ(stockRow(set(), "B", "1"), values("4", "20"));
}

TEST_P(PostingManagerTest, AFailedRunShowsItsErrorAndNoCompletion) {
    const qint64 id = addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "1", "10"}});
    FrmXZGL& w = open();
    FrmXZGL::KindFrame& in = *w.frameOf(u("入库"));
    in.left->selectLine(1);
    // A has no stock row yet, so posting has to insert one into KC, and that is the statement made
    // to fail.
    test::refuse(set(), u("KC"), u("INSERT"));
    dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w.ImageButton1(in.actionButton), Qt::LeftButton);
    // Lifted before the assertions, so that a fatal one cannot leave the refusal in place.
    test::allow(set(), u("KC"));

    // The question and the warning, and nothing after them.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].icon, platform::Icon::Warning);
    EXPECT_FALSE(dialogs.texts().contains(u("入库凭单下账完毕！")));
    EXPECT_FALSE(isPosted(set(), VoucherKind::StockIn, id));
    EXPECT_EQ(in.left->lineCount(), 1);
    expectBookMatchesPostedVouchers();
}

TEST_P(PostingManagerTest, ClickedVouchersShowTheirLinesInListOrder) {
    addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"Z", "1", "1"}, {"A", "2", "3.5"}});
    addVoucher(set(), VoucherKind::StockIn, "C2", "1", {{"A", "7", "7"}});
    addVoucher(set(), VoucherKind::SpecAdjust, "G1", "1", {{"A", "3", "30", "Y", "6", "30"}});

    FrmXZGL& w = open();
    // The clicks below aim at row rectangles, so the window is shown first to have its lists laid
    // out.
    w.show();
    chooseFrame(w, u("入库凭单"));
    FrmXZGL::KindFrame& in = *w.frameOf(u("入库"));
    // The lower voucher is clicked first, so that click order and list order differ and the right
    // list can be seen to follow the latter.
    clickLine(*in.left, 2);
    clickLine(*in.left, 1, Qt::ControlModifier);
    // The upper voucher first, each voucher's lines by material code; a
    // material missing from the catalogue still shows its line.
    EXPECT_EQ(lineTexts(*in.right), (QStringList{"A", "Z", "A"}));
    EXPECT_EQ(lineTexts(*in.right, 1), (QStringList{u("水泥"), "", u("水泥")}));
    EXPECT_EQ(in.right->text(1, 3), u("吨"));
    // Quantities are shown with four decimals and amounts with two: 2 becomes 2.0000 here, and the
    // 7 of C2 becomes 7.00 in column 8.
    EXPECT_EQ(in.right->text(1, 6), "2.0000");
    EXPECT_EQ(in.right->text(3, 8), "7.00");
    EXPECT_EQ(in.right->heading(6), u("入库数量   "));

    FrmXZGL::KindFrame& adjust = *w.frameOf(u("规调"));
    chooseFrame(w, u("规格调整"));
    clickLine(*adjust.left, 1);
    // An adjustment line names two materials but stays one row, the source from column 0 and the
    // target from column 9.
    ASSERT_EQ(adjust.right->lineCount(), 1);
    EXPECT_EQ(adjust.right->text(1, 0), "A");
    EXPECT_EQ(adjust.right->text(1, 9), "Y");
    EXPECT_EQ(adjust.right->text(1, 15), "6.0000");

    // A refresh empties both lists; a click that leaves nothing selected shows no lines.
    QTest::mouseClick(w.ImageButton1(in.refreshButton), Qt::LeftButton);
    EXPECT_EQ(in.right->lineCount(), 0);
    EXPECT_EQ(in.left->lineCount(), 2);
    EXPECT_TRUE(in.left->selectedLines().isEmpty());
}

TEST_P(PostingManagerTest, HeaderClicksSortByTheSharedToggleAndPostingFollowsTheShownOrder) {
    // With 5 in stock and two scrap vouchers of 3 each, whichever is posted first leaves 2 and the
    // other is refused, so the outcome reveals the posting order.
    const qint64 opening = addVoucher(set(), VoucherKind::OpeningBalance, "Q1", "1", {{"A", "5", "50"}}, 2026, 11);
    ASSERT_TRUE(post(VoucherKind::OpeningBalance, {opening}).results.at(0).done());
    addVoucher(set(), VoucherKind::Scrap, "P1", "1", {{"A", "3", "30"}});
    addVoucher(set(), VoucherKind::Scrap, "P2", "1", {{"A", "3", "30"}});

    FrmXZGL& w = open();
    w.show();
    chooseFrame(w, u("物资报废"));
    FrmXZGL::KindFrame& scrap = *w.frameOf(u("报废"));
    QHeaderView* header = scrap.left->header();
    // Header positions are relative to the header's viewport; the 5 puts the click inside the
    // section and off its edge. The first click after the reset sorts descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(lineTexts(*scrap.left), (QStringList{"P2", "P1"}));
    QTest::mouseClick(scrap.right->header()->viewport(), Qt::LeftButton, {},
                      QPoint(scrap.right->header()->sectionViewportPosition(0) + 5, 5));
    // This list has never been clicked before, yet it sorts ascending: the direction flips from
    // one click to the next across lists and is not kept for each list.
    EXPECT_EQ(scrap.right->sortOrder(), Qt::AscendingOrder);

    // Both selected: P2 is posted first, and P1 then finds too little stock.
    scrap.left->selectLine(1);
    scrap.left->selectLine(2);
    dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w.ImageButton1(scrap.actionButton), Qt::LeftButton);
    EXPECT_EQ(lineTexts(*scrap.left), QStringList{"P1"});
    // Index 0 is the question. value() gives an empty string when the refusal is absent, so the
    // check fails instead of reading past the end.
    EXPECT_EQ(dialogs.texts().value(1), negativeStockText());
    expectBookMatchesPostedVouchers();
}

// A material named with a line break: the stocktake list's rows are one
// line high whichever row comes first. After posting one of many vouchers,
// the list read anew shows the rows around it where they stood, though they
// come after the rows listed at once.
TEST_P(PostingManagerTest, RowsAreOneLineHighAndPostingKeepsTheReadersPlace) {
    test::SetBuilder(set()).material(
        {.code = u("B"), .name = u("中建材华北区域\n建筑材料供应链"), .unit = u("吨"), .leaf = std::nullopt});
    const qint64 broken = addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"B", "1", "10"}});
    const qint64 plain = addVoucher(set(), VoucherKind::Stocktake, "", "1", {{"A", "1", "10"}});
    set().exec(QStringLiteral("UPDATE PYK SET RQ = ? WHERE ID = ?"), {QDate(2026, 12, 2), plain});
    std::map<QString, qint64> ids;
    for (int i = 1; i <= 250; ++i) {
        const QString number = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
        ids[number] = addVoucher(set(), VoucherKind::StockIn, number, "1", {{"A", "1", "1"}});
    }

    FrmXZGL& w = open();
    w.show();
    // Collects the distinct row heights; a set of size one means that all the rows are equally
    // high.
    auto heights = [](const platform::ListView& l) {
        QSet<int> out;
        for (int i = 0; i < l.lineCount(); ++i) out << l.visualRect(l.model()->index(i, 0)).height();
        return out;
    };
    chooseFrame(w, u("物资盘点"));
    FrmXZGL::KindFrame& counts = *w.frameOf(u("盘点"));
    ASSERT_EQ(counts.left->lineCount(), 2);
    ASSERT_TRUE(counts.left->text(1, 1).contains(u'\n'));
    const QSet<int> brokenFirst = heights(*counts.left);
    set().exec(QStringLiteral("UPDATE PYK SET RQ = ? WHERE ID = ?"), {QDate(2026, 12, 3), broken});
    QTest::mouseClick(w.ImageButton1(counts.refreshButton), Qt::LeftButton);
    // Waits for the rows that a refresh leaves to be listed later, so that the whole list is
    // compared.
    w.finishFill(u("盘点"));
    // Makes sure that the changed date really moved the other row to the top; otherwise the two
    // height sets would come from the same order.
    ASSERT_FALSE(counts.left->text(1, 1).contains(u'\n'));
    EXPECT_EQ(brokenFirst.size(), 1);
    EXPECT_EQ(brokenFirst, heights(*counts.left));

    chooseFrame(w, u("入库凭单"));
    FrmXZGL::KindFrame& in = *w.frameOf(u("入库"));
    platform::ListView& l = *in.left;
    ASSERT_EQ(l.lineCount(), 250);
    l.scrollTo(l.model()->index(179, 0), QAbstractItemView::PositionAtCenter);
    l.selectLine(180);
    QCoreApplication::processEvents();
    ASSERT_EQ(l.text(180, 0), "R180");
    // Finds a voucher by number because line numbers move once one is posted. The rectangle is
    // relative to the viewport, so equal rectangles mean the same place on screen; a voucher no
    // longer listed gives an empty one.
    auto rectOf = [&l](const QString& number) {
        for (int line = 1; line <= l.lineCount(); ++line)
            if (l.text(line, 0) == number) return l.visualRect(l.model()->index(line - 1, 0));
        return QRect();
    };
    const QRect acted = rectOf("R180");
    const QRect above = rectOf("R179");
    ASSERT_TRUE(l.viewport()->rect().contains(rectOf("R181")));

    dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w.ImageButton1(in.actionButton), Qt::LeftButton);
    EXPECT_TRUE(isPosted(set(), VoucherKind::StockIn, ids["R180"]));
    EXPECT_EQ(rectOf("R180"), QRect());
    // The rows above stay where they stood; the next takes the posted one's line.
    EXPECT_EQ(rectOf("R181"), acted);
    EXPECT_EQ(rectOf("R179"), above);
    // Checked before finishFill(), so the rows around the reader's place must be there as soon as
    // the posting returns.
    EXPECT_TRUE(l.viewport()->rect().contains(rectOf("R182")));
    // The rest of the list still comes.
    w.finishFill(u("入库"));
    EXPECT_EQ(l.lineCount(), 249);
    // Rows that arrive later must not push the visible ones away.
    EXPECT_EQ(rectOf("R181"), acted);

    // 刷新 reads the list anew and leaves the rows where the reader saw them.
    QTest::mouseClick(w.ImageButton1(in.refreshButton), Qt::LeftButton);
    EXPECT_EQ(rectOf("R181"), acted);
    w.finishFill(u("入库"));
    EXPECT_EQ(l.lineCount(), 249);
    EXPECT_EQ(rectOf("R181"), acted);
    EXPECT_TRUE(l.viewport()->rect().contains(rectOf("R182")));
}

TEST_P(PostingManagerTest, SplittersShareTheFrameWidth) {
    FrmXZGL& w = open();
    FrmXZGL::KindFrame& f = *w.frameOf(u("入库"));
    struct Case {
        int releasedAt;  // the bar's Left when let go
        int leftWidth, barLeft, rightLeft, rightWidth;
    };
    // Positions are in twips, 15 to a pixel. Within 300 to 7000 the bar stays where it is
    // released: at 7000 the left list is 7000 - 95 = 6905 wide, the right one starts at 7000 + 105
    // = 7105 and is 7690 - 7105 = 585 wide. One pixel beyond either end, at 285 or 7015, the bar
    // jumps to a fixed layout with its Left at 2520 or 5280.
    const Case cases[] = {
        {7000, 6905, 7000, 7105, 585}, {7015, 5205, 5280, 5370, 2325}, {300, 205, 300, 405, 7285},
        {285, 2425, 2520, 2625, 5065}, {5280, 5185, 5280, 5385, 2305},
    };
    platform::SplitterDrag& s = f.splitter;
    // The lists open apart from the design layout.
    EXPECT_EQ(s.layout().rightLeft, 5355);
    EXPECT_EQ(s.layout().rightWidth, 2355);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        // A double click puts the bar back at 5280, so each case starts from the same place
        // whatever the last one left behind.
        emit f.bar->doubleClicked();
        emit f.bar->pressed(Qt::LeftButton, 50);
        emit f.bar->moved(50);  // the same x: the bar stays
        EXPECT_EQ(s.layout().barLeft, 5280);
        // The release adds its x to the bar's Left without taking off the 50 of the press: for the
        // first case 5280 + 1720 = 7000.
        emit f.bar->released(c.releasedAt - 5280);
        EXPECT_EQ(s.dragX(), platform::SplitterDrag::kNoDrag);
        const platform::SplitterLayout& l = s.layout();
        EXPECT_EQ((std::array{l.leftWidth, l.barLeft, l.rightLeft, l.rightWidth}),
                  (std::array{c.leftWidth, c.barLeft, c.rightLeft, c.rightWidth}));
    }
    // The right button ends a drag with the layout; the later release changes nothing.
    emit f.bar->doubleClicked();
    emit f.bar->pressed(Qt::LeftButton, 0);
    // Places the bar at 5280 - 280 = 5000 and ends the drag. The release at 900 that follows finds
    // no drag in progress, or it would move the bar to 5900.
    emit f.bar->pressed(Qt::RightButton, -280);
    EXPECT_EQ(s.layout().barLeft, 5000);
    emit f.bar->released(900);
    EXPECT_EQ(s.layout().barLeft, 5000);
    // The left list is 5000 - 95 = 4905 twips wide, which is 327 pixels.
    EXPECT_EQ(f.left->width(), (5000 - 105 + 10) / 15);
    // Choosing another kind forgets a drag in progress.
    emit f.bar->pressed(Qt::LeftButton, 0);
    w.toolClicked(w.frameOf(u("领料"))->toolName);
    EXPECT_EQ(s.dragX(), platform::SplitterDrag::kNoDrag);
}

TEST_P(PostingManagerTest, CtrlQClosesAndTheAllKindsButtonDoesNothing) {
    addVoucher(set(), VoucherKind::StockIn, "C1", "1", {{"A", "1", "10"}});
    FrmXZGL& w = open();
    w.show();
    // A voucher is selected so that the button has something it could post; an empty selection
    // would prove nothing.
    w.frameOf(u("入库"))->left->selectLine(1);
    QTest::mouseClick(w.ImageButton1(2), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(test::stockBook(set()).size(), 0u);
    // The shortcut needs exactly Ctrl+Q; with Shift held as well, the window stays open.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

// Runs each TEST_P of the fixture once per engine, with the engine's name as the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Engines, PostingManagerTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// The menu item and the navigator picture open the window, each after its log row.
class PostingManagerCommandTest : public test::MainWindowFixture {};

TEST_F(PostingManagerCommandTest, MenuItemAndNavigatorPictureOpenThePostingManager) {
    RegisterLedgerCommands(Commands());
    login(Rights::all(), true);
    int shown = 0;
    // Has to be set up before each opening, because the modal dialog is met while the command or
    // click that opened it is still running. Returning Rejected lets that call come back.
    const auto expectWindow = [&] {
        dialogs.onModal([&](QDialog* d) {
            auto* w = qobject_cast<FrmXZGL*>(d);
            // A non-fatal check, because the handler returns an int and a fatal assertion can only
            // be used in a function returning void; the test on w then guards the use of the
            // pointer.
            EXPECT_NE(w, nullptr) << d->metaObject()->className();
            if (w) {
                EXPECT_EQ(w->frames().size(), 9u);
                ++shown;
            }
            return int(QDialog::Rejected);
        });
    };
    expectWindow();
    EXPECT_EQ(window->runCommand("DJXZ", start::CommandSource::Menu), start::CommandOutcome::Done);
    EXPECT_EQ(shown, 1);

    window->openNavigator();
    start::FrmAADH* nav = window->navigator();
    ASSERT_NE(nav, nullptr);
    QToolButton* picture = nav->P3(13);
    expectWindow();
    // The picture may lie on a navigator page that is not in front. Its page is looked up from the
    // shortcut and chosen by caption first, so that the click lands on a visible button.
    if (!picture->isVisible()) nav->toolClicked(start::FrmAADH::pageCaptions()[start::FrmAADH::shortcut(13)->page]);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(shown, 2);
    // Both ways in write the same action, one row for each opening.
    EXPECT_EQ(logActions(), (QStringList{u("各类单据下账"), u("各类单据下账")}));
}

}  // namespace posting_manager_test
