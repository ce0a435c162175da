// The size-and-model adjustment management list driven through its controls
// on both engines: a keyboard-typed voucher added, posted and cancelled
// through the stock engine, refusals where negative stock is forbidden, the
// print button that opens the query, the query, and the menu item. A voucher
// posted elsewhere and one whose warehouse or material is gone are rows of
// the shared list suites.

#include "vouchers/adjustment/FrmGTGL.h"

#include "ledger/posting.h"
#include "platform/commands.h"
#include "vouchers/adjustment/FrmGTCXP.h"
#include "vouchers/adjustment/FrmGTD.h"
#include "vouchers/commands.h"

#include "adjustment_typing.h"
#include "master_rows.h"
#include "start/main_window_fixture.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_adjustment_test {

using test::click;
using test::u8;
using test::adjustmentLine;

const QString kNegative = u8("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");
const QString kPostQuestion = u8("您确认要将选中的规调凭单下账改变库存吗？");
const QString kUnpostQuestion = u8("您确认要将选中的规调凭单取消下账改变库存吗？");


class AdjustmentListTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        material("0101001", "螺纹钢");
        material("0101002", "盘圆");
        material("0101003", "钢板");
        partner(Master::Warehouse, "01", "一号库");
        // Stock held from a posted stock-in: A 10 for 100, B 5 for 50.
        VoucherData in;
        in.number = QStringLiteral("C1202601001");
        in.numberTyped = true;
        in.head = {{"ZL", u8("采购入库")}, {"CBH", u8("01")}, {"RQ", QDate(2026, 1, 2)}};
        in.lines = {{{"WZBM", u8("0101001")}, {"SL", Money::of("10")}, {"JE", Money::of("100")}},
                    {{"WZBM", u8("0101002")}, {"SL", Money::of("5")}, {"JE", Money::of("50")}}};
        ASSERT_TRUE(SaveVoucher(set(), inst->session, voucherKind(VoucherKind::StockIn), in));
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        const qint64 id = set().scalar(QStringLiteral("SELECT ID FROM RKDT")).toLongLong();
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, id).done());
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }

    QString saveVoucher(std::vector<Fields> lines, const char* warehouse = "01") {
        const VoucherKindDescription& k = voucherKind(VoucherKind::SpecAdjust);
        return test::saveVoucher(set(), inst->session, k,
                                 test::makeVoucher(k, {{"CBH", u8(warehouse)}, {"RQ", QDate(2026, 1, 15)}, {"ZD", u8("张三")}},
                                                   std::move(lines)));
    }
    qint64 posted(const QString& number) {
        return set().scalar(QStringLiteral("SELECT XZ FROM GTDT WHERE BH = ?"), {number}).toLongLong();
    }

    std::unique_ptr<FrmGTGL> open() {
        auto w = std::make_unique<FrmGTGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // Selects the list line of the number and runs a button, answering Yes.
    void onLine(FrmGTGL& w, const QString& number, int button) {
        w.LVL->clearSelection();
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (w.LVL->text(l, 0) == number) w.LVL->selectLine(l);
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(button));
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(AdjustmentListTest, AKeyboardTypedAdjustmentOfAIntoAPostsAndCancelsExactly) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("规调单据管理"));
    EXPECT_EQ(w->LVL->lineCount(), 0);
    dialogs.onModalWindow<FrmGTD>([&](FrmGTD& e) {
        EXPECT_EQ(e.Label2(5)->text(), u8("[增加状态]"));
        e.TB1(2)->setText(QStringLiteral("01"));
        e.TB1(6)->setText(u8("一号库"));
        // 8 out for 80, 8 in for 96.
        adjustment_typing::typeLine(*e.MFG1, 1, "0101001", "8", "10", "0101001", "8", "96");
        dialogs.answer(Answer::Yes);
        QTest::keyClick(e.TB1(1), Qt::Key_S, Qt::ControlModifier);
    });
    click(w->ImageButton1(5));
    ASSERT_EQ(w->LVL->lineCount(), 1);
    const QString number = w->LVL->text(1, 0);
    EXPECT_EQ(number, QStringLiteral("G1202601001"));
    EXPECT_EQ(w->LVL->text(1, 5), u8("一号库"));
    EXPECT_EQ(w->LVL->text(1, 8), u8("玖拾陆元整") + QString(6, u' ') + QStringLiteral("96.00"));

    // Its lines: the outgoing and the incoming side side by side.
    w->LVL->selectLine(1);
    w->showLines();
    ASSERT_EQ(w->LVR->lineCount(), 1);
    EXPECT_EQ(w->LVR->text(1, 0), QStringLiteral("0101001"));
    EXPECT_EQ(w->LVR->text(1, 8), QStringLiteral("80.00"));
    EXPECT_EQ(w->LVR->text(1, 17), QStringLiteral("96.00"));

    const QStringList before = bookRows();
    dialogs.clear();
    onLine(*w, number, 7);
    EXPECT_EQ(dialogs.texts(), QStringList{kPostQuestion});
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|10.0000|116.00"), u8("0101002|01|5.0000|50.00")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));

    dialogs.clear();
    onLine(*w, number, 8);
    EXPECT_EQ(dialogs.texts(), QStringList{kUnpostQuestion});
    EXPECT_EQ(bookRows(), before);
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 1), QString());
}

