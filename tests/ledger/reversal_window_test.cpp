// The reversal window on both engines, account set 12 in 2026-3: the two menu
// items open it on their frames with all eight lists filled; the lists hold
// the posted, not reversed vouchers of the year's earlier months (a voucher
// whose supplier is gone included); the query dialog narrows the shown list
// until the kind reloads; the lines of the chosen heads show in list order;
// the bars lay the lists out by the rule; and a reversal asks, shows each
// refusal as it comes, reloads the list and ends in the completion message
// unless it failed.

#include "ledger/FrmCZCX.h"
#include "ledger/FrmCZGL.h"
#include "ledger/commands.h"
#include "platform/geometry.h"
#include "platform/program.h"
#include "platform/shortcut_bar.h"
#include "reversal_fixture.h"
#include "start/menu_commands.h"
#include "support/menu_run.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::reversalKind;
using vurn::test::SourceHead;
using vurn::test::SourceLine;

namespace reversal_window_test {

using vurn::test::u;

QStringList numbersOf(const platform::ListView& l) {
    QStringList out;
    for (int i = 1; i <= l.lineCount(); ++i) out << l.text(i, 0);
    return out;
}

int lineOfId(const platform::ListView& l, qint64 id) {
    for (int i = 1; i <= l.lineCount(); ++i)
        if (l.recordId(i) == id) return i;
    return 0;
}

using Book = vurn::test::StockBook;

using vurn::test::stockBook;

// The eight kinds' texts in the band's order, with each frame's name, tool
// and reversal.
struct KindFace {
    const char* kindText;
    const char* frame;
    const char* tool;
    VoucherKind kind;
    bool provisional = false;
};
const KindFace kFaces[] = {
    {"入库", "RK", "入库凭单", VoucherKind::StockIn},         {"暂估", "ZG", "暂估入库", VoucherKind::StockIn, true},
    {"退货", "TH", "入库退货", VoucherKind::PurchaseReturn},  {"调库", "CK", "调库凭单", VoucherKind::Transfer},
    {"规调", "GT", "规格调整", VoucherKind::SpecAdjust},      {"领料", "LL", "领料凭单", VoucherKind::StockOut},
    {"退库", "TK", "领料退库", VoucherKind::ReturnToStock},   {"报废", "PF", "物资报废", VoucherKind::Scrap},
};

// The reversal of a frame's kind text.
const ReversalKind& kindOfFrame(const char* kindText) {
    for (const KindFace& f : kFaces)
        if (u(f.kindText) == u(kindText)) return reversalKind(f.kind, f.provisional);
    throw std::logic_error("no such frame");
}

class ReversalWindowTest : public test::ReversalTest {
public:
    void SetUp() override {
        ReversalTest::SetUp();
        platform::SortToggle::reset();
        inst->session.OperatorRights = Rights::all();
        const test::SetBuilder both(set(), &inst->dbs.CommonDatabase);
        both.warehouse({u("W1"), u("一号库")});
        both.warehouse({u("W2"), u("二号库")});
        both.supplier({u("S1"), u("供方一")});
        both.unit({u("S1"), u("单位一")});
        for (const char* m : {"A", "B", "C"})
            test::SetBuilder(set()).material(
                {.code = u(m), .name = u("物资") + u(m), .unit = u("吨"), .leaf = std::nullopt});
    }

    // A posted voucher of the kind text; the provisional kind's heads carry
    // its kind text, the partner is S1 unless the head names another.
    qint64 posted(const char* kindText, SourceHead head, const std::vector<SourceLine>& lines) {
        const ReversalKind& k = kindOfFrame(kindText);
        if (!head.subKind && k.listed == ListedSubKinds::Only) head.subKind = "暂估入库";
        if (!head.partner) head.partner = "S1";
        const qint64 id = addSource(k, head, lines);
        postSource(k.kind, id);
        return id;
    }

    // Opens the window as the menu item does, on a program of its own (its
    // own connections, so the test's connection is a second workstation),
    // and hands it to `drive`; the item writes its log row.
    void throughMenu(const char* item, const char* logText, const std::function<void(FrmCZGL&)>& drive) {
        EXPECT_EQ(start::findMenuEntry(u(item))->logText, u(logText));
        bool shown = false;
        dialogs.onModalWindow<FrmCZGL>([&](FrmCZGL& w) {
            shown = true;
            drive(w);
        });
        const test::MenuRun run = test::runMenuItem(*inst, RegisterLedgerCommands, u(item));
        EXPECT_EQ(run.outcome, start::CommandOutcome::Done);
        EXPECT_TRUE(shown);
        EXPECT_EQ(run.logRowsAdded, 1);
    }

