// The size-and-model adjustment entry window driven through its controls on
// both engines: the paired lines typed by keyboard alone, each side looked up
// and computed on its own, the total of the incoming side, the two picker
// sides, the save's checks, the lines it keeps, and what it never touches.

#include "vouchers/adjustment/FrmGTD.h"

#include "masterdata/pickers/FrmCLXZ.h"

#include "adjustment_typing.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_adjustment_test {

using test::click;
using test::u8;
using namespace adjustment_typing;

class AdjustmentEntryTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "盘圆", "Φ8", "吨");
        material("0101003", "砂子", "中砂", "方");
        partner(Master::Warehouse, "01", "一号库");
    }

    std::unique_ptr<FrmGTD> open() {
        auto w = std::make_unique<FrmGTD>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // What the warehouse picker writes.
    static void pickWarehouse(FrmGTD& w) {
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8("一号库"));
    }

    // A material picker that ticks the given lines of the whole catalogue and confirms.
    void pickerTicks(std::initializer_list<int> lines) {
        dialogs.onModalWindow<masterdata::FrmCLXZ>([lines](masterdata::FrmCLXZ& p) {
            p.listCategory(QStringLiteral("root"));
            for (int l : lines) p.LV1->setLineChecked(l, true);
            QTest::keyClick(p.TB1, Qt::Key_Y, Qt::ControlModifier);
        });
        dialogs.answer(Answer::Yes);
    }

    qint64 count(const char* sql, std::initializer_list<db::Value> v = {}) {
        return inst->dbs.AccountSetDatabase.scalar(QString::fromUtf8(sql), v).toLongLong();
    }

    void save(FrmGTD& w) {
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(VoucherEntryWindow::Save));
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(AdjustmentEntryTest, AKeyboardTypedPairIsComputedPerSideAndStoredWithTheIncomingTotal) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("规格调整凭单"));
    EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("G1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    common::EntryGrid& g = *w->MFG1;
    ASSERT_EQ(g.cols(), 21);
    EXPECT_EQ(g.rows(), 2);
    pickWarehouse(*w);

    // The outgoing look-up fills its side and adds a line; the incoming one
    // fills its side of the same line and adds none.
    g.setCurrent(1, 2);
    type(g, "0101001");
    right(g);
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    EXPECT_EQ(g.text(1, 5), u8("吨"));
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.rows(), 3);

    // The rest of the line by keyboard, its code looked up once more (which
    // adds one more line).
    typeLine(g, 1, "0101001", "8", "10", "0101001", "8", "96");
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(1, 10), QStringLiteral("80.00"));
    EXPECT_EQ(g.text(1, 12), u8("螺纹钢"));
    EXPECT_EQ(g.text(1, 18), QStringLiteral("12.000"));
    EXPECT_EQ(g.text(1, 19), QStringLiteral("96"));
    // Only the incoming amounts count, in blue.
    const QString total = u8("玖拾陆元整") + QString(6, u' ') + QStringLiteral("96.00");
    EXPECT_EQ(w->TB1(5)->text(), total);
    EXPECT_EQ(w->TB1(5)->palette().color(QPalette::Text), QColor(Qt::blue));

    // The arrows walk across the sides and stop at both ends.
    g.setCurrent(1, 17);
    QTest::keyClick(g.editor(), Qt::Key_Left);
    EXPECT_EQ(g.col(), 12);
    g.setCurrent(1, 20);
    right(g);
    EXPECT_EQ(g.col(), 20);

    save(*w);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [G1202601001] 的凭单吗？"),
                                            u8("编号为 [G1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
    EXPECT_EQ(inst->dbs.AccountSetDatabase
                  .scalar(QStringLiteral("SELECT DJE FROM GTDT WHERE BH=?"), {QStringLiteral("G1202601001")})
                  .toString(),
              total);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDT WHERE BH=? AND CBH=? AND ZN=2026 AND ZY=1 AND XZ=0",
                    {QStringLiteral("G1202601001"), QStringLiteral("01")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM WHERE BH=? AND CWZBM=? AND RWZBM=? AND CSL=? AND CDJ=? AND CJE=? "
                    "AND RSL=? AND RDJ=? AND RJE=?",
                    {QStringLiteral("G1202601001"), QStringLiteral("0101001"), QStringLiteral("0101001"),
                     Money::of("8"), Money::of("10"), Money::of("80"), Money::of("8"), Money::of("12"),
                     Money::of("96")}),
              1);
    // The stored line comes back with both sides described.
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.text(1, 8), QStringLiteral("8.0000"));
    EXPECT_EQ(g.text(1, 16), QString());
    EXPECT_EQ(g.text(1, 12), u8("螺纹钢"));
    EXPECT_EQ(g.text(1, 19), QStringLiteral("96.00"));
}

