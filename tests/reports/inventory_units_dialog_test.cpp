// The inventory-by-units wizard on both engines: the unit list, the two
// pages with their buttons and step markers, Ctrl+P only where the preview
// button is enabled,
// no tick refused, six ticks reporting the first four in list order, and the
// report's formulas, columns and PDF on A3.

#include "preview_capture.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "stock_report_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace inventory_units_dialog_test {

using vurn::test::u;

// Drives the wizard through clicks, key strokes and direct calls, over a small hand-made stock
// whose figures can be checked by hand. SetUp stores the units and vouchers, open() shows a fresh
// dialog, and dialogs_ records the messages and modal windows that the tests read afterwards. Each
// test holds its dialog in a local pointer, so the dialog goes before the fixture does.
class InventoryUnitsDialogTest : public test::StockReportFixture {
protected:
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "钢材", 1);
        material("0101", "圆钢", "1", 2);
        warehouse("01", "一号库");
        unit("01", "一公司", false);  // not an end-level unit: not listed
        const char* units[][2] = {{"0101", "一队"}, {"0102", "二队"}, {"0103", "三队"},
                                  {"0104", "四队"}, {"0105", "五队"}, {"0106", "六队"}, {"0107", "七队"}};
        for (const auto& [code, name] : units) unit(code, name);
        // Runs after the loop, because the update needs the row of 0107. With 0107 disabled and 01
        // not end-level, six of the eight units stay in the list.
        dbs_.AccountSetDatabase.exec(QStringLiteral("UPDATE LLDW SET SF = 1 WHERE BH = ?"), {u("0107")});
        // A quantity of 100 comes in here and 1 + 2 + 3 + 4 + 5 = 15 goes out below; the second
        // test counts on these numbers.
        voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "100", "1000");
        int n = 0;
        for (const char* unitCode : {"0101", "0102", "0103", "0104", "0105"}) {
            // n is raised in the first declarator, so q already sees the new value: 0103 gets
            // voucher L3 with quantity 3 and amount 30.
            const QByteArray no = "L" + QByteArray::number(++n), q = QByteArray::number(n);
            voucher(K::StockOut, no.constData(), "2006-03-05", 2006, 3, unitCode, "01", "领料出库", "0101",
                    q.constData(), QByteArray::number(n * 10).constData());
        }
    }

    std::unique_ptr<FrmBBJXCLL> open() {
        auto d = std::make_unique<FrmBBJXCLL>(session_, dbs_, nullptr, today_);
        d->show();
        return d;
    }

    test::ScriptedDialogs dialogs_;
    const QDate today_{2006, 3, 20};
};

