// The opening-balance entry window driven through its controls on both
// engines: a new voucher typed and saved with its period stamp, the
// cumulative figures kept as figures, the edit with its own question and a
// new stamp in a later month, the refusals, and add outside the start period.

#include "vouchers/opening/FrmBEIF.h"

#include "masterdata/places/FrmCKGL.h"

#include "opening_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace opening_entry_test {

using test::click;
using test::u8;

class OpeningEntryTest : public opening_rows::OpeningTest {
protected:
    std::unique_ptr<FrmBEIF> open() {
        auto w = std::make_unique<FrmBEIF>(inst->session, inst->dbs);
        w->show();
        return w;
    }
    // What the warehouse picker writes.
    static void pickWarehouse(FrmBEIF& w) {
        w.TB1(1)->setText(QStringLiteral("01"));
        w.TB1(2)->setText(u8("一号库"));
    }
    QStringList storedLines(const QString& number) {
        QStringList out;
        db::Statement s(set(), QStringLiteral("SELECT WZBM, SL, DJ, JE, RSL, RJE, CSL, CJE FROM QCYEM WHERE BH = ? "
                                              "ORDER BY WZBM"));
        s.exec({number});
        while (s.next()) {
            QStringList cells{s.text(0)};
            for (int c = 1; c < 8; ++c) cells << s.money(c).toString(4);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_P(OpeningEntryTest, NewVoucherIsSavedWithThePreviousMonthAndItsCumulativeFigures) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("期初余额信息"));
    EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("F1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    EXPECT_EQ(w->MFG1->rows(), 2);
    EXPECT_EQ(w->MFG1->cols(), 15);

    // The warehouse list picks the warehouse into the two boxes.
    dialogs.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& p) {
        ASSERT_EQ(p.LV1->lineCount(), 1);
        p.LV1->selectLine(1);
        p.choose();
    });
    click(w->ImageButton1(7));
    EXPECT_EQ(w->TB1(1)->text(), QStringLiteral("01"));
    EXPECT_EQ(w->TB1(2)->text(), u8("一号库"));
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);  // the look-up fills the name and adds a line
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    ASSERT_EQ(g.rows(), 3);
    typeCell(g, 1, 8, "7");
    typeCell(g, 1, 9, "0.1234");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("0.86"));
    // The cumulative columns take figures and derive nothing; a letter is dropped.
    typeCell(g, 1, 11, "12a");
    EXPECT_EQ(g.text(1, 11), QStringLiteral("12"));
    typeCell(g, 1, 12, "30.5");
    typeCell(g, 1, 13, "5");
    typeCell(g, 1, 14, "12.25");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("0.86"));

    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(FrmBEIF::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [F1202601001] 的凭单吗？"),
                                           u8("编号为 [F1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(w->state(), EntryState::Browse);
    EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
    EXPECT_FALSE(w->ImageButton1(7)->isEnabled());
    // Stamped with the month before the start month.
    db::Statement h(set(), QStringLiteral("SELECT ZN, ZY, XZ, CKBH, ZDR, DJE FROM QCYET WHERE BH = ?"));
    h.exec({QStringLiteral("F1202601001")});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.integer(0), 2025);
    EXPECT_EQ(h.integer(1), 12);
    EXPECT_EQ(h.integer(2), 0);
    EXPECT_EQ(h.text(3), QStringLiteral("01"));
    EXPECT_EQ(h.text(4), u8("张三"));
    EXPECT_TRUE(h.text(5).endsWith(QStringLiteral("0.86")));
    // The empty last line is not stored.
    EXPECT_EQ(storedLines(QStringLiteral("F1202601001")),
              QStringList{u8("0101001|7.0000|0.1234|0.8600|12.0000|30.5000|5.0000|12.2500")});
    // Shown back as figures.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.text(1, 11), QStringLiteral("12.0000"));
    EXPECT_EQ(g.text(1, 12), QStringLiteral("30.50"));
    EXPECT_EQ(g.text(1, 13), QStringLiteral("5.0000"));
    EXPECT_EQ(g.text(1, 14), QStringLiteral("12.25"));
}

