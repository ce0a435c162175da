// The stock-in management list driven through its controls on both engines:
// the list and its line view, posting and cancelling one voucher at a time
// through the stock engine, the delete by the stored number, the keys, the
// pop-up menu, the splitter, and the menu item that opens the list.

#include "vouchers/stockin/FrmRKGL.h"

#include "common/voucher_number.h"
#include "ledger/posting.h"
#include "platform/commands.h"
#include "platform/geometry.h"
#include "vouchers/commands.h"
#include "vouchers/stockin/FrmRKCXDY.h"
#include "vouchers/stockin/FrmRKD.h"

#include "list_command_fixture.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_stockin_test {

using test::u8;

using test::click;

Fields line(const char* code, const char* quantity, const char* price, const char* amount) {
    return test::voucherLine(code, quantity, price, amount);
}

class StockInListTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        material("0101001", "螺纹钢");
        material("0101002", "水泥");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Warehouse, "01", "一号库");
        // Stock held before: 3 t for 15 from a voucher of last December, posted.
        inst->session.CurYear = QStringLiteral("2025");
        inst->session.CurMonth = QStringLiteral("12");
        const QString earlier = saveVoucher({line("0101001", "3", "5", "15")});
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        const qint64 id = set().scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {earlier}).toLongLong();
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, id).done());
        StoreModeValue(QStringLiteral("StockInListMode"), u8("入库双击"));
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }


    // A saved stock-in voucher, by default 10 t of 0101001 for 50 and 4 t of 0101002 for 10.
    QString saveVoucher(std::vector<Fields> lines = {line("0101001", "10", "5", "50"),
                                                     line("0101002", "4", "2.5", "10")}) {
        const VoucherKindDescription& k = voucherKind(VoucherKind::StockIn);
        return test::saveVoucher(set(), inst->session, k,
                                 test::makeVoucher(k,
                                                   {{"ZL", u8("采购入库")}, {"GBH", u8("01")}, {"CBH", u8("01")},
                                                    {"RQ", QDate(2026, 1, 15)}, {"ZD", u8("张三")},
                                                    {"FKBH", QString()}, {"FK", Money()}},
                                                   std::move(lines), &set(), &inst->session));
    }

    std::unique_ptr<FrmRKGL> open() {
        auto w = std::make_unique<FrmRKGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(StockInListTest, ListsPostsAndCancelsOneVoucher) {
    const QString number = saveVoucher();
    const QStringList before = bookRows();
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), number);
    EXPECT_EQ(w->LVL->text(1, 7), u8("华北物资"));
    EXPECT_EQ(w->LVL->text(1, 1), QString());

    // The line view shows the clicked head's lines by material code.
    w->LVL->selectLine(1);
    QTest::mouseClick(w->LVL->viewport(), Qt::LeftButton, {}, w->LVL->visualRect(w->LVL->model()->index(0, 0)).center());
    ASSERT_EQ(w->LVR->lineCount(), 2);
    EXPECT_EQ(w->LVR->text(1, 0), u8("0101001"));
    EXPECT_EQ(w->LVR->text(2, 0), u8("0101002"));
    // The line view's eleven columns: heading, width in twips, content of the first line.
    constexpr Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    const struct {
        const char* heading;
        int width;
        Qt::Alignment align;
        const char* text;
    } columns[] = {{"   物资编码", 1440, L, "0101001"}, {"   物资名称", 1440, L, "螺纹钢"},
                   {"   物资规格", 1440, L, ""},        {"常用单位", 1000, C, "吨"},
                   {"物资品牌", 900, C, ""},            {"物资产地", 900, C, ""},
                   {"入库数量   ", 1440, R, "10.0000"}, {"入库单价   ", 1440, R, "5.000"},
                   {"入库金额   ", 1440, R, "50.00"},   {"   备    注", 1440, L, ""},
                   {"ID", 0, L, ""}};
    ASSERT_EQ(w->LVR->columnCount(), int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        EXPECT_EQ(w->LVR->heading(c), u8(columns[c].heading)) << c;
        EXPECT_EQ(w->LVR->columnWidthTwips(c), columns[c].width) << c;
        EXPECT_EQ(w->LVR->columnAlignment(c) & Qt::AlignHorizontal_Mask, columns[c].align) << c;
        EXPECT_EQ(w->LVR->text(1, c), u8(columns[c].text)) << c;
    }

    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(7));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将选中的入库凭单下账增加库存吗？")});
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|13.0000|65.00"), u8("0101002|01|4.0000|10.00")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));
    EXPECT_EQ(w->LVR->lineCount(), 0);

    dialogs.clear();
    w->LVL->selectLine(1);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(8));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将选中的入库凭单取消下账减少库存吗？")});
    // Back to the former figures; the row the posting created stays at zero.
    EXPECT_EQ(bookRows(), QStringList({before[0], u8("0101002|01|0.0000|0.00")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 1), QString());
}