TEST_P(AdjustmentEntryTest, TheOutgoingPickerAddsALinePerMaterialWithoutStopTheIncomingOneFillsOneLine) {
    // Eight more materials: nine ticked on the outgoing side pass the six-line mark.
    for (int i = 4; i <= 9; ++i)
        material(QStringLiteral("010100%1").arg(i).toUtf8().constData(), "钢板");
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    g.setCurrent(1, 3);
    pickerTicks({1, 2, 3, 4, 5, 6, 7, 8, 9});
    click(g.pickerButton());
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将选择的物资信息增加到[规调减少]中吗？")}));
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("0101001"));
    EXPECT_EQ(g.text(9, 2), QStringLiteral("0101009"));
    EXPECT_EQ(g.text(1, 11), QString());

    // The incoming side: every ticked material goes into the current line,
    // the last one staying; no line is added.
    dialogs.clear();
    g.setCurrent(2, 12);
    pickerTicks({2, 3});
    click(g.pickerButton());
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将选择的物资信息增加到[规调增加]中吗？")}));
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(g.text(2, 11), QStringLiteral("0101003"));
    EXPECT_EQ(g.text(2, 12), u8("砂子"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("0101002"));
    EXPECT_EQ(g.text(1, 11), QString());
}

using SaveCase = test_rows::SaveCase<FrmGTD>;

TEST_P(AdjustmentEntryTest, SaveChecksNumberAndWarehouseInAddAndEditAlike) {
    const QString numberEmpty = u8("对不起，凭单编号不得为空，请输入凭单编号！");
    const QString warehouse = u8("对不起，仓库名称不得为空，请选择仓库名称！");
    const QString duplicate = u8("对不起，该凭单编码已经存在，请重新输入！");
    const QString confirm = u8("您确认要保存编号为 [G1202601001] 的凭单吗？");
    const QString saved = u8("编号为 [G1202601001] 的凭单保存成功！");
    test::SetBuilder(inst->dbs.AccountSetDatabase)
        .voucher(db::DocumentKind::SpecAdjust, test::Head{.number = QStringLiteral("G1202512999"), .year = 2026, .month = 1,
                                                          .warehouse = QStringLiteral("01"), .posted = false, .reversed = false});
    auto typeNumber = [](FrmGTD& w, const char* n) {
        w.TB1(0)->selectAll();
        QTest::keyClicks(w.TB1(0), QString::fromLatin1(n));
        if (!*n) QTest::keyClick(w.TB1(0), Qt::Key_Delete);
    };
    const SaveCase cases[] = {
        {"blank number", [&](FrmGTD& w) { typeNumber(w, "  "); }, {}, {numberEmpty}, false},
        {"no warehouse", [](FrmGTD&) {}, {}, {warehouse}, false},
        {"a warehouse code of blanks", [](FrmGTD& w) { w.TB1(2)->setText(QStringLiteral(" ")); }, {}, {warehouse},
         false},
        {"a typed number another voucher holds",
         [&](FrmGTD& w) {
             pickWarehouse(w);
             typeNumber(w, "G1202512999");
         },
         {},
         {duplicate},
         false},
        {"No to the confirmation", [](FrmGTD& w) { pickWarehouse(w); }, {Answer::No}, {confirm}, false},
        {"a head without lines", [](FrmGTD& w) { pickWarehouse(w); }, {Answer::Yes}, {confirm, saved}, true},
    };
    test_rows::runSaveCases<FrmGTD>(cases, dialogs, [&] { return open(); }, test_rows::ctrlS<FrmGTD>, [&] {
        return count("SELECT COUNT(*) FROM GTDT WHERE BH=?", {QStringLiteral("G1202601001")});
    });

    // A stored voucher without a warehouse is refused in the edit state too.
    test::SetBuilder(inst->dbs.AccountSetDatabase)
        .voucher(db::DocumentKind::SpecAdjust, test::Head{.number = QStringLiteral("G1202512998"), .year = 2026, .month = 1,
                                                          .warehouse = QString(), .posted = false, .reversed = false});
    auto w = open();
    ASSERT_TRUE(w->openStored(QStringLiteral("G1202512998")));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({warehouse}));
    EXPECT_EQ(w->state(), EntryState::Edit);
}

