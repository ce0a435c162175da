// The consumption summary wizard on both engines: its six steps with their
// frames, markers and buttons, the lists of sub-categories and their ticks
// (nine ticks in the first list keep eight), the pickers, the Ctrl keys
// (the preview's only on the last step), cancel and quit, and the report's
// page model and PDF on A3.

#include "masterdata/pickers/FrmLLDWXZ.h"
#include "masterdata/places/FrmCKGL.h"
#include "preview_capture.h"
#include "reports/dialogs/FrmBBCLHY.h"
#include "stock_report_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace consumption_dialog_test {

using vurn::test::u;
// Takes out the line breaks that wrapping puts into a printed text, so that it can be compared
// with the name as entered. It works on its own copy.
QString unbroken(QString s) { return s.remove(u'\n'); }

// Drives the six-step wizard like a user: open() shows it, toLastStep() clicks through it and
// ticks lines on the way, and the tests then preview and read the captured pages. The steps count
// from 0, the category names being step 0, the four lists steps 1 to 4 and the period, unit and
// warehouse step 5. List n therefore belongs to step n + 1 when lists are counted from 0.
class ConsumptionDialogTest : public test::StockReportFixture {
protected:
    // "主要材料" twice: 01 with the nine sub-categories 0101 to 0109, and 05
    // with 0501; "低值易耗品" 02 with 0201 to 0203; no "机械配件"; "其他材料"
    // 04 with 0401. Stock-out of unit 0101 in 2006/3 from warehouse 01: 100
    // of 0101's, 900 of 0109's, 20 of 0201's, 300 of 0203's, 40 of 0401's;
    // a return of 10 of 0101's to warehouse 02; and unit 02's 7 of 0101's in
    // 2004/5 from warehouse 02.
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "主要材料", 1);
        for (int i = 1; i <= 9; ++i) {
            const QByteArray code = "010" + QByteArray::number(i), name = "子类" + QByteArray::number(i);
            category(code.constData(), name.constData(), 2);
        }
        category("02", "低值易耗品", 1);
        for (const char* code : {"0201", "0202", "0203"}) category(code, (QByteArray("工具") + code).constData(), 2);
        category("04", "其他材料", 1);
        category("0401", "杂项", 2);
        // A second category of the same name as 01. The first list has to gather the
        // sub-categories of both, which puts 0501 behind 0109.
        category("05", "主要材料", 1);
        category("0501", "另一子类", 2);
        material("010101", "圆钢", "1", 3);
        material("010901", "线材", "1", 3);
        material("020101", "扳手", "1", 3);
        material("020301", "锤子", "1", 3);
        material("040101", "铁丝", "1", 3);
        unit("01", "一公司", false);
        unit("0101", "一队");
        unit("02", "二公司");
        warehouse("01", "一号库");
        warehouse("02", "二号库");
        const std::pair<const char*, const char*> lines[] = {
            {"010101", "100"}, {"010901", "900"}, {"020101", "20"}, {"020301", "300"}, {"040101", "40"}};
        std::vector<test::Row> rows;
        // Every line has quantity 1, so the third value is the amount that the report is expected
        // to show.
        for (const auto& [code, amount] : lines) rows.push_back(line(code, "1", amount));
        builder().voucher(K::StockOut, head("L1", "2006-03-05", 2006, 3, "0101", "01", "领料出库"), rows);
        // A return counts against the consumption: for unit 0101 the column of 0101 becomes 100 −
        // 10 = 90.00 over all warehouses, and −10.00 for warehouse 02 alone.
        voucher(K::ReturnToStock, "T1", "2006-03-09", 2006, 3, "0101", "02", "领料退库", "010101", "1", "10");
        voucher(K::StockOut, "L2", "2004-05-09", 2004, 5, "02", "02", "领料出库", "010101", "1", "7");
    }

    // The dialog is shown at once because the tests ask for isVisible() and the focus, and both
    // need a shown window. The caller owns it.
    std::unique_ptr<FrmBBCLHY> open() {
        auto d = std::make_unique<FrmBBCLHY>(session_, dbs_, nullptr, today_);
        d->show();
        return d;
    }
    // To the last step, ticking on the way: the lines of each list to tick.
    void toLastStep(FrmBBCLHY& d, const std::array<std::vector<int>, 4>& ticks = {}) {
        while (d.step() < FrmBBCLHY::kLastStep) {
            test::click(d.ImageButton1(1));
            if (d.step() >= 1 && d.step() <= 4)
                for (int l : ticks[size_t(d.step() - 1)]) d.LV[size_t(d.step() - 1)]->setLineChecked(l, true);
        }
    }
    // Column 0 holds the code. Lines count from 1 to lineCount(), unlike the columns.
    static QStringList listCodes(const platform::ListView& list) {
        QStringList codes;
        for (int l = 1; l <= list.lineCount(); ++l) codes << list.text(l, 0);
        return codes;
    }

    test::ScriptedDialogs dialogs_;
    // Fixes the default dates: the period runs from 30 days earlier, 2006-02-18, to this day.
    const QDate today_{2006, 3, 20};
};