// An unposted voucher is deleted after the question, head and lines; a posted
// one is refused by its mark without a question. Ctrl+Shift+D does nothing.
TEST_P(StockInListTest, DeleteKeysAndPopUp) {
    const QString number = saveVoucher();
    auto w = open();
    w->LVL->selectLine(1);
    QMenu* menu = w->popupMenu();
    QStringList tools;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) tools << a->objectName() + u'=' + a->text();
    EXPECT_EQ(tools, QStringList({u8("WMX=浏览入库单据详细资料"), u8("JHADD=新增物资入库凭单"),
                                  u8("JHDEL=删除物资入库凭单"), u8("SFHG=物资入库凭单下账"),
                                  u8("FMX=物资入库凭单信息查询")}));

    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    dialogs.answer(Answer::No);
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(w->LVL->lineCount(), 1);

    // A posted head: the pop-up offers the cancel, the delete refuses at once.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    w->toolClicked(QStringLiteral("SFHG"));
    w->LVL->selectLine(1);
    bool cancelOffered = false;
    for (QAction* a : w->popupMenu()->actions())
        cancelOffered |= a->objectName() == QLatin1String("SFHG") && a->text() == u8("取消物资入库凭单下账");
    EXPECT_TRUE(cancelOffered);
    dialogs.clear();
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，编号为 [C1202601001] 的凭单已经经过审核，不得删除！")});

    // Unposted again, the delete removes head and lines and the list empties.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    w->toolClicked(QStringLiteral("SFHG"));
    w->LVL->selectLine(1);
    dialogs.answer(Answer::Yes);
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w->LVL->lineCount(), 0);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM WHERE BH = ?"), {number}).toLongLong(), 0);
    EXPECT_FALSE(LoadVoucher(set(), voucherKind(VoucherKind::StockIn), number));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// Browse opens the stored voucher in the entry window, add a new one.
TEST_P(StockInListTest, BrowseAndAddOpenTheEntryWindow) {
    const QString number = saveVoucher();
    auto w = open();
    QString shown;
    EntryState state = EntryState::Add;
    const auto record = [&](QDialog* d) {
        auto* e = qobject_cast<FrmRKD*>(d);
        EXPECT_NE(e, nullptr);
        if (e) {
            shown = e->storedNumber();
            state = e->state();
        }
        return int(QDialog::Rejected);
    };
    w->LVL->selectLine(1);
    dialogs.onModal(record);
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, number);
    EXPECT_EQ(state, EntryState::Browse);

    dialogs.onModal(record);
    QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(state, EntryState::Add);
    EXPECT_EQ(dialogs.modalShown(), QStringList({QStringLiteral("vurn::vouchers::FrmRKD"),
                                                 QStringLiteral("vurn::vouchers::FrmRKD")}));

    // Another list mode: the browse does nothing.
    StoreModeValue(QStringLiteral("StockInListMode"), QString());
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.modalShown().size(), 2);
}

// The query dialog fills the list with the vouchers it finds, of any period;
// refresh shows the current period again.
TEST_P(StockInListTest, QueryAndRefresh) {
    const QString number = saveVoucher();
    auto w = open();
    dialogs.onModalWindow<FrmRKCXDY>([](FrmRKCXDY& d) {
        EXPECT_TRUE(d.CX->isVisible());
        EXPECT_FALSE(d.ImageButton1(2)->isVisible());
        d.TB1(0)->setText(QStringLiteral("C1202512001"));
        d.DTP1(0)->setDate(QDate(2025, 12, 1));
        click(d.ImageButton1(3));
    });
    click(w->ImageButton1(2));
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("C1202512001"));
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));

    QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), number);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockInListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_stockin_test