    static void chooseFrame(FrmCZGL& w, const QString& tool) {
        QToolButton* b = w.ActiveBar->toolButton(tool);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Selects the vouchers in the kind's frame and presses its reverse button with the answer.
    void reverseInWindow(FrmCZGL& w, const char* kindText, const std::vector<qint64>& ids,
                         platform::Answer answer = platform::Answer::Yes) {
        FrmCZGL::KindFrame& f = *w.frameOf(u(kindText));
        chooseFrame(w, f.toolName);
        f.left->clearSelection();
        for (qint64 id : ids) {
            const int line = lineOfId(*f.left, id);
            EXPECT_GT(line, 0) << "voucher " << id << " is not listed";
            if (line > 0) f.left->selectLine(line);
        }
        dialogs.answer(answer);
        QTest::mouseClick(w.ImageButton1(f.actionButton), Qt::LeftButton);
    }

    test::ScriptedDialogs dialogs;
};

// Both menu items open the window with all eight lists filled, each on its
// own frame, and write their log rows; the band offers all eight kinds.
TEST_P(ReversalWindowTest, BothEntriesFillAllListsAndShowTheirFrame) {
    openStock({u("A"), u("B")});
    std::map<QString, qint64> ids;
    for (const KindFace& k : kFaces) {
        const QByteArray number = QByteArray(k.frame) + "12202601001";
        ids[u(k.kindText)] = posted(k.kindText, {number.constData()}, {{"A", "1", "5", "5", nullptr, "B", "1", "5", "5"}});
    }
    struct Case {
        const char* item;
        const char* log;
        const char* shown;  // the kind text of the frame shown
        const char* tool;   // the band's tool marked
    };
    const Case cases[] = {{"PDCZ", "凭单冲账", "入库", "入库凭单"}, {"CZG", "暂估物资认价", "暂估", "暂估入库"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        throughMenu(c.item, c.log, [&](FrmCZGL& w) {
            EXPECT_EQ(w.windowTitle(), u("单据冲账管理"));
            EXPECT_EQ(w.SpecialFrame1->title(), u("各种凭单冲账管理 [只显示非当前月已下账凭单]"));
            ASSERT_NE(w.visibleFrame(), nullptr);
            EXPECT_EQ(w.visibleFrame()->kindText, u(c.shown));
            int shownFrames = 0;
            QStringList tools;
            for (const auto& f : w.frames()) {
                shownFrames += f.frame->isHidden() ? 0 : 1;
                tools << f.toolName;
                // Every list holds its kind's one voucher, and only it.
                EXPECT_EQ(numbersOf(*f.left).size(), 1) << f.kindText.toStdString();
                if (f.left->lineCount() == 1) {
                    EXPECT_EQ(f.left->recordId(1), ids[f.kindText]) << f.kindText.toStdString();
                }
            }
            EXPECT_EQ(shownFrames, 1);
            w.show();
            EXPECT_TRUE(w.ActiveBar->toolButton(u(c.tool))->isChecked());
            QStringList expectedTools;
            for (const KindFace& k : kFaces) expectedTools << u(k.tool);
            EXPECT_EQ(tools, expectedTools);
            // A tool shows its frame with the rows it had.
            chooseFrame(w, u("物资报废"));
            EXPECT_EQ(w.visibleFrame()->kindText, u("报废"));
            EXPECT_EQ(w.frameOf(u("报废"))->left->lineCount(), 1);
            EXPECT_TRUE(dialogs.messages().empty());
        });
    }
}

// The frames, their buttons and legends as the window names them; Ctrl+Q closes.
TEST_P(ReversalWindowTest, FramesButtonsAndLegends) {
    FrmCZGL w(inst->session, inst->dbs);
    struct Case {
        const char* kindText;
        const char* caption;
        int reverse;
        int refresh;
        const char* legendMark;
    };
    const Case cases[] = {
        {"暂估", "【暂估入库凭单】", 18, 19, "[暂估入库]"}, {"入库", "【入库凭单】", 1, 3, "[暂估入库]"},
        {"退货", "【退货凭单】", 4, 5, "[暂估退货]"},       {"调库", "【调库凭单】", 8, 9, "[冲账标志]"},
        {"规调", "【规调凭单】", 10, 11, "[冲账标志]"},     {"领料", "【领料凭单】", 12, 13, "[其它形式]"},
        {"退库", "【退库凭单】", 14, 15, "[其它退库]"},     {"报废", "【报废凭单】", 16, 17, "[冲账标志]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindText);
        const FrmCZGL::KindFrame& f = *w.frameOf(u(c.kindText));
        EXPECT_EQ(f.frame->title(), u(c.caption));
        EXPECT_EQ(w.ImageButton1(c.reverse)->text(), u(c.kindText) + u("冲账"));
        EXPECT_EQ(w.ImageButton1(c.refresh)->text(), u(c.kindText) + u("刷新"));
        EXPECT_EQ(w.ImageButton1(c.reverse)->parentWidget(), f.frame);
        QStringList legend;
        for (const QLabel* l : f.frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (!l->text().isEmpty()) legend << l->text();
        EXPECT_EQ(legend, (QStringList{u("[成功下账]"), u("[尚未下账]"), u("[下账标志]"), u(c.legendMark)}));
    }
    // The provisional list is laid out as the stock-in list.
    const platform::ListView& zg = *w.frameOf(u("暂估"))->left;
    const platform::ListView& rk = *w.frameOf(u("入库"))->left;
    ASSERT_EQ(zg.columnCount(), rk.columnCount());
    EXPECT_EQ(zg.heading(0), u("   入库单号"));
    EXPECT_EQ((std::array{zg.columnWidthTwips(0), zg.columnWidthTwips(1), zg.columnWidthTwips(3), zg.columnWidthTwips(14),
                          zg.columnWidthTwips(20)}),
              (std::array{1440, 500, 500, 0, 1440}));
    for (int c = 0; c < zg.columnCount(); ++c) {
        EXPECT_EQ(zg.heading(c), rk.heading(c)) << c;
        EXPECT_EQ(zg.columnWidthTwips(c), rk.columnWidthTwips(c)) << c;
    }
    EXPECT_EQ(w.frameOf(u("暂估"))->left->objectName(), "ZGLVL");
    EXPECT_EQ(w.frameOf(u("暂估"))->right->objectName(), "ZGLVR");
    EXPECT_EQ(w.frameOf(u("暂估"))->bar->objectName(), "PSZG");
    EXPECT_EQ(w.ImageButton1(2)->text(), u("冲账查询"));
    EXPECT_FALSE(w.ImageButton1.contains(6));
    EXPECT_FALSE(w.ImageButton1.contains(7));
    // A text outside the eight reloads and reverses nothing.
    w.ReloadReversalList(u("期初"));
    for (const char* other : {"盘点", "期初", "", "入库 "})
        EXPECT_TRUE(w.ReverseVouchersOfKind(u(other)).results.empty()) << other;
    w.show();
    QTest::keyClick(&w, Qt::Key_Q);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages().empty());
}

// Which vouchers the lists hold: posted, not reversed, of the current year
// but not its current month; provisional stock-in apart from the rest, a
// stock-in without a kind text in neither; a voucher whose supplier and
// warehouse rows are gone is listed and reversed.
TEST_P(ReversalWindowTest, ListsHoldPostedUnreversedVouchersOfEarlierMonths) {
    openStock({u("A"), u("B")});
    const qint64 january = posted("入库", {"C12202601001"}, {{"A", "1", "5", "5"}});
    const qint64 february = posted("入库", {.number = "C12202602002", .month = 2}, {{"A", "1", "5", "5"}});
    posted("入库", {.number = "C12202603003", .month = 3}, {{"A", "1", "5", "5"}});  // the current month
    addSource(reversalKind(VoucherKind::StockIn), {"C12202601004"}, {{"A", "1", "5", "5"}});         // not posted
    const qint64 reversed = posted("入库", {"C12202601005"}, {{"A", "1", "5", "5"}});
    ASSERT_TRUE(reverse(reversalKind(VoucherKind::StockIn), {reversed}).results.at(0).done());
    // A counter-voucher written in an earlier month, and a voucher of last year.
    const qint64 counter = posted("入库", {.number = "C12202602006", .month = 2}, {{"A", "-1", "5", "-5"}});
    set().exec(QStringLiteral("UPDATE RKDT SET CZ = 1 WHERE ID = ?"), {counter});
    const qint64 lastYear = posted("入库", {.number = "C12202502007", .month = 2}, {{"A", "1", "5", "5"}});
    set().exec(QStringLiteral("UPDATE RKDT SET ZN = 2025 WHERE ID = ?"), {lastYear});
    const qint64 noKind = posted("入库", {"C12202601008"}, {{"A", "1", "5", "5"}});
    set().exec(QStringLiteral("UPDATE RKDT SET ZL = NULL WHERE ID = ?"), {noKind});
    const qint64 provisional = posted("暂估", {"Z12202601001"}, {{"A", "1", "5", "5"}});
    posted("暂估", {.number = "Z12202603002", .month = 3}, {{"A", "1", "5", "5"}});
    // Supplier and warehouse rows gone; empty columns show as empty text.
    const qint64 orphan = posted("入库", {.number = "C12202601009", .fromWarehouse = "W9", .partner = "S9"},
                                 {{"B", "4", "5", "20"}, {"A", "1", "5", "5"}});
    set().exec(QStringLiteral("UPDATE RKDT SET SBH = NULL, DJE = NULL WHERE ID = ?"), {orphan});
    const qint64 issue = posted("领料", {"L12202602001"}, {{"A", "2", "5", "10"}});
    posted("领料", {.number = "L12202603002", .month = 3}, {{"A", "1", "5", "5"}});

    throughMenu("PDCZ", "凭单冲账", [&](FrmCZGL& w) {
        FrmCZGL::KindFrame& in = *w.frameOf(u("入库"));
        EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202601001", "C12202601009", "C12202602002"}));
        EXPECT_EQ(in.left->recordId(1), january);
        EXPECT_EQ(in.left->recordId(3), february);
        FrmCZGL::KindFrame& zg = *w.frameOf(u("暂估"));
        EXPECT_EQ(numbersOf(*zg.left), QStringList{"Z12202601001"});
        EXPECT_EQ(zg.left->recordId(1), provisional);
        // The marks: posted, not reversed; "@" on the provisional row only.
        EXPECT_EQ((QStringList{zg.left->text(1, 1), zg.left->text(1, 2), zg.left->text(1, 3)}),
                  (QStringList{u("√"), "", "@"}));
        EXPECT_EQ((QStringList{in.left->text(1, 1), in.left->text(1, 2), in.left->text(1, 3)}),
                  (QStringList{u("√"), "", ""}));
        EXPECT_EQ((QStringList{in.left->text(1, 7), in.left->text(1, 8)}), (QStringList{u("供方一"), u("一号库")}));
        EXPECT_EQ((QStringList{in.left->text(2, 5), in.left->text(2, 7), in.left->text(2, 8), in.left->text(2, 13),
                               in.left->text(2, 16)}),
                  (QStringList{"", "", "", "", "W9"}));
        EXPECT_EQ(numbersOf(*w.frameOf(u("领料"))->left), QStringList{"L12202602001"});
        EXPECT_EQ(w.frameOf(u("领料"))->left->recordId(1), issue);

        // The orphan is reversed through the window: its stock goes back out.
        reverseInWindow(w, "入库", {orphan});
        EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的入库凭单进行冲账处理吗？"), u("入库凭单冲账完毕！")}));
        EXPECT_TRUE(isReversed(reversalKind(VoucherKind::StockIn), orphan));
        EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202601001", "C12202602002"}));
        const Book book = stockBook(set());
        EXPECT_EQ(book.at({u("B"), u("W9")}), (StockValues{Money(), Money()}));
        EXPECT_EQ(book.at({u("A"), u("W9")}), (StockValues{Money(), Money()}));
    });
    expectBookMatchesPostedVouchers();

    // In the first month of the next year every list is empty.
    const qint64 nextYear = posted("入库", {"C12202701001"}, {{"A", "1", "5", "5"}});
    set().exec(QStringLiteral("UPDATE RKDT SET ZN = 2027 WHERE ID = ?"), {nextYear});
    inst->session.CurYear = QStringLiteral("2027");
    inst->session.CurMonth = QStringLiteral("1");
    FrmCZGL w(inst->session, inst->dbs);
    for (const auto& f : w.frames()) EXPECT_EQ(f.left->lineCount(), 0) << f.kindText.toStdString();
}

// The query dialog narrows the shown kind's list by parts of the numbers,
// typed literally, and by business dates, both days included; the list's own
// conditions stay; the narrowing lasts until the kind reloads.
TEST_P(ReversalWindowTest, TheQueryNarrowsTheShownKindUntilItReloads) {
    openStock({u("A")});
    struct Voucher {
        const char* number;
        const char* manual;  // nullptr: NULL
        QDate date;
        int month;
    };
    const Voucher vouchers[] = {
        {"C12202601001", "SG-001", {2026, 1, 15}, 1},
        {"C12202601002", "sg_%'x", {2026, 1, 20}, 1},
        {"C12202602003", nullptr, {2026, 2, 1}, 2},
        {"C12202602013", "A1", {2026, 2, 28}, 2},
        {"C12202603023", "SG-023", {2026, 3, 2}, 3},  // the current month: never listed
    };
    for (const Voucher& v : vouchers) {
        const qint64 id = posted("入库", {.number = v.number, .month = v.month}, {{"A", "1", "5", "5"}});
        set().exec(QStringLiteral("UPDATE RKDT SET SBH = ?, RQ = ? WHERE ID = ?"),
                   {v.manual ? db::Value(u(v.manual)) : db::Value(db::Null{}), v.date, id});
    }
    posted("暂估", {"Z12202601001"}, {{"A", "1", "5", "5"}});
    posted("领料", {"L12202601001"}, {{"A", "1", "5", "5"}});

    struct Case {
        const char* name;
        const char* number;
        const char* manual;
        QDate from;
        QDate to;
        QStringList expected;
    };
    const QDate jan1(2026, 1, 1), dec31(2026, 12, 31);
    const Case cases[] = {
        {"empty boxes add no condition", "", "", jan1, dec31,
         {"C12202601001", "C12202601002", "C12202602003", "C12202602013"}},
        {"blanks only add no condition", "  ", " ", jan1, dec31,
         {"C12202601001", "C12202601002", "C12202602003", "C12202602013"}},
        {"a part of the number", "003", "", jan1, dec31, {"C12202602003"}},
        {"a part of the number, several", "2602", "", jan1, dec31, {"C12202602003", "C12202602013"}},
        {"the manual number regardless of case", "", "sg", jan1, dec31, {"C12202601001", "C12202601002"}},
        {"an underscore is literal", "", "_", jan1, dec31, {"C12202601002"}},
        {"a percent sign is literal", "", "%", jan1, dec31, {"C12202601002"}},
        {"a quote is literal", "", "'", jan1, dec31, {"C12202601002"}},
        {"blanks around the text stay in it", "", " A1", jan1, dec31, {}},
        {"both boxes", "2601", "SG-", jan1, dec31, {"C12202601001"}},
        {"both dates included", "", "", {2026, 1, 20}, {2026, 2, 1}, {"C12202601002", "C12202602003"}},
        {"a single day", "", "", {2026, 2, 28}, {2026, 2, 28}, {"C12202602013"}},
        {"a start after the end", "", "", {2026, 2, 2}, {2026, 2, 1}, {}},
        {"the current month never", "023", "", jan1, dec31, {}},
    };

    FrmCZGL w(inst->session, inst->dbs);
    FrmCZGL::KindFrame& in = *w.frameOf(u("入库"));
    ASSERT_EQ(w.visibleFrame(), &in);
    in.left->selectLine(1);
    w.showLines(in);
    ASSERT_EQ(in.right->lineCount(), 1);
    bool shown = false;
    dialogs.onModalWindow<FrmCZCX>([&](FrmCZCX& q) {
        shown = true;
        EXPECT_EQ(q.windowTitle(), u("冲账查询"));
        EXPECT_EQ(q.Frame1->title(), u("根据所在账类进行查询"));
        EXPECT_EQ(q.DTP1(0)->date(), QDate::currentDate().addDays(-30));
        EXPECT_EQ(q.DTP1(1)->date(), QDate::currentDate());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            q.TB1(0)->setText(u(c.number));
            q.TB1(1)->setText(u(c.manual));
            q.DTP1(0)->setDate(c.from);
            q.DTP1(1)->setDate(c.to);
            QTest::mouseClick(q.ImageButton1(2), Qt::LeftButton);
            EXPECT_EQ(numbersOf(*in.left), c.expected);
            EXPECT_EQ(in.right->lineCount(), 0);
        }
        // Ctrl+F queries again without doubling the rows.
        q.TB1(0)->setText(u("2602"));
        q.TB1(1)->clear();
        QTest::keyClick(&q, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(&q, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202602003", "C12202602013"}));
        // Ctrl+A and Ctrl+E move into the boxes.
        q.show();
        QApplication::setActiveWindow(&q);
        QTest::keyClick(&q, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(q.DTP1(1)->hasFocus());
        QTest::keyClick(&q, Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(q.TB1(0)->hasFocus());
        // "&C 取 消" resets the fields and leaves the list narrowed.
        QTest::mouseClick(q.ImageButton1(1), Qt::LeftButton);
        EXPECT_EQ(q.TB1(0)->text(), "");
        EXPECT_EQ(q.DTP1(0)->date(), QDate::currentDate().addDays(-30));
        EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202602003", "C12202602013"}));
        // With the provisional frame shown only provisional stock-in comes.
        chooseFrame(w, u("暂估入库"));
        q.DTP1(0)->setDate(jan1);
        q.DTP1(1)->setDate(dec31);
        QTest::mouseClick(q.ImageButton1(2), Qt::LeftButton);
        EXPECT_EQ(numbersOf(*w.frameOf(u("暂估"))->left), QStringList{"Z12202601001"});
        chooseFrame(w, u("入库凭单"));
        QTest::mouseClick(q.ImageButton1(0), Qt::LeftButton);
        EXPECT_FALSE(q.isVisible());
    });
    QTest::mouseClick(w.ImageButton1(2), Qt::LeftButton);
    EXPECT_TRUE(shown);
    // The narrowing stays across frames; the other kinds keep their rows.
    chooseFrame(w, u("领料凭单"));
    EXPECT_EQ(numbersOf(*w.frameOf(u("领料"))->left), QStringList{"L12202601001"});
    chooseFrame(w, u("入库凭单"));
    EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202602003", "C12202602013"}));
    // Its refresh lists the whole kind again.
    QTest::mouseClick(w.ImageButton1(in.refreshButton), Qt::LeftButton);
    EXPECT_EQ(numbersOf(*in.left), (QStringList{"C12202601001", "C12202601002", "C12202602003", "C12202602013"}));
    EXPECT_TRUE(dialogs.messages().empty());
}

// A click on the head list shows the lines of every selected head, head
// after head in the list's order (sorted descending here), each head's lines
// by material code; a material missing from the catalogue still shows. The
// head list takes several selected rows, the line list one.
TEST_P(ReversalWindowTest, TheLinesOfTheSelectedHeadsInListOrder) {
    openStock({u("A"), u("B"), u("X")});
    posted("领料", {"L12202601001"}, {{"B", "2", "3", "6", "  乙  "}, {"A", "12.5", "3", "37.5", "甲"}});
    posted("领料", {"L12202601002"}, {{"X", "1", "5", "5"}});
    posted("规调", {"G12202601001"}, {{"B", "2", "5", "10", "  备注", "C", "1", "10", "10"}});

    FrmCZGL w(inst->session, inst->dbs);
    w.show();
    FrmCZGL::KindFrame& out = *w.frameOf(u("领料"));
    chooseFrame(w, out.toolName);
    EXPECT_EQ(out.right->columnCount(), 11);
    EXPECT_EQ(out.right->heading(6), u("出库数量   "));
    EXPECT_EQ(out.right->columnWidthTwips(0), 1440);
    EXPECT_EQ(out.right->columnWidthTwips(4), 900);
    // A column click sorts the heads, descending first.
    out.left->sortByColumnClick(0);
    ASSERT_EQ(numbersOf(*out.left), (QStringList{"L12202601002", "L12202601001"}));
    const auto rowCentre = [](const platform::ListView& l, int line) {
        return l.visualRect(l.model()->index(line - 1, 0)).center();
    };
    QTest::mouseClick(out.left->viewport(), Qt::LeftButton, {}, rowCentre(*out.left, 1));
    QTest::mouseClick(out.left->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(*out.left, 2));
    EXPECT_EQ(out.left->selectedLines(), (QList<int>{1, 2}));
    EXPECT_EQ(numbersOf(*out.right), (QStringList{"X", "A", "B"}));
    EXPECT_EQ((QStringList{out.right->text(1, 1), out.right->text(2, 1)}), (QStringList{"", u("物资A")}));
    EXPECT_EQ((QStringList{out.right->text(2, 6), out.right->text(2, 7), out.right->text(2, 8), out.right->text(3, 9)}),
              (QStringList{"12.5000", "3.000", "37.50", u("乙")}));
    // The line list takes one selected row: a Ctrl or Shift click moves it.
    QTest::mouseClick(out.right->viewport(), Qt::LeftButton, {}, rowCentre(*out.right, 1));
    QTest::mouseClick(out.right->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(*out.right, 2));
    EXPECT_EQ(out.right->selectedLines(), QList<int>{2});
    QTest::mouseClick(out.right->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(*out.right, 3));
    EXPECT_EQ(out.right->selectedLines(), QList<int>{3});
    // A click on no row leaves nothing selected and no lines.
    out.left->clearSelection();
    QTest::mouseClick(out.left->viewport(), Qt::LeftButton, {}, QPoint(5, out.left->viewport()->height() - 3));
    EXPECT_EQ(out.right->lineCount(), 0);

    // The adjustment's row shows both sides; its remark keeps its blanks.
    FrmCZGL::KindFrame& adjust = *w.frameOf(u("规调"));
    chooseFrame(w, adjust.toolName);
    QTest::mouseClick(adjust.left->viewport(), Qt::LeftButton, {}, rowCentre(*adjust.left, 1));
    ASSERT_EQ(adjust.right->lineCount(), 1);
    EXPECT_EQ(adjust.right->columnWidthTwips(4), 1000);
    EXPECT_EQ((QStringList{adjust.right->text(1, 0), adjust.right->text(1, 9), adjust.right->text(1, 10),
                           adjust.right->text(1, 18)}),
              (QStringList{"B", "C", u("物资C"), u("  备注")}));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The bars of the eight frames: one table of releases and double clicks,
// the lists placed where the layout says; the adjustment frame opens a
// little apart from the others.
TEST_P(ReversalWindowTest, SplitterReleasesAndDoubleClicks) {
    FrmCZGL w(inst->session, inst->dbs);
    struct Case {
        const char* name;
        const char* kindText;
        bool fresh;        // from where the frame opened, else from the default layout
        int pressAt;       // the pointer's x on the bar
        int releasedLeft;  // where the bar's left edge is let go
        bool doubleClick;  // then a double click
        int leftWidth, barLeft, rightLeft, rightWidth;
    };
    const Case cases[] = {
        {"press and release where it opened", "入库", true, 50, 5280, false, 5185, 5280, 5385, 2305},
        {"the adjustment frame where it opened", "规调", true, 50, 5265, false, 5170, 5265, 5370, 2320},
        {"below the lower limit snaps", "领料", false, 0, 285, false, 2425, 2520, 2625, 5065},
        {"past the frame's left edge snaps", "退库", false, 0, -720, false, 2425, 2520, 2625, 5065},
        {"at the lower limit stays", "报废", false, 0, 300, false, 205, 300, 405, 7285},
        {"at the upper limit stays", "暂估", false, 0, 7000, false, 6905, 7000, 7105, 585},
        {"beyond the upper limit restores the default", "退货", false, 0, 7015, false, 5205, 5280, 5370, 2325},
        {"a double click restores the default", "调库", false, 0, 6280, true, 5205, 5280, 5370, 2325},
        {"a double click on the adjustment's bar too", "规调", false, 0, 1000, true, 5205, 5280, 5370, 2325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmCZGL::KindFrame& f = *w.frameOf(u(c.kindText));
        if (!c.fresh) emit f.bar->doubleClicked();
        const int from = f.splitter.layout().barLeft;
        emit f.bar->pressed(Qt::LeftButton, c.pressAt);
        EXPECT_EQ(f.splitter.dragX(), c.pressAt);
        emit f.bar->released(c.releasedLeft == from ? c.pressAt : c.releasedLeft - from);
        if (c.doubleClick) emit f.bar->doubleClicked();
        EXPECT_EQ(f.splitter.dragX(), platform::SplitterDrag::kNoDrag);
        const platform::SplitterLayout& l = f.splitter.layout();
        EXPECT_EQ((std::array{l.leftWidth, l.barLeft, l.rightLeft, l.rightWidth}),
                  (std::array{c.leftWidth, c.barLeft, c.rightLeft, c.rightWidth}));
        EXPECT_EQ(f.left->geometry(), platform::twipsRect(90, 210, c.leftWidth, 4305));
        EXPECT_EQ(f.bar->x(), platform::twips(c.barLeft));
        EXPECT_EQ(f.right->geometry(), platform::twipsRect(c.rightLeft, 210, c.rightWidth, 4305));
    }
    // Choosing another kind forgets a drag in progress.
    FrmCZGL::KindFrame& transfers = *w.frameOf(u("调库"));
    emit transfers.bar->pressed(Qt::LeftButton, 0);
    w.toolClicked(u("领料凭单"));
    EXPECT_EQ(transfers.splitter.dragX(), platform::SplitterDrag::kNoDrag);
}

// Each frame reverses its kind: the question and the completion message in
// its words, No changing nothing; the voucher goes from the list, its
// counter-voucher is not listed, the other kinds keep their rows.
TEST_P(ReversalWindowTest, EachFrameReversesItsKindWithItsMessages) {
    openStock({u("A"), u("B")});
    std::map<QString, qint64> ids;
    for (const KindFace& k : kFaces) {
        const QByteArray number = QByteArray(k.frame) + "12202601001";
        ids[u(k.kindText)] = posted(k.kindText, {number.constData()}, {{"A", "2", "5", "10", nullptr, "B", "1", "10", "10"}});
    }
    throughMenu("PDCZ", "凭单冲账", [&](FrmCZGL& w) {
        int listed = 8;
        for (const KindFace& k : kFaces) {
            SCOPED_TRACE(k.kindText);
            const QString question = u("您确认要将选中的") + u(k.kindText) + u("凭单进行冲账处理吗？");
            const qint64 id = ids[u(k.kindText)];
            dialogs.clear();
            reverseInWindow(w, k.kindText, {id}, platform::Answer::No);
            EXPECT_EQ(dialogs.texts(), QStringList{question});
            EXPECT_FALSE(isReversed(kindOfFrame(k.kindText), id));
            reverseInWindow(w, k.kindText, {id});
            EXPECT_EQ(dialogs.texts(), (QStringList{question, question, u(k.kindText) + u("凭单冲账完毕！")}));
            EXPECT_TRUE(isReversed(kindOfFrame(k.kindText), id));
            EXPECT_EQ(w.frameOf(u(k.kindText))->left->lineCount(), 0);
            EXPECT_EQ(w.frameOf(u(k.kindText))->right->lineCount(), 0);
            --listed;
            int still = 0;
            for (const auto& f : w.frames()) still += f.left->lineCount();
            EXPECT_EQ(still, listed);
        }
    });
    expectBookMatchesPostedVouchers();
    // Every kind's effect went back out: the book holds the opening stock again.
    for (const auto& [key, values] : stockBook(set())) {
        if (key.warehouse != u("W1")) {
            EXPECT_EQ(values, StockValues{}) << key.material.toStdString() << "/" << key.warehouse.toStdString();
        } else {
            EXPECT_EQ(values, (StockValues{Money::of("100"), Money::of("500")})) << key.material.toStdString();
        }
    }
}

// Refusals are shown as they come, before the run goes on or ends: a voucher
// reversed elsewhere meanwhile is passed over with our text; the
// negative-stock rule ends the run; both still end in the completion
// message. A failure is shown and no completion follows; nothing selected
// asks and completes; a month closed elsewhere ends it without completion.
TEST_P(ReversalWindowTest, RefusalsAreShownBeforeTheRunGoesOnOrEnds) {
    openStock({u("A"), u("B")});
    const qint64 first = posted("退库", {"F12202601001"}, {{"A", "2", "5", "10"}});
    const qint64 second = posted("退库", {"F12202601002"}, {{"A", "4", "5", "20"}});
    const qint64 third = posted("退库", {"F12202601003"}, {{"A", "1", "5", "5"}});
    const qint64 elsewhere = posted("入库", {"C12202601001"}, {{"B", "1", "5", "5"}});
    const qint64 after = posted("入库", {"C12202601002"}, {{"B", "1", "5", "5"}});
    posted("领料", {"L12202602001"}, {{"A", "103", "5", "515"}});  // leaves A at 4 / 20.00
    const QString completionIn = u("入库凭单冲账完毕！");
    const QString completionBack = u("退库凭单冲账完毕！");
    throughMenu("PDCZ", "凭单冲账", [&](FrmCZGL& w) {
        // Reversed by another workstation after the list was filled.
        ASSERT_TRUE(reverse(reversalKind(VoucherKind::StockIn), {elsewhere}).results.at(0).done());
        reverseInWindow(w, "入库", {elsewhere, after});
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{u("您确认要将选中的入库凭单进行冲账处理吗？"),
                               u("对不起，编号为 [C12202601001] 的入库凭单已经冲账，不得再次冲账！"), completionIn}));
        EXPECT_TRUE(isReversed(reversalKind(VoucherKind::StockIn), after));
        EXPECT_EQ(w.frameOf(u("入库"))->left->lineCount(), 0);

        // Three selected, the second short: the first reversed, the run ends there.
        dialogs.clear();
        reverseInWindow(w, "退库", {first, second, third});
        EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的退库凭单进行冲账处理吗？"), negativeStockText(),
                                                completionBack}));
        EXPECT_EQ(numbersOf(*w.frameOf(u("退库"))->left), (QStringList{"F12202601002", "F12202601003"}));

        // A failure at the counter head: shown as a warning, no completion.
        dialogs.clear();
        test::refuse(set(), u("TKDT"), u("INSERT"));
        reverseInWindow(w, "退库", {third});
        test::allow(set(), u("TKDT"));
        ASSERT_EQ(dialogs.messages().size(), 2u);
        EXPECT_EQ(dialogs.messages()[1].icon, platform::Icon::Warning);
        EXPECT_EQ(dialogs.texts()[1], db::unforeseenFailureText());
        EXPECT_EQ(numbersOf(*w.frameOf(u("退库"))->left), (QStringList{"F12202601002", "F12202601003"}));

        // Nothing selected: asked, nothing reversed, reloaded, completed.
        dialogs.clear();
        reverseInWindow(w, "退库", {});
        EXPECT_EQ(dialogs.texts(), (QStringList{u("您确认要将选中的退库凭单进行冲账处理吗？"), completionBack}));
        EXPECT_EQ(w.frameOf(u("退库"))->left->lineCount(), 2);

        // The month closed by another workstation: its text, nothing written, no completion.
        dialogs.clear();
        set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("4")});
        reverseInWindow(w, "退库", {second});
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{u("您确认要将选中的退库凭单进行冲账处理吗？"),
                               u("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2026 年 4 月 ]，本次操作取消！")}));
    });
    EXPECT_TRUE(isReversed(reversalKind(VoucherKind::ReturnToStock), first));
    EXPECT_FALSE(isReversed(reversalKind(VoucherKind::ReturnToStock), second));
    EXPECT_FALSE(isReversed(reversalKind(VoucherKind::ReturnToStock), third));
    EXPECT_EQ(stockBook(set()).at({u("A"), u("W1")}), (StockValues{Money::of("2"), Money::of("10")}));
    expectBookMatchesPostedVouchers();
}