TEST_P(ConsumptionDialogTest, TheStepsShowTheirFramesMarkersAndButtonsForwardAndBack) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), u("物资汇总汇总表"));
    ASSERT_EQ(d->Frame1->stepCount(), 6);
    EXPECT_EQ(d->Frame1->Caption(5)->text(), u("选择领料单位"));
    // Checks the whole window for one step. Image2 marks the current step and Image1 the steps
    // already passed: at step 3, Image1 shows for 0, 1 and 2, Image2 for 3, and of the lists LB[2]
    // alone is visible.
    auto expectStep = [&](int step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(d->step(), step);
        EXPECT_EQ(d->BTOP->isVisible(), step == 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d->LB[size_t(i)]->isVisible(), step == i + 1) << i;
        EXPECT_EQ(d->SpecialFrame1->isVisible(), step == 5);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(d->Frame1->Image2(i)->isVisible(), i == step) << i;
            EXPECT_EQ(d->Frame1->Image1(i)->isVisible(), i < step) << i;
        }
        EXPECT_EQ(d->Frame1->currentStep(), step);
        EXPECT_EQ(d->ImageButton1(0)->isEnabled(), step == 5);  // "&P 预 览"
        EXPECT_EQ(d->ImageButton1(1)->isEnabled(), step < 5);   // "下一步 >>"
        EXPECT_EQ(d->ImageButton1(2)->isEnabled(), step > 0);   // "<< 上一步"
        EXPECT_TRUE(d->ImageButton1(3)->isEnabled());
        EXPECT_TRUE(d->ImageButton1(4)->isEnabled());
    };
    expectStep(0);
    EXPECT_EQ(d->TB1(0)->text(), u("主要材料"));
    EXPECT_EQ(d->TB1(3)->text(), u("其他材料"));
    EXPECT_TRUE(d->Option1(0)->isChecked());
    // Each list fills as its step is entered: both categories named
    // "主要材料", the lower code first; no category "机械配件".
    const std::vector<QStringList> lists{
        {"0101", "0102", "0103", "0104", "0105", "0106", "0107", "0108", "0109", "0501"},
        {"0201", "0202", "0203"},
        {},
        {"0401"},
    };
    for (int step = 1; step <= 5; ++step) {
        test::click(d->ImageButton1(1));
        expectStep(step);
        if (step <= 4) {
            EXPECT_EQ(listCodes(*d->LV[size_t(step - 1)]), lists[size_t(step - 1)]);
        }
    }
    EXPECT_EQ(d->LV[0]->text(9, 1), u("子类9"));
    EXPECT_EQ(d->LV[0]->heading(0), u("   类别编码"));
    EXPECT_EQ(d->LV[0]->heading(1), u("         类别名称"));
    test::click(d->ImageButton1(1));  // nothing beyond the last step
    expectStep(5);

    // Back keeps the ticks; entering a list's step forward again fills it anew.
    d->LV[3]->setLineChecked(1, true);
    for (int step = 4; step >= 0; --step) {
        test::click(d->ImageButton1(2));
        expectStep(step);
    }
    EXPECT_TRUE(d->LV[3]->isLineChecked(1));
    // "Back" on the first step changes nothing, just as "next" does on the last.
    test::click(d->ImageButton1(2));
    expectStep(0);
    // Four clicks lead from step 0 to step 4, and entering step 4 fills the fourth list again. The
    // tick that survived the way back is gone with the old lines.
    for (int step = 1; step <= 4; ++step) test::click(d->ImageButton1(1));
    EXPECT_FALSE(d->LV[3]->isLineChecked(1));
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(ConsumptionDialogTest, CtrlKeysActOnlyWhereTheirControlsShowAndThePreviewOnlyOnTheLastStep) {
    auto d = open();
    // Step 0: A to D focus the category names; E, F, G and P do nothing.
    const std::pair<Qt::Key, int> names[] = {{Qt::Key_B, 1}, {Qt::Key_D, 3}, {Qt::Key_C, 2}, {Qt::Key_A, 0}};
    for (const auto& [key, box] : names) {
        QTest::keyClick(d->TB1(3), key, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), d->TB1(box)) << box;
    }
    for (Qt::Key key : {Qt::Key_E, Qt::Key_F, Qt::Key_G, Qt::Key_P}) {
        QTest::keyClick(d->TB1(0), key, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), d->TB1(0)) << key;
    }
    // Steps 1 to 4: no focus key, no preview.
    for (int step = 1; step <= 4; ++step) {
        test::click(d->ImageButton1(1));
        for (Qt::Key key : {Qt::Key_A, Qt::Key_E, Qt::Key_P}) {
            // The focus after the click is whatever the step change left, so it is noted for each
            // key and only compared, without naming a widget.
            QWidget* before = d->focusWidget();
            QTest::keyClick(d->LV[size_t(step - 1)], key, Qt::ControlModifier);
            EXPECT_EQ(d->focusWidget(), before) << step << " " << key;
        }
    }
    // Ctrl+P was pressed on steps 0 to 4 by now; neither a preview window nor a refusal may have
    // come up.
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    EXPECT_TRUE(dialogs_.messages().empty());
    // Step 5: E, F, G focus the unit and warehouse boxes; A does nothing; P previews.
    test::click(d->ImageButton1(1));
    // F comes last so that the focus rests on box 5, where the check of Ctrl+A below expects it to
    // stay.
    const std::pair<Qt::Key, int> boxes[] = {{Qt::Key_E, 4}, {Qt::Key_G, 7}, {Qt::Key_F, 5}};
    for (const auto& [key, box] : boxes) {
        QTest::keyClick(d->TB1(5), key, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), d->TB1(box)) << box;
    }
    QTest::keyClick(d->TB1(5), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(5));
    Document shown;
    // The preview window is modal and opens inside the key press, so the capture has to be in
    // place first.
    test::capturePreview(dialogs_, shown);
    QTest::keyClick(d->TB1(5), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(shown.pages.empty());
    EXPECT_EQ(d->step(), 5);  // the window stays on its last step
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(ConsumptionDialogTest, NineTicksInTheFirstListKeepEightAndThePageShowsTheChosenColumns) {
    auto d = open();
    // Nine of the first list, all three of the second, the one of the fourth.
    toLastStep(*d, {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3}, {}, {1}});
    Document shown;
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(0));
    ASSERT_EQ(shown.pages.size(), 1u);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();

    // The fourteen slots are shared out by list: 0 to 7 for the first, 8 and 9 for the second, 10
    // and 11 for the third, 12 and 13 for the fourth. Nine ticks keep eight and three keep two; a
    // slot without a tick stays empty, and the lists behind it do not move up.
    const std::array<const char*, kConsumptionColumns> codes{"0101", "0102", "0103", "0104", "0105", "0106", "0107",
                                                             "0108", "0201", "0202", "",     "",     "0401", ""};
    for (int i = 0; i < kConsumptionColumns; ++i) EXPECT_EQ(d->slotCodes()[size_t(i)], u(codes[size_t(i)])) << i;
    EXPECT_EQ(d->slotNames()[7], u("子类8"));
    EXPECT_EQ(d->slotNames()[12], u("杂项"));

    const auto& page = shown.pages[0];
    EXPECT_EQ(page.texts(Role::Title), QStringList{u("材  料  耗  用  汇  总  表")});
    for (const char* head : {"某建设公司", "全部仓库", "全部凭单"}) EXPECT_NE(page.findText(Role::Head, u(head)), nullptr) << head;
    const QStringList headings = page.texts(Role::Heading);
    for (const char* h : {"主要材料", "低值易耗品", "机械配件", "其他材料", "子类1", "子类8", "工具0201", "工具0202", "杂项",
                          "单位编码", "领料单位", "合计"})
        EXPECT_TRUE(headings.contains(u(h))) << h;
    // 0109 and 0203 were ticked but found no slot, and 0501 was never ticked, so none of the three
    // names may head a column.
    for (const char* h : {"子类9", "工具0203", "另一子类"}) EXPECT_FALSE(headings.contains(u(h))) << h;

    // Every voucher: unit 01 holds 0101's 100 − 10, 20 and 40; unit 02 its 7
    // of 2004. The ninth sub-category's 900 and the third tool's 300 are in
    // no column.
    struct Row {
        const char* code;
        const char* name;
        const char* j1;
        const char* j9;
        const char* j13;
        const char* j0;
    };
    // Unit 01 has no voucher of its own and shows the sum of 0101 below it, 90 + 20 + 40 = 150.00.
    // A unit of the second level has one blank before its name.
    const Row rows[] = {{"01", "一公司", "90.00", "20.00", "40.00", "150.00"},
                        {"0101", " 一队", "90.00", "20.00", "40.00", "150.00"},
                        {"02", "二公司", "7.00", "0.00", "0.00", "7.00"}};
    const std::vector<int> data = page.dataRows();
    // An assertion, because the loop below takes rows[i] for each printed row and must not run
    // past the table.
    ASSERT_EQ(data.size(), std::size(rows));
    for (size_t i = 0; i < data.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.code);
        EXPECT_EQ(page.cell(data[i], QStringLiteral("BH")), u(r.code));
        EXPECT_EQ(page.cell(data[i], QStringLiteral("MC")), u(r.name));
        EXPECT_EQ(page.cell(data[i], QStringLiteral("J1")), u(r.j1));
        // 0108 has a column though nothing was issued from it; its cells print 0.00 and are not
        // left blank.
        EXPECT_EQ(page.cell(data[i], QStringLiteral("J8")), u("0.00"));
        EXPECT_EQ(page.cell(data[i], QStringLiteral("J9")), u(r.j9));
        EXPECT_EQ(page.cell(data[i], QStringLiteral("J13")), u(r.j13));
        EXPECT_EQ(page.cell(data[i], QStringLiteral("J0")), u(r.j0));
    }

    // With zero rows hidden, a unit without consumption goes.
    session_.ShowZeroRows = false;
    // The second period option takes year and month from CB1(1) and CB1(2). In 2004/5 there is
    // just L2, so unit 02 with its 7 stays and units 01 and 0101 drop out. The ticks made earlier
    // still hold, since the window never left its last step.
    d->Option1(1)->click();
    d->CB1(1)->setEditText(u("2004"));
    d->CB1(2)->setEditText(u("5"));
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(0));
    ASSERT_EQ(shown.pages.size(), 1u);
    ASSERT_EQ(shown.pages[0].dataRows().size(), 1u);
    EXPECT_EQ(shown.pages[0].cell(shown.pages[0].dataRows()[0], QStringLiteral("BH")), u("02"));
    EXPECT_NE(shown.pages[0].findText(Role::Head, u("时间段 2004 年 5 月 ")), nullptr);
}