// An unposted voucher edited in a later month: its own question, a new stamp,
// one empty line added on edit; a posted one is refused.
TEST_P(OpeningEntryTest, EditAsksItsOwnQuestionAndRestampsInALaterMonth) {
    const QString number = saveVoucher({opening_rows::line("0101001", "2", "5", "10")});
    // Two month-ends later, on this workstation.
    set().exec(QStringLiteral("UPDATE ZY SET Y = '3'"));
    inst->session.CurMonth = QStringLiteral("3");
    auto w = open();
    ASSERT_TRUE(w->openStored(number));
    EXPECT_EQ(w->TB1(2)->text(), u8("一号库"));
    EXPECT_FALSE(w->TB1(1)->isEnabled());
    EXPECT_EQ(w->MFG1->rows(), 2);
    click(w->ImageButton1(FrmBEIF::Edit));
    EXPECT_EQ(w->Label2(5)->text(), u8("[修改状态]"));
    EXPECT_EQ(w->MFG1->rows(), 3);
    typeCell(*w->MFG1, 1, 8, "4");

    dialogs.answer(Answer::No);
    click(w->ImageButton1(FrmBEIF::Save));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要保存对编号为 [%1] 凭单的修改吗？").arg(number)});
    EXPECT_EQ(w->state(), EntryState::Edit);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(FrmBEIF::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存对编号为 [%1] 凭单的修改吗？").arg(number),
                                           u8("编号为 [%1] 的凭单保存成功！").arg(number)}));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZY FROM QCYET WHERE BH = ?"), {number}).toInt(), 2);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZN FROM QCYET WHERE BH = ?"), {number}).toInt(), 2026);
    EXPECT_EQ(storedLines(number), QStringList{u8("0101001|4.0000|5.0000|20.0000|0.0000|0.0000|0.0000|0.0000")});
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM QCYET")).toInt(), 1);

    // Posted elsewhere: the window's mark refuses the edit.
    {
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::OpeningBalance, idOf(number)).done());
    }
    auto again = open();
    ASSERT_TRUE(again->openStored(number));
    dialogs.clear();
    click(again->ImageButton1(FrmBEIF::Edit));
    click(again->ImageButton1(FrmBEIF::Delete));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，编号为 [%1] 的凭单已经下账，不得修改！").arg(number),
                                           u8("对不起，编号为 [%1] 的凭单已经下账，不得删除！").arg(number)}));
    EXPECT_EQ(again->state(), EntryState::Browse);
}

TEST_P(OpeningEntryTest, SaveRefusalsAndAddOutsideTheStartPeriod) {
    auto w = open();
    w->TB1(0)->setText(QStringLiteral("  "));
    click(w->ImageButton1(FrmBEIF::Save));
    w->TB1(0)->setText(QStringLiteral("F1"));
    click(w->ImageButton1(FrmBEIF::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，凭单编号不得为空，请输入凭单编号！"),
                                           u8("对不起，仓库名称不得为空，请选择仓库名称！")}));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM QCYET")).toInt(), 0);

    // A typed number another voucher holds.
    const QString taken = saveVoucher({opening_rows::line("0101001", "1", "1", "1")});
    dialogs.clear();
    w->TB1(0)->clear();
    QTest::keyClicks(w->TB1(0), taken);
    pickWarehouse(*w);
    click(w->ImageButton1(FrmBEIF::Save));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，该凭单编码已经存在，请重新输入！")});
    EXPECT_EQ(w->state(), EntryState::Add);

    // Past the start month Add changes nothing.
    inst->session.CurMonth = QStringLiteral("2");
    dialogs.clear();
    w->TB1(4)->setText(u8("李四"));
    click(w->ImageButton1(FrmBEIF::Add));
    EXPECT_EQ(dialogs.texts(), QStringList{StartPeriodOnlyText()});
    EXPECT_EQ(w->TB1(0)->text(), taken);
    EXPECT_EQ(w->TB1(4)->text(), u8("李四"));
    // Back in the start month it starts a new voucher.
    inst->session.CurMonth = QStringLiteral("1");
    click(w->ImageButton1(FrmBEIF::Add));
    EXPECT_EQ(w->TB1(4)->text(), QString());
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("F1202601002"));
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace opening_entry_test