// Workstation A logged in in 2026-12; workstation B has closed the year and
// January since. A's window opens on the old year's lists (from either menu
// item); a reversal or settlement on them is refused with the period text and
// writes nothing, and then every frame lists the new period's rows, not only
// the acting kind's.
TEST_P(ReversalWindowTest, AYearClosedElsewhereRefusesTheStaleListsAndReloadsEveryFrame) {
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("12")});
    inst->session.CurMonth = QStringLiteral("12");
    openStock({u("A")});
    const qint64 in = posted("入库", {.number = "C12202611001", .month = 11}, {{"A", "1", "5", "5"}});
    const qint64 provisional = posted("暂估", {.number = "Z12202611001", .month = 11}, {{"A", "1", "5", "5"}});
    posted("领料", {.number = "L12202610001", .month = 10}, {{"A", "1", "5", "5"}});
    // B's stock-out of 2027-1, and its period 2027-2.
    const qint64 january = posted("领料", {.number = "L12202701001", .month = 1}, {{"A", "1", "5", "5"}});
    set().exec(QStringLiteral("UPDATE LLDT SET ZN = 2027 WHERE ID = ?"), {january});
    set().exec(QStringLiteral("UPDATE ZN SET N = ?"), {QStringLiteral("2027")});
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("2")});
    const Book stock = stockBook(set());
    const auto heads = [&] { return set().scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT")).toLongLong(); };
    const qint64 stockInHeads = heads();

    struct Case {
        const char* item;
        const char* logText;
        const char* kindText;
        qint64 id;
    };
    const Case cases[] = {{"PDCZ", "凭单冲账", "入库", in}, {"CZG", "暂估物资认价", "暂估", provisional}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dialogs.clear();
        throughMenu(c.item, c.logText, [&](FrmCZGL& w) {
            EXPECT_EQ(numbersOf(*w.frameOf(u("入库"))->left), QStringList{"C12202611001"});
            EXPECT_EQ(numbersOf(*w.frameOf(u("暂估"))->left), QStringList{"Z12202611001"});
            EXPECT_EQ(numbersOf(*w.frameOf(u("领料"))->left), QStringList{"L12202610001"});
            reverseInWindow(w, c.kindText, {c.id});
            EXPECT_EQ(dialogs.texts(),
                      (QStringList{u("您确认要将选中的") + u(c.kindText) + u("凭单进行冲账处理吗？"),
                                   u("对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 2 月 ]，本次操作取消！")}));
            for (const auto& f : w.frames()) {
                const QStringList expected = f.kindText == u("领料") ? QStringList{"L12202701001"} : QStringList{};
                EXPECT_EQ(numbersOf(*f.left), expected) << f.kindText.toStdString();
            }
        });
        EXPECT_FALSE(isReversed(reversalKind(VoucherKind::StockIn), c.id));
    }
    EXPECT_EQ(heads(), stockInHeads);
    EXPECT_EQ(stockBook(set()), stock);
    expectBookMatchesPostedVouchers();
}