TEST_P(ConsumptionDialogTest, ThePickersFillTheBoxesAndTheWarehouseHeadingNamesWhatTheFiguresCover) {
    auto d = open();
    toLastStep(*d, {std::vector<int>{1}, {}, {}, {}});
    // Registered before the click, because the modal picker runs inside it. The whole code is
    // compared: 01, the unit above, is a different line from 0101.
    dialogs_.onModalWindow<masterdata::FrmLLDWXZ>([](masterdata::FrmLLDWXZ& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("0101")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(0));
    EXPECT_EQ(d->TB1(4)->text(), u("0101"));
    EXPECT_EQ(d->TB1(5)->text(), u("一队"));
    // The warehouse name takes no typing, only the picker's choice.
    EXPECT_TRUE(d->TB1(7)->isReadOnly());
    // Box 6 holds the warehouse code out of sight while box 7 shows the name. Typing into box 7
    // could make the two disagree, which is why it takes no keys.
    EXPECT_FALSE(d->TB1(6)->isVisible());
    QTest::keyClicks(d->TB1(7), QStringLiteral("abc"));
    EXPECT_EQ(d->TB1(7)->text(), QString());
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("02")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(1));
    EXPECT_EQ(d->TB1(6)->text(), u("02"));
    EXPECT_EQ(d->TB1(7)->text(), u("二号库"));

    // Warehouse 02 in 2006-03-01 to 2006-03-31: unit 0101 only, the return of 10.
    d->Option1(2)->click();
    d->DTP1(0)->setDate(QDate(2006, 3, 1));
    d->DTP1(1)->setDate(QDate(2006, 3, 31));
    Document shown;
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(0));
    ASSERT_EQ(shown.pages.size(), 1u);
    const auto& page = shown.pages[0];
    EXPECT_NE(page.findText(Role::Head, u("二号库")), nullptr);
    EXPECT_NE(page.findText(Role::Head, u("时间段 2006-03-01 至 2006-03-31")), nullptr);
    ASSERT_EQ(page.dataRows().size(), 1u);
    EXPECT_EQ(page.cell(page.dataRows()[0], QStringLiteral("BH")), u("0101"));
    EXPECT_EQ(page.cell(page.dataRows()[0], QStringLiteral("J1")), u("-10.00"));
    EXPECT_EQ(page.cell(page.dataRows()[0], QStringLiteral("J0")), u("-10.00"));
}

