// The four statistics dialogs (one class over the members) on both engines:
// defaults and cancel, the pickers, the Ctrl keys, the title from the
// caption, the preview's page model and the PDF on A4.

#include "masterdata/pickers/FrmGYSXZ.h"
#include "masterdata/pickers/FrmLLDWXZ.h"
#include "preview_capture.h"
#include "reports/dialogs/statistics_dialog.h"
#include "stock_report_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace statistics_dialog_test {

using vurn::test::u;

// Each test runs once per engine over the same small stock: one receipt R1 from supplier 02 and
// one issue L1 to unit 0101, both of material 0101 in March 2006. The expected rows, groups and
// picker choices further down are derived from these records, so a change here changes them too.
class StatisticsDialogTest : public test::StockReportFixture {
protected:
    // The base set-up comes first because it empties the tables that the records below are written
    // to.
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "钢材", 1);
        material("0101", "圆钢", "2", 2);
        supplier("01", "华北钢厂");
        supplier("02", "钢铁公司");
        unit("01", "一公司", false);
        unit("0101", "一队");
        warehouse("01", "一号库");
        voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "02", "01", "采购入库", "0101", "10", "100");
        voucher(K::StockOut, "L1", "2006-03-02", 2006, 3, "0101", "01", "其它出库", "0101", "1", "10");
    }

    // The caption is set before the dialog is shown, and an empty one leaves the dialog's own
    // title in place. The caller owns the dialog, which closes when the pointer goes out of scope.
    std::unique_ptr<StatisticsReportDialog> open(StatisticsMember m, const QString& caption = QString()) {
        auto d = std::make_unique<StatisticsReportDialog>(session_, dbs_, m, nullptr, today_);
        if (!caption.isEmpty()) d->setWindowTitle(caption);
        d->show();
        return d;
    }

    // Answers for modal windows are registered here before the action that opens them, since a
    // modal window would otherwise hold up the test.
    test::ScriptedDialogs dialogs_;
    // A fixed day, so that nothing the dialog derives from it depends on when the test runs.
    const QDate today_{2006, 3, 20};
};

TEST_P(StatisticsDialogTest, EachMemberLoadsItsBoxesKindsAndDefaults) {
    struct Case {
        StatisticsMember member;
        const char* caption;
        const char* firstKind;
        const char* lastKind;
        QList<int> shownBoxes;
        QList<int> readOnly;
        // Box 3 is shown only for the two members by material, so the other two leave this empty
        // and the label goes unchecked.
        const char* codeLabel;  // the label of TB1(3), empty when hidden
    };
    const std::vector<Case> cases{
        {StatisticsMember::StockInBySupplier, "入库物资汇总明细统计", "**全部入库**", "暂估入库", {0, 2, 4}, {2, 4}, ""},
        {StatisticsMember::StockInByMaterial, "物资入库汇总明细统计", "**全部入库**", "暂估入库", {0, 2, 3, 4}, {2}, "包含编码(&D)："},
        {StatisticsMember::StockOutByUnit, "出库物资汇总明细统计", "**全部领料**", "其他出库", {0, 2, 4}, {0, 2, 4}, ""},
        {StatisticsMember::StockOutByMaterial, "物资出库汇总明细统计", "**全部领料**", "其他出库", {0, 2, 3, 4}, {0, 2}, "包含编码(&D)："},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        auto d = open(k.member);
        // Run twice for each member, after opening and after Ctrl+C, so that cancelling is held to
        // the same state as a fresh dialog.
        auto checkLoaded = [&] {
            EXPECT_EQ(d->SpecialFrame1->title(), u("选择条件生成报表"));
            EXPECT_EQ(d->chosenPeriod(), DateMode::All);
            EXPECT_FALSE(d->CB1(1)->isEnabled());
            EXPECT_FALSE(d->DTP1(0)->isEnabled());
            EXPECT_EQ(d->CB1(0)->count(), 5);
            EXPECT_EQ(d->CB1(0)->currentText(), u(k.firstKind));
            EXPECT_EQ(d->CB1(0)->itemText(4), u(k.lastKind));
            // The boxes are walked by their own indexes because the set differs by member: box 5
            // exists only for the stock-out ones.
            for (int i : d->TB1.indexes()) EXPECT_TRUE(d->TB1(i)->text().isEmpty()) << i;
        };
        EXPECT_EQ(d->windowTitle(), u(k.caption));
        checkLoaded();
        for (int i : d->TB1.indexes()) {
            // Box 5 is in none of the expected lists, so where it exists this also proves that it
            // stays hidden.
            EXPECT_EQ(d->TB1(i)->isVisible(), k.shownBoxes.contains(i)) << i;
            if (k.shownBoxes.contains(i)) {
                EXPECT_EQ(d->TB1(i)->isReadOnly(), k.readOnly.contains(i)) << i;
            }
        }
        if (*k.codeLabel) {
            EXPECT_EQ(d->Label1(3)->text(), u(k.codeLabel));
        }
        EXPECT_EQ(d->TB1.contains(5), k.member == StatisticsMember::StockOutByUnit || k.member == StatisticsMember::StockOutByMaterial);
        // Caption, kind, a box and the period are all moved off their defaults first, or the
        // second check would pass without any reset. Box 1 is a hidden one, so the reset must
        // reach those as well.
        d->setWindowTitle(d->member().detailTitle);
        d->CB1(0)->setCurrentIndex(2);
        d->TB1(1)->setText(u("01"));
        d->choosePeriod(DateMode::BusinessDates);
        QTest::keyClick(d->CB1(0), Qt::Key_C, Qt::ControlModifier);
        checkLoaded();
        EXPECT_EQ(d->windowTitle(), d->member().detailTitle);  // the caption stays
    }
}