TEST_P(InventoryUnitsDialogTest, TheTwoPagesSwitchTheirButtonsAndCtrlPActsOnlyOnThePageWithPreview) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), u("进销存明细报表（明细4个领料单位）"));
    ASSERT_EQ(d->LV1->lineCount(), 6);  // end-level, not disabled
    EXPECT_EQ(d->LV1->text(1, 0), u("0101"));
    EXPECT_EQ(d->LV1->text(6, 1), u("六队"));
    EXPECT_FALSE(d->Option1.contains(0));
    EXPECT_EQ(d->chosenPeriod(), DateMode::AccountPeriod);
    struct Page {
        bool first;
        bool next, back, preview;
    };
    // Checks the whole state of a page at once. Button 0 is preview, 1 next, 2 back, and 3 stays
    // enabled on both pages.
    auto expectPage = [&](const Page& p) {
        EXPECT_EQ(d->onFirstPage(), p.first);
        EXPECT_EQ(d->LLDW->isVisible(), p.first);
        EXPECT_EQ(d->SpecialFrame1->isVisible(), !p.first);
        EXPECT_EQ(d->ImageButton1(1)->isEnabled(), p.next);
        EXPECT_EQ(d->ImageButton1(2)->isEnabled(), p.back);
        EXPECT_EQ(d->ImageButton1(0)->isEnabled(), p.preview);
        EXPECT_TRUE(d->ImageButton1(3)->isEnabled());
        // The step panel: the current page's marker, page 1's passed marker
        // on page 2; page 2 is never passed.
        EXPECT_EQ(d->Frame1->Image2(0)->isVisible(), p.first);
        EXPECT_EQ(d->Frame1->Image1(0)->isVisible(), !p.first);
        EXPECT_EQ(d->Frame1->Image2(1)->isVisible(), !p.first);
        EXPECT_FALSE(d->Frame1->Image1(1)->isVisible());
    };
    ASSERT_EQ(d->Frame1->stepCount(), 2);
    EXPECT_EQ(d->Frame1->Caption(0)->text(), u("选择领料单位"));
    EXPECT_EQ(d->Frame1->Caption(1)->text(), u("仓库和类别"));
    expectPage({true, true, false, false});
    // The Ctrl+P on page 2 further down needs a tick, as the next test shows that a preview
    // without one is refused. The tick also rules out that page 1 stays silent merely for want of
    // a unit.
    d->LV1->setLineChecked(2, true);
    // Ctrl+P on page 1 does nothing: the preview button is not enabled there.
    QTest::keyClick(d->LV1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    test::click(d->ImageButton1(1));
    expectPage({false, false, true, true});
    d->TB1(2)->setText(u("01"));
    test::click(d->ImageButton1(2));
    expectPage({true, true, false, false});
    EXPECT_TRUE(d->LV1->isLineChecked(2));  // the ticks and boxes stay
    test::click(d->ImageButton1(1));
    EXPECT_EQ(d->TB1(2)->text(), u("01"));
    QTest::keyClick(d->TB1(2), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(0));
    QTest::keyClick(d->TB1(0), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(3));
    Document shown;
    // The capture has to be set up before the key stroke that opens the preview; shown is filled
    // while that stroke is handled.
    test::capturePreview(dialogs_, shown);
    QTest::keyClick(d->TB1(3), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(shown.pages.empty());
    QTest::keyClick(d->TB1(3), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(d->isVisible());
}

TEST_P(InventoryUnitsDialogTest, NoTickIsRefusedAndSixTicksReportTheFirstFourInListOrder) {
    auto d = open();
    test::click(d->ImageButton1(1));
    test::click(d->ImageButton1(0));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.lastText(), FrmBBJXCLL::noUnitText());
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    // Drops the refusal just recorded, or the check for no messages at the end would fail.
    dialogs_.clear();
    test::click(d->ImageButton1(2));
    // Taking the first four ticks would report 0106 down to 0103, while list order gives 0101 to
    // 0104, so the headings below tell the two apart.
    for (int l = 6; l >= 1; --l) d->LV1->setLineChecked(l, true);  // ticked from the bottom up
    test::click(d->ImageButton1(1));
    Document shown;
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(0));
    ASSERT_FALSE(shown.pages.empty());
    const auto& page = shown.pages.at(0);
    for (const char* name : {"一队", "二队", "三队", "四队"}) EXPECT_NE(page.findText(Role::Heading, u(name)), nullptr) << name;
    for (const char* name : {"五队", "六队"}) EXPECT_EQ(page.findText(Role::Heading, u(name)), nullptr) << name;
    EXPECT_NE(page.findText(Role::Head, u("全部仓库")), nullptr);
    EXPECT_NE(page.findText(Role::Head, u("时间段为 2006 年 3 月")), nullptr);
    const auto rows = storedBy(QStringLiteral("BB_JXCLLDW"), QStringLiteral("BH"), {},
                               {QStringLiteral("LSL1"), QStringLiteral("LSL4"), QStringLiteral("JSL"), QStringLiteral("LSL5")});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(u("0101")).figure("LSL1"), Money::of("1"));
    EXPECT_EQ(rows.at(u("0101")).figure("LSL4"), Money::of("4"));
    // The remaining stock counts every issue, also that of 0105, which has no column: 100 - 15 =
    // 85. With only the four reported units taken off it would be 90.
    EXPECT_EQ(rows.at(u("0101")).figure("JSL"), Money::of("85"));
    EXPECT_EQ(rows.at(u("0101")).figure("LSL5"), Money());
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(InventoryUnitsDialogTest, TheReportIsWrittenToPdfOnA3Landscape) {
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo is not installed";
    auto d = open();
    d->LV1->setLineChecked(1, true);
    d->nextPage();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lldw.pdf"));
    ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, path));
    const auto info = test::readPdfInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    // The long side of A3 is 420 mm, and 420 / 25.4 * 72 = 1190.55 points. Found as the width it
    // shows landscape, since portrait would give about 842.
    EXPECT_NEAR(info->widthPt, 1190.55, 2);
}

// Runs each test once per engine and puts the engine's name into the test name, so a failure tells
// where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, InventoryUnitsDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace inventory_units_dialog_test