TEST_P(ConsumptionDialogTest, CancelReturnsToTheFirstStepKeepingTheNamesAndQuitCloses) {
    auto d = open();
    // A name other than the default, to tell keeping the names apart from setting them back; the
    // check after the cancel expects this text.
    d->TB1(2)->setText(u("五金"));
    toLastStep(*d);
    d->TB1(4)->setText(u("01"));
    d->Option1(2)->click();
    d->DTP1(0)->setDate(QDate(2005, 1, 1));
    d->CB1(2)->setEditText(u("7"));
    // On this window Ctrl+L cancels; Ctrl+C is a focus key of the first step. Everything set on
    // the last step before this line has to return to its default: unit, option, date and month.
    QTest::keyClick(d->TB1(4), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(d->step(), 0);
    EXPECT_TRUE(d->BTOP->isVisible());
    EXPECT_EQ(d->Frame1->currentStep(), 0);
    EXPECT_FALSE(d->Frame1->Image1(0)->isVisible());
    EXPECT_EQ(d->TB1(0)->text(), u("主要材料"));
    EXPECT_EQ(d->TB1(2)->text(), u("五金"));
    for (int i : {4, 5, 6, 7}) EXPECT_EQ(d->TB1(i)->text(), QString()) << i;
    EXPECT_TRUE(d->Option1(0)->isChecked());
    // With the first option chosen again, the month's boxes and the dates are locked, as they are
    // when the wizard opens.
    EXPECT_FALSE(d->CB1(1)->isEnabled());
    EXPECT_FALSE(d->DTP1(0)->isEnabled());
    EXPECT_EQ(d->CB1(1)->currentText(), u("2006"));
    EXPECT_EQ(d->CB1(2)->currentText(), session_.CurMonth);
    EXPECT_EQ(d->DTP1(0)->date(), QDate(2006, 2, 18));
    EXPECT_EQ(d->DTP1(1)->date(), today_);
    EXPECT_FALSE(d->ImageButton1(0)->isEnabled());

    // The year and month take digits only; what is still wrong is refused.
    toLastStep(*d);
    d->Option1(1)->click();
    d->CB1(1)->setEditText(QString());
    // The letter is dropped and the digits around it stay, so "20x6" arrives as "206". The month
    // is then left empty, so the period is refused at the preview.
    QTest::keyClicks(d->CB1(1), u("20x6"));
    EXPECT_EQ(d->CB1(1)->currentText(), u("206"));
    d->CB1(2)->setEditText(QString());
    test::click(d->ImageButton1(0));
    EXPECT_EQ(dialogs_.lastText(), periodNotNumberText());
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    QTest::keyClick(d->TB1(4), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(d->isVisible());
}

TEST_P(ConsumptionDialogTest, AFailureMidFillPrintsNothingAndTheDialogStaysUsable) {
    auto d = open();
    toLastStep(*d, {std::vector<int>{1}, {}, {}, {}});
    Document shown;
    test::capturePreview(dialogs_, shown);
    // A good run first, so that BB_CLHY holds rows a failed run could destroy: three, for the
    // units 01, 0101 and 02.
    ASSERT_TRUE(d->preview());
    const int before = dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_CLHY")).toInt();
    ASSERT_EQ(before, 3);
    // An exchange factor whose product leaves the money range, on the first unit's row.
    session_.ExchangeFactor = Money::of("90000000000000");
    dialogs_.clear();
    EXPECT_FALSE(d->preview());
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // No transaction may stay open, and the three rows of the good run must still be there: what
    // the broken run had done to the table is taken back as a whole.
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_CLHY")).toInt(), before);
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(d->step(), 5);
    EXPECT_TRUE(d->ImageButton1(0)->isEnabled());
    // With a usable factor the same window previews again, so the failure left nothing behind that
    // blocks it. The capture is set anew for this run.
    session_.ExchangeFactor = Money::of("1");
    test::capturePreview(dialogs_, shown);
    EXPECT_TRUE(d->preview());
}

TEST_P(ConsumptionDialogTest, LongNamesPrintWhole) {
    const QString unitName = QString(100, u'队');
    const QString categoryName = QString(60, u'类');
    // A unit of the fourth level without any voucher. Its row is all zeros and prints because zero
    // rows are not hidden in this test.
    builder().unit({.code = u("01010101"), .name = unitName, .shortName = QString(), .disabled = false,
                    .more = {{u("MJ"), db::Flag{true}}, {u("JB"), 4}}});
    dbs_.AccountSetDatabase.exec(QStringLiteral("UPDATE WZLB SET WZMC = ? WHERE WZBM = ?"), {categoryName, u("0101")});
    auto d = open();
    d->TB1(0)->setText(QString(40, u'主'));
    dbs_.AccountSetDatabase.exec(QStringLiteral("UPDATE WZLB SET WZMC = ? WHERE WZBM = ?"), {d->TB1(0)->text(), u("01")});
    toLastStep(*d, {std::vector<int>{1}, {}, {}, {}});
    Document shown;
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(0));
    ASSERT_FALSE(shown.pages.empty());
    const auto& page = shown.pages[0];
    QStringList headings;
    // The long headings are wrapped on the page, so they are joined again before the comparison; a
    // name that was cut would still not match.
    for (const QString& h : page.texts(Role::Heading)) headings << unbroken(h);
    EXPECT_TRUE(headings.contains(categoryName)) << headings.join(u'|').toStdString();
    EXPECT_TRUE(headings.contains(QString(40, u'主'))) << headings.join(u'|').toStdString();
    QStringList names;
    for (int row : page.dataRows()) names << unbroken(page.cell(row, QStringLiteral("MC")));
    // One blank for each level below the first: level 4 gives three. The table is checked as well,
    // so a name shortened on storing would show up there.
    EXPECT_TRUE(names.contains(u("   ") + unitName)) << names.join(u'|').toStdString();
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT MC FROM BB_CLHY WHERE BH = ?"), {u("01010101")}).toString(),
              u("   ") + unitName);
}

TEST_P(ConsumptionDialogTest, TheReportIsWrittenToPdfOnA3Landscape) {
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo is not installed";
    // Enough units for a second page.
    for (int i = 10; i < 80; ++i) unit(("03" + QByteArray::number(i)).constData(), "施工队");
    auto d = open();
    toLastStep(*d, {std::vector<int>{1, 2}, {1}, {}, {1}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clhy.pdf"));
    // Written straight to the file, so no preview capture is set. The page count is read from that
    // file afterwards and checked against the A3 landscape sheet.
    ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, path));
    const auto pages = test::pdfPages(path, test::Sheet::A3Landscape);
    ASSERT_TRUE(pages);
    EXPECT_GE(*pages, 2);
}

// Runs each test above once for every engine in test::engines(), named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, ConsumptionDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace consumption_dialog_test