// Where negative stock is forbidden, a voucher whose effect on any stock row,
// its lines together and the outgoing side first, would go below zero is
// refused with the stock and its flag unchanged; a result of exactly 0 passes.
TEST_P(AdjustmentListTest, NegativeResultsAreRefusedAndZeroPasses) {
    const struct {
        const char* name;
        std::vector<Fields> lines;
        bool refused;
    } cases[] = {
        {"B into B, 8 from 5", {adjustmentLine("0101002", "8", "80", "0101002", "8", "80")}, true},
        {"two lines of 6 from A's 10", {adjustmentLine("0101001", "6", "60", "0101003", "6", "60"),
                                        adjustmentLine("0101001", "6", "60", "0101003", "6", "60")}, true},
        {"an amount alone beyond A's 100", {adjustmentLine("0101001", "1", "101", "0101003", "1", "101")}, true},
        {"B's 5 for 50 exactly", {adjustmentLine("0101002", "5", "50", "0101003", "5", "50")}, false},
    };
    auto w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = saveVoucher(c.lines);
        w->refresh();
        const QStringList before = bookRows();
        dialogs.clear();
        onLine(*w, number, 7);
        if (c.refused) {
            EXPECT_EQ(dialogs.texts(), QStringList({kPostQuestion, kNegative}));
            EXPECT_EQ(bookRows(), before);
            EXPECT_EQ(posted(number), 0);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList({kPostQuestion}));
            EXPECT_EQ(posted(number), 1);
        }
        EXPECT_TRUE(test::stockDifferences(set()).empty());
    }
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|10.0000|100.00"), u8("0101002|01|0.0000|0.00"),
                                        u8("0101003|01|5.0000|50.00")}));
}

// The print button opens the query dialog (Ctrl+P does nothing); empty boxes
// drop no voucher, a "%" or a quote is matched literally.
TEST_P(AdjustmentListTest, PrintOpensTheQueryWhichMatchesLiterally) {
    const QString plain = saveVoucher({});
    set().exec(QStringLiteral("UPDATE GTDT SET SBH = NULL WHERE BH = ?"), {plain});
    const QString percent = saveVoucher({});
    set().exec(QStringLiteral("UPDATE GTDT SET SBH = ? WHERE BH = ?"), {u8("50%"), percent});
    const QString quote = saveVoucher({});
    set().exec(QStringLiteral("UPDATE GTDT SET SBH = ? WHERE BH = ?"), {u8("O'1"), quote});
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 3);

    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());

    const struct {
        const char* manual;
        QStringList found;
    } cases[] = {{"", {plain, percent, quote}}, {"%", {percent}}, {"'", {quote}}, {"  ", {plain, percent, quote}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual);
        dialogs.onModalWindow<FrmGTCXP>([&](FrmGTCXP& d) {
            EXPECT_EQ(d.windowTitle(), u8("规调凭单查询"));
            EXPECT_TRUE(d.ImageButton1(2)->isVisible());
            EXPECT_FALSE(d.ImageButton1.contains(3));
            d.DTP1(0)->setDate(QDate(2026, 1, 1));
            d.DTP1(1)->setDate(QDate(2026, 1, 31));
            d.TB1(1)->setText(u8(c.manual));
            QTest::keyClick(d.TB1(0), Qt::Key_F, Qt::ControlModifier);
            EXPECT_TRUE(d.isVisible());
        });
        click(w->ImageButton1(1));
        QStringList found;
        for (int l = 1; l <= w->LVL->lineCount(); ++l) found << w->LVL->text(l, 0);
        EXPECT_EQ(found, c.found);
    }
    // A date range that misses them finds nothing.
    dialogs.onModalWindow<FrmGTCXP>([](FrmGTCXP& d) {
        d.DTP1(0)->setDate(QDate(2026, 1, 16));
        d.DTP1(1)->setDate(QDate(2026, 2, 28));
        click(d.ImageButton1(2));
    });
    click(w->ImageButton1(2));
    EXPECT_EQ(w->LVL->lineCount(), 0);

    // The pop-up in the kind's words.
    w->refresh();
    w->LVL->selectLine(1);
    QStringList tools;
    for (QAction* a : w->popupMenu()->actions())
        if (!a->isSeparator()) tools << a->objectName() + u'=' + a->text();
    EXPECT_EQ(tools, QStringList({u8("WMX=浏览规调单据详细资料"), u8("JHADD=新增物资规调凭单"),
                                  u8("JHDEL=删除物资规调凭单"), u8("SFHG=物资规调凭单下账"),
                                  u8("FMX=物资规调凭单信息查询")}));
}

// A delete asks voucher by voucher and ends after the first one deleted; the
// vouchers selected after it stay.
TEST_P(AdjustmentListTest, DeleteEndsAfterTheFirstVoucherDeleted) {
    const QString first = saveVoucher({adjustmentLine("0101001", "1", "10", "0101002", "1", "10")});
    const QString second = saveVoucher({adjustmentLine("0101001", "1", "10", "0101002", "1", "10")});
    const QString third = saveVoucher({});
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 3);
    for (int l = 1; l <= 3; ++l) w->LVL->selectLine(l);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(3));
    const QString ask = u8("凭单一旦删除，数据将不复存在，您确认要删除编号为 [%1] 的凭单吗？");
    EXPECT_EQ(dialogs.texts(), QStringList({ask.arg(first), ask.arg(second)}));
    ASSERT_EQ(w->LVL->lineCount(), 2);
    EXPECT_EQ(w->LVL->text(1, 0), first);
    EXPECT_EQ(w->LVL->text(2, 0), third);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM GTDM")).toLongLong(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdjustmentListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_adjustment_test