TEST_P(StatisticsDialogTest, PickersFillTheirBoxesAndCtrlKeysMoveTheFocus) {
    {
        auto d = open(StatisticsMember::StockInBySupplier);
        // The handler looks for the line by its code in column 0, counting lines from 1, and then
        // confirms. The click below returns once the picker has closed, so the box can be read
        // straight away.
        dialogs_.onModalWindow<masterdata::FrmGYSXZ>([](masterdata::FrmGYSXZ& w) {
            for (int l = 1; l <= w.LV1->lineCount(); ++l)
                if (w.LV1->text(l, 0) == u("02")) w.LV1->selectLine(l);
            w.choose();
        });
        test::click(d->IB1(0));
        EXPECT_EQ(d->TB1(0)->text(), u("钢铁公司"));
        // Box 0 comes last, so Ctrl+A has to bring the focus back from box 4 and cannot pass by
        // finding it already there.
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_B, 2}, {Qt::Key_D, 4}, {Qt::Key_A, 0}};
        for (const auto& [key, box] : keys) {
            // The key goes to whichever widget has the focus, which shows that the shortcuts work
            // from one box to the next.
            QTest::keyClick(d->focusWidget(), key, Qt::ControlModifier);
            EXPECT_EQ(d->focusWidget(), d->TB1(box)) << box;
        }
        QTest::keyClick(d->focusWidget(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), d->CB1(0));
    }
    for (StatisticsMember m : {StatisticsMember::StockOutByUnit, StatisticsMember::StockOutByMaterial}) {
        auto d = open(m);
        dialogs_.onModalWindow<masterdata::FrmLLDWXZ>([](masterdata::FrmLLDWXZ& w) {
            for (int l = 1; l <= w.LV1->lineCount(); ++l)
                if (w.LV1->text(l, 0) == u("0101")) w.LV1->selectLine(l);
            w.choose();
        });
        test::click(d->IB1(0));
        // For stock-out the picker fills two boxes: the hidden box 5 takes the code and the
        // visible box 0 the name.
        EXPECT_EQ(d->TB1(5)->text(), u("0101"));
        EXPECT_EQ(d->TB1(0)->text(), u("一队"));
        QTest::keyClick(d->TB1(0), Qt::Key_D, Qt::ControlModifier);
        // Ctrl+D follows the layout: by unit box 3 is hidden and the focus goes to box 4, by
        // material it stops at box 3 and Ctrl+F leads on to box 4.
        EXPECT_EQ(d->focusWidget(), d->TB1(m == StatisticsMember::StockOutByUnit ? 4 : 3));
        QTest::keyClick(d->focusWidget(), Qt::Key_F, Qt::ControlModifier);
        if (m == StatisticsMember::StockOutByMaterial) {
            EXPECT_EQ(d->focusWidget(), d->TB1(4));
        }
    }
}