TEST_P(AdjustmentEntryTest, OnlyPairsWithBothCodesAreStoredAndOtherVouchersStayUntouched) {
    // Another voucher's rows, one of them lacking its incoming code, and a
    // line whose incoming material left the catalogue.
    db::Connection& set = inst->dbs.AccountSetDatabase;
    std::vector<test::Row> lines;
    for (const char* in : {"", "0109999"})
        lines.push_back({{"CWZBM", QStringLiteral("0101001")}, {"CSL", Money::of("1")}, {"CJE", Money::of("1")},
                         {"RWZBM", QString::fromLatin1(in)}, {"RSL", Money::of("1")}, {"RJE", Money::of("1")},
                         {"BEI", QString()}});
    test::SetBuilder(set).voucher(db::DocumentKind::SpecAdjust,
                                  test::Head{.number = QStringLiteral("G1202512900"), .year = 2026, .month = 1,
                                             .warehouse = QStringLiteral("01"), .posted = false, .reversed = false},
                                  lines);

    auto w = open();
    pickWarehouse(*w);
    common::EntryGrid& g = *w->MFG1;
    // A full pair, a pair without its incoming side, one without its outgoing side.
    typeLine(g, 1, "0101002", "1", "5", "0101003", "2", "10");
    typeLine(g, 2, "0101001", "3", "5", "", "", "");
    g.setCurrent(3, 11);
    type(g, "0101003");
    right(g, 2);
    type(g, "4");
    right(g, 2);
    type(g, "40");
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("50")).text);
    save(*w);
    ASSERT_EQ(w->storedNumber(), QStringLiteral("G1202601001"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM WHERE BH=?", {QStringLiteral("G1202601001")}), 1);
    // The stored total is that of the pairs kept.
    EXPECT_EQ(set.scalar(QStringLiteral("SELECT DJE FROM GTDT WHERE BH=?"), {QStringLiteral("G1202601001")}).toString(),
              VoucherTotalText(Money::of("10")).text);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM WHERE BH=?", {QStringLiteral("G1202512900")}), 2);

    // The other voucher opens with both lines, the unknown material's fields
    // empty, and an edit keeps both.
    auto other = open();
    ASSERT_TRUE(other->openStored(QStringLiteral("G1202512900")));
    ASSERT_EQ(other->MFG1->rows(), 3);
    click(other->ImageButton1(VoucherEntryWindow::Edit));
    dialogs.clear();
    save(*other);
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [G1202512900] 的凭单保存成功！"));
    // The one with both codes is kept, the missing material's included.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM WHERE BH=? AND RWZBM=?",
                    {QStringLiteral("G1202512900"), QStringLiteral("0109999")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM WHERE BH=?", {QStringLiteral("G1202601001")}), 1);
}

TEST_P(AdjustmentEntryTest, DeleteLineNamesTheOutgoingMaterialAndThereIsNoPrint) {
    auto w = open();
    EXPECT_FALSE(w->ImageButton1(VoucherEntryWindow::Print)->isVisible());
    QTest::keyClick(w->TB1(1), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    pickWarehouse(*w);
    typeLine(*w->MFG1, 1, "0101001", "1", "5", "0101002", "1", "6");
    save(*w);
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::DeleteLine));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("在 [浏览状态] 下不得删除明细。\r如果需要删除明细物资，请单击 [修改] 按钮！")}));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(w->MFG1->rows(), 3);
    w->MFG1->setCurrent(1, 4);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::DeleteLine));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将名称为 [螺纹钢] 的明细规调减少物资删除吗？")}));
    for (int c = 2; c <= 20; ++c) EXPECT_TRUE(w->MFG1->text(1, c).isEmpty()) << c;
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money()).text);

    // A posted voucher is neither edited nor deleted.
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("UPDATE GTDT SET XZ=1"));
    auto posted = open();
    ASSERT_TRUE(posted->openStored(QStringLiteral("G1202601001")));
    dialogs.clear();
    click(posted->ImageButton1(VoucherEntryWindow::Edit));
    click(posted->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，编号为 [G1202601001] 的凭单已经下账，不得修改！"),
                                            u8("对不起，编号为 [G1202601001] 的凭单已经下账，不得删除！")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM GTDM"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdjustmentEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_adjustment_test