// The menu items check the operator's right in the session.
TEST_P(ReversalWindowTest, TheMenuItemsNeedTheAccountingRight) {
    for (const char* item : {"PDCZ", "CZG"}) {
        const test::MenuRun run = test::runMenuItem(*inst, RegisterLedgerCommands, u(item),
                                                    [](Session& s) { s.OperatorRights.FGFGL = false; });
        EXPECT_EQ(run.outcome, start::CommandOutcome::Refused) << item;
    }
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO")).toLongLong(), 0);
}

// A list longer than the rows shown at opening: the window shows its first
// rows, fills the rest and the other frames' lists on later turns of the
// event loop, and every list ends complete (every posted, not reversed
// voucher of the year's earlier months, counted in the database) in number
// order. A voucher near the end of the long list is reversed.
TEST_P(ReversalWindowTest, ALongListShowsItsFirstRowsAndFillsWhole) {
    openStock({u("A"), u("B")});
    constexpr int kLong = 230;
    const auto number = [](const char* prefix, int month, int i) {
        return QByteArray(prefix) + QByteArray("1220260") + QByteArray::number(month) +
               QByteArray::number(i).rightJustified(3, '0');
    };
    const auto post = [&](const char* kindText, const QByteArray& n, int month) {
        return posted(kindText, {n.constData(), nullptr, nullptr, month}, {{"A", "1", "5", "5", nullptr, "B", "1", "5", "5"}});
    };
    for (int i = kLong; i >= 1; --i) post("入库", number("C", 1 + i % 2, i), 1 + i % 2);  // stored out of number order
    for (const KindFace& k : kFaces) {
        if (u(k.kindText) == u("入库")) continue;
        for (int i = 2; i >= 1; --i) post(k.kindText, number(k.frame, i, i), i);
    }
    // Neither the current month's posted vouchers nor unposted ones are listed.
    post("入库", number("C", 3, 1), 3);
    addSource(kindOfFrame("入库"), {"C12202601999"}, {{"A", "1", "5", "5"}});
    const auto listedInDatabase = [&](const char* kindText) {
        const ReversalKind& k = kindOfFrame(kindText);
        const db::DocumentKindDef& d = db::documentKind(k.kind);
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2026 AND %3 <> 3 AND COALESCE(%4, 0) <> 0 "
                                     "AND COALESCE(%5, 0) = 0")
                          .arg(d.headTable, d.yearColumn, d.monthColumn, d.postedColumn, d.reversedColumn);
        if (k.listed == ListedSubKinds::All) return int(set().scalar(sql).toLongLong());
        sql += QStringLiteral(" AND %1 ").arg(d.kindColumn) +
               (k.listed == ListedSubKinds::Only ? QStringLiteral("= ?") : QStringLiteral("<> ?"));
        return int(set().scalar(sql, {k.subKindText}).toLongLong());
    };
    const auto expectComplete = [&](FrmCZGL& w, const char* kindText, int expected) {
        SCOPED_TRACE(kindText);
        const platform::ListView& l = *w.frameOf(u(kindText))->left;
        EXPECT_EQ(listedInDatabase(kindText), expected);
        ASSERT_EQ(l.lineCount(), expected);
        QStringList sorted = numbersOf(l);
        sorted.sort();
        EXPECT_EQ(numbersOf(l), sorted);
        for (int line = 1; line <= l.lineCount(); ++line) EXPECT_GT(l.recordId(line), 0) << line;
    };
    throughMenu("PDCZ", "凭单冲账", [&](FrmCZGL& w) {
        ASSERT_EQ(w.visibleFrame()->kindText, u("入库"));
        const platform::ListView& in = *w.visibleFrame()->left;
        EXPECT_TRUE(w.fillPending());
        ASSERT_GT(in.lineCount(), 0);
        EXPECT_LT(in.lineCount(), kLong);
        EXPECT_EQ(in.text(1, 0), QString::fromLatin1(number("C", 1, 2)));  // the smallest number
        // The rest comes while the event loop turns, with nothing asked for.
        for (int turn = 0; turn < 1000 && w.fillPending(); ++turn) QApplication::processEvents();
        EXPECT_FALSE(w.fillPending());
        EXPECT_EQ(in.lineCount(), kLong);
        for (const KindFace& k : kFaces) expectComplete(w, k.kindText, u(k.kindText) == u("入库") ? kLong : 2);

        const qint64 nearEnd = in.recordId(kLong - 1);
        const QString nearEndNumber = in.text(kLong - 1, 0);
        reverseInWindow(w, "入库", {nearEnd});
        EXPECT_TRUE(isReversed(kindOfFrame("入库"), nearEnd));
        expectComplete(w, "入库", kLong - 1);
        EXPECT_EQ(lineOfId(in, nearEnd), 0);
        EXPECT_FALSE(numbersOf(in).contains(nearEndNumber));
    });
    expectBookMatchesPostedVouchers();
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace reversal_window_test