TEST_P(StatisticsDialogTest, ThePreviewTakesItsTitleFromTheCaptionAndPrintsTheRows) {
    struct Case {
        StatisticsMember member;
        const char* caption;
        const char* title;
        const char* field;    // a column of the template: the material, or the partner by material
        QStringList values;   // of the printed rows, in order
        QStringList kinds;
        int groups;           // per partner, or per tree row by material
    };
    const std::vector<Case> cases{
        {StatisticsMember::StockInBySupplier, "入库物资汇总统计", "入库物资汇总统计", "WZBM", {"01", "01"}, {"", ""}, 2},
        {StatisticsMember::StockInBySupplier, "入库物资明细统计", "入库物资明细统计", "WZBM", {"01", "01", "0101"},
         {"", "", "采购入库"}, 2},
        {StatisticsMember::StockInByMaterial, "入库物资明细统计", "入库物资明细统计", "GYSBH", {"01", "02", "02"},
         {"", "", "采购入库"}, 2},
        {StatisticsMember::StockOutByUnit, "出库物资明细统计", "出库物资明细统计", "WZBM", {"01", "01", "0101"},
         {"", "", "其它出库"}, 2},
        {StatisticsMember::StockOutByMaterial, "出库物资汇总统计", "出库物资汇总统计", "GYSBH", {"01", "0101"}, {"", ""}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.caption) + " " + std::to_string(int(k.member)));
        auto d = open(k.member, u(k.caption));
        // The period comes before the year and month, whose boxes belong to it; under the default
        // period the first of them is disabled.
        d->choosePeriod(DateMode::AccountPeriod);
        d->CB1(1)->setEditText(u("2006"));
        d->CB1(2)->setEditText(u("3"));
        Document shown;
        // The capture is set up before the key press that opens the preview, and shown must
        // outlive that preview.
        test::capturePreview(dialogs_, shown);
        QTest::keyClick(d->CB1(0), Qt::Key_P, Qt::ControlModifier);
        // Fatal, because the first page is read right after it.
        ASSERT_FALSE(shown.pages.empty());
        const auto& page = shown.pages.at(0);
        EXPECT_EQ(page.texts(Role::Title), QStringList{u(k.title)});
        EXPECT_NE(page.findText(Role::Head, u("时间段 2006 年 3 月 ")), nullptr);
        QStringList values, kinds;
        for (int row : page.dataRows()) {
            values << page.cell(row, QString::fromLatin1(k.field));
            kinds << page.cell(row, QStringLiteral("ZL"));
        }
        EXPECT_EQ(values.join(u' ').toStdString(), k.values.join(u' ').toStdString());
        // The separator keeps empty kinds countable: two empty ones give "|", and two empty ones
        // followed by 采购入库 give "||采购入库".
        EXPECT_EQ(kinds.join(u'|').toStdString(), k.kinds.join(u'|').toStdString());
        EXPECT_EQ(page.texts(Role::GroupHeader).size(), k.groups);
        EXPECT_FALSE(page.texts(Role::PageNumber).isEmpty());
        // The preview must come up without a message box on the way.
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    }
}

TEST_P(StatisticsDialogTest, EachMemberIsWrittenToPdfOnA4) {
    // The page check needs the external pdfinfo tool, so without it the test is skipped rather
    // than failed.
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    for (StatisticsMember m : {StatisticsMember::StockInBySupplier, StatisticsMember::StockInByMaterial,
                               StatisticsMember::StockOutByUnit, StatisticsMember::StockOutByMaterial}) {
        SCOPED_TRACE(int(m));
        auto d = open(m, statisticsMember(m).detailTitle);
        // The member's number goes into the name, so each member writes a file of its own; the
        // directory goes away with the test.
        const QString path = dir.filePath(QStringLiteral("tj%1.pdf").arg(int(m)));
        ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, path));
        const auto pages = test::pdfPages(path, test::Sheet::A4Landscape);
        // Fatal, because the page count is dereferenced on the next line.
        ASSERT_TRUE(pages);
        EXPECT_EQ(*pages, 1);
    }
}

// Every test is repeated for each engine the test support offers, with the engine's name in the
// test name.
INSTANTIATE_TEST_SUITE_P(Engines, StatisticsDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace statistics_dialog_test
