// The inventory summary dialog on both engines: its defaults and cancel, the
// pickers, the Ctrl keys, the three layouts' previews as page models (title,
// formulas, headings, rows in written order), a failure mid-fill, and each
// layout written to PDF on A3.

#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/category_tree.h"
#include "masterdata/places/FrmCKGL.h"
#include "preview_capture.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "stock_report_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace inventory_dialog_test {

using vurn::test::u;

// Every test starts from the same small stock book, and the asserted figures follow from its four
// vouchers. In account month 3 of 2006, with factor 2, material 010101 opens at 20 (10 × 2), takes
// in 10 (5 × 2), issues 8 (4 × 2) and closes at 22.
class InventoryDialogTest : public test::StockReportFixture {
protected:
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "钢材", 1);
        category("0101", "圆钢类", 2);
        material("010101", "圆钢", "2", 3, "Φ12");
        category("02", "水泥", 1);
        material("0201", "普通水泥", "1", 2);
        warehouse("01", "一号库");
        warehouse("02", "二号库");
        voucher(K::StockIn, "R1", "2006-02-10", 2006, 2, "01", "01", "采购入库", "010101", "10", "100");
        voucher(K::StockIn, "R2", "2006-03-10", 2006, 3, "01", "01", "采购入库", "010101", "5", "60");
        voucher(K::StockOut, "L1", "2006-03-12", 2006, 3, "01", "01", "领料出库", "010101", "4", "40");
        voucher(K::StockIn, "R3", "2006-03-10", 2006, 3, "01", "02", "暂估入库", "0201", "3", "30");
    }

    // The title is chosen to match the mode, and today_ is passed in so that the default dates do
    // not depend on the day of the run. The dialog is shown at once because later checks look at
    // focus and visibility. The caller owns it.
    std::unique_ptr<FrmBBJXCMX> open(InventoryReportMode mode) {
        auto d = std::make_unique<FrmBBJXCMX>(session_, dbs_, mode,
                                              mode == InventoryReportMode::Summary ? FrmBBJXCMX::summaryTitle()
                                                                                   : FrmBBJXCMX::detailTitle(),
                                              nullptr, today_);
        d->show();
        return d;
    }

    // Walks the pages in order and collects one field from their data rows, so comparing the list
    // checks both which rows were printed and their order. The field name must be Latin-1.
    static QStringList printedCodes(const Document& d, const char* field) {
        QStringList codes;
        for (const auto& page : d.pages)
            for (int row : page.dataRows()) codes << page.cell(row, QString::fromLatin1(field));
        return codes;
    }

    // Collects the messages and answers modal windows through the handlers a test registers. A
    // handler has to be in place before the click or key press that opens its window.
    test::ScriptedDialogs dialogs_;
    const QDate today_{2006, 3, 20};
};

// checkLoaded runs twice, once after opening and once after a cancel on an altered form. The
// second run shows that the filter boxes and the period choice are put back. The layout buttons
// are checked apart from it, because the chosen layout must survive the cancel.
TEST_P(InventoryDialogTest, ItLoadsItsDefaultsAndCancelKeepsTheLayout) {
    dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QStringLiteral("2005")});
    auto d = open(InventoryReportMode::Detail);
    auto checkLoaded = [&] {
        EXPECT_EQ(d->windowTitle(), u("物资进销存报表 [物资单位以记账单位进行换算]"));
        EXPECT_EQ(d->SpecialFrame1->title(), u("选择条件进行报表预览"));
        EXPECT_FALSE(d->Option1.contains(0));
        EXPECT_EQ(d->chosenPeriod(), DateMode::AccountPeriod);
        // The year box shows 2006 and holds a single entry, even with a row for 2005 in YY.
        EXPECT_EQ(d->CB1(1)->currentText(), u("2006"));
        EXPECT_EQ(d->CB1(1)->count(), 1);
        EXPECT_EQ(d->CB1(2)->currentText(), session_.CurMonth);
        EXPECT_FALSE(d->DTP1(0)->isEnabled());
        // The first date defaults to 30 days before today_: 20 March 2006 less 30 days is 18
        // February.
        EXPECT_EQ(d->DTP1(0)->date(), QDate(2006, 2, 18));
        EXPECT_EQ(d->DTP1(1)->date(), today_);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(d->TB1(i)->text().isEmpty()) << i;
        EXPECT_TRUE(d->TB1(1)->isReadOnly());
        EXPECT_TRUE(d->TB1(3)->isReadOnly());
        // Boxes 0 and 2 hold the codes and are hidden; boxes 1 and 3 show the names and are
        // read-only. A user therefore changes them through the pickers, while the tests write to
        // them with setText.
        EXPECT_TRUE(d->TB1(0)->isHidden());
        EXPECT_TRUE(d->TB1(2)->isHidden());
    };
    checkLoaded();
    EXPECT_TRUE(d->Option2(0)->isChecked());
    EXPECT_EQ(d->Option2(1)->text(), u("不分入库出库形式 [包含累计出入库统计]"));
    d->Option2(2)->setChecked(true);
    d->TB1(0)->setText(u("01"));
    d->TB1(1)->setText(u("一号库"));
    d->choosePeriod(DateMode::BusinessDates);
    // The key goes to a text box, where Ctrl+C would normally copy; the dialog has to take it as
    // its cancel key instead.
    QTest::keyClick(d->TB1(1), Qt::Key_C, Qt::ControlModifier);
    checkLoaded();
    EXPECT_TRUE(d->Option2(2)->isChecked());
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(InventoryDialogTest, ThePickersFillTheCodeAndNameBoxesAndCtrlKeysMoveTheFocus) {
    auto d = open(InventoryReportMode::Summary);
    // Lines of the list count from 1. The handler picks the line by its code in column 0, so the
    // test does not depend on the order of the warehouses.
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("02")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(0));
    EXPECT_EQ(d->TB1(0)->text(), u("02"));
    EXPECT_EQ(d->TB1(1)->text(), u("二号库"));
    dialogs_.onModalWindow<masterdata::FrmLBXZ>([](masterdata::FrmLBXZ& w) {
        // Checking the result of selectNode makes a missing node fail here, and not later as a
        // wrong code in the boxes.
        EXPECT_TRUE(w.TV1->selectNode(masterdata::categoryKey(u("0101"))));
        w.choose();
    });
    test::click(d->IB1(1));
    EXPECT_EQ(d->TB1(2)->text(), u("0101"));
    EXPECT_EQ(d->TB1(3)->text(), u("圆钢类"));
    // The root writes nothing.
    dialogs_.onModalWindow<masterdata::FrmLBXZ>([](masterdata::FrmLBXZ& w) {
        w.TV1->selectNode(masterdata::CategoryRootKey);
        w.choose();
    });
    test::click(d->IB1(1));
    // The earlier choice must stay as it was, neither cleared nor overwritten by the root.
    EXPECT_EQ(d->TB1(2)->text(), u("0101"));
    QTest::keyClick(d->TB1(1), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(3));
    QTest::keyClick(d->TB1(3), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(1));
    // Closing comes last, since the focus checks above need a visible dialog.
    QTest::keyClick(d->TB1(1), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(d->isVisible());
}

// Each case opens a fresh dialog, prints with Ctrl+P and compares the captured pages. Summary mode
// lists categories alone, so 010101 and 0201 are missing from its codes.
TEST_P(InventoryDialogTest, EachLayoutPreviewsItsRowsWithTheTitleFormulasAndHeadings) {
    struct Case {
        InventoryReportMode mode;
        int layout;
        const char* warehouse;
        QStringList codes;
        QStringList bands;  // heading captions that must show
    };
    const std::vector<Case> cases{
        {InventoryReportMode::Detail, 0, "", {"01", "0101", "010101", "02", "0201"}, {"期初结存", "本期入库", "本期出库", "期末结存"}},
        {InventoryReportMode::Summary, 0, "", {"01", "0101", "02"}, {"期初结存", "期末结存"}},
        {InventoryReportMode::Detail, 1, "01", {"01", "0101", "010101"}, {"本年累计入库", "本年累计出库"}},
        {InventoryReportMode::Detail, 2, "", {"01", "0101", "010101", "02", "0201"}, {"采购入库", "其它出库", "暂估入库"}},
    };
    for (const Case& k : cases) {
        // The trace number is ten times the layout plus the integer value of the mode, which tells
        // the cases apart in a failure message.
        SCOPED_TRACE(k.layout * 10 + int(k.mode));
        auto d = open(k.mode);
        d->Option2(k.layout)->setChecked(true);
        if (*k.warehouse) {
            // A picker fills the code and the name together, so the test sets both as well.
            d->TB1(0)->setText(u(k.warehouse));
            d->TB1(1)->setText(u("一号库"));
        }
        d->CB1(1)->setEditText(u("2006"));
        d->CB1(2)->setEditText(u("3"));
        // With zero rows hidden, the warehouse 01 case loses 0201 and its category 02, because
        // their only voucher is in warehouse 02. This must be set before the preview is started.
        session_.ShowZeroRows = false;
        Document shown;
        // The capture is armed first; shown receives its pages only when the key press below runs
        // the preview.
        test::capturePreview(dialogs_, shown);
        QTest::keyClick(d->TB1(1), Qt::Key_P, Qt::ControlModifier);
        ASSERT_FALSE(shown.pages.empty());
        EXPECT_EQ(printedCodes(shown, "BM"), k.codes);
        const auto& page = shown.pages.at(0);
        const QString title = k.mode == InventoryReportMode::Summary ? FrmBBJXCMX::summaryTitle() : FrmBBJXCMX::detailTitle();
        EXPECT_EQ(page.texts(Role::Title), QStringList{title});
        EXPECT_NE(page.findText(Role::Head, u("时间段为 2006 年 3 月")), nullptr);
        EXPECT_NE(page.findText(Role::Head, *k.warehouse ? u("一号库") : u("全部仓库")), nullptr);
        EXPECT_NE(page.findText(Role::Head, u("某建设公司")), nullptr);
        for (const QString& band : k.bands) EXPECT_NE(page.findText(Role::Heading, band), nullptr) << band.toStdString();
        EXPECT_FALSE(page.texts(Role::PageNumber).isEmpty());
        EXPECT_EQ(shown.pages.size(), 1u);
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
        // The cumulative layout by warehouse 01: 010101's figures.
        if (k.layout == 1) {
            // The rows are 01, 0101, 010101, so index 2 is the material. The opening is 10 × 2 =
            // 20. The closing amount 100 + 60 − 40 = 120 over 22 gives 5.4545, printed here with
            // three decimals. Receipts of the year come to 100 + 60 = 160.
            int row = page.dataRows().at(2);
            EXPECT_EQ(page.cell(row, QStringLiteral("SSL")), u("20.0000"));
            EXPECT_EQ(page.cell(row, QStringLiteral("JDJ")), u("5.455"));
            EXPECT_EQ(page.cell(row, QStringLiteral("LRJE")), u("160.00"));
        }
    }
}

TEST_P(InventoryDialogTest, ADigitsOnlyPeriodIsCheckedFirstAndByDatesTheCaptionNamesBothDates) {
    auto d = open(InventoryReportMode::Detail);
    d->CB1(2)->lineEdit()->clear();
    // The box drops the letter and keeps 13, which is all digits but no month. The dialog must
    // answer with the message and open no preview window.
    QTest::keyClicks(d->CB1(2)->lineEdit(), u("1x3"));
    EXPECT_EQ(d->CB1(2)->currentText(), u("13"));
    test::click(d->ImageButton1(2));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.lastText(), periodNotNumberText());
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    d->CB1(2)->lineEdit()->clear();
    test::click(d->ImageButton1(2));
    // Messages add up until clear() is called, so the second one here belongs to the empty month.
    EXPECT_EQ(dialogs_.messages().size(), 2u);

    dialogs_.clear();
    d->choosePeriod(DateMode::BusinessDates);
    d->DTP1(0)->setDate(QDate(2006, 3, 10));  // the stock-in's own date: in the period
    d->DTP1(1)->setDate(QDate(2006, 3, 31));
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    const auto& page = shown.pages.at(0);
    EXPECT_NE(page.findText(Role::Head, u("时间段为 2006-03-10 至 2006-03-31")), nullptr);
    // The stock-in of 10 March falls in the period and gives 5 × 2 = 10. The opening of 20 is left
    // to the February voucher alone.
    const int row = page.dataRows().at(2);
    ASSERT_EQ(page.cell(row, QStringLiteral("BM")), u("010101"));
    EXPECT_EQ(page.cell(row, QStringLiteral("SSL")), u("20.0000"));
    EXPECT_EQ(page.cell(row, QStringLiteral("RSL")), u("10.0000"));
}

// A first date after the last runs: the period columns are empty, the
// opening and the closing hold everything dated before the first date, and
// so do the cumulative columns.
TEST_P(InventoryDialogTest, AFirstDateAfterTheLastGivesAnEmptyPeriod) {
    auto d = open(InventoryReportMode::Detail);
    d->choosePeriod(DateMode::BusinessDates);
    d->DTP1(0)->setDate(QDate(2006, 3, 12));  // the stock-out's own date: not before it
    d->DTP1(1)->setDate(QDate(2006, 3, 1));
    // Both layouts run on the same open dialog, so the messages are cleared on each pass.
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        d->Option2(layout)->setChecked(true);
        dialogs_.clear();
        Document shown;
        test::capturePreview(dialogs_, shown);
        ASSERT_TRUE(d->preview()) << dialogs_.lastText().toStdString();
        EXPECT_TRUE(dialogs_.messages().empty());
        const auto& page = shown.pages.at(0);
        EXPECT_NE(page.findText(Role::Head, u("时间段为 2006-03-12 至 2006-03-01")), nullptr);
        const int row = page.dataRows().at(2);
        ASSERT_EQ(page.cell(row, QStringLiteral("BM")), u("010101"));
        // Two stock-ins are dated before 12 March: (10 + 5) × 2 = 30 for 100 + 60 = 160. With no
        // movement in the period, the closing repeats the opening.
        const std::pair<const char*, const char*> want[] = {
            {"SSL", "30.0000"}, {"SJE", "160.00"}, {"RSL", "0.0000"}, {"RJE", "0.00"},
            {"OSL", "0.0000"},  {"OJE", "0.00"},   {"JSL", "30.0000"}, {"JJE", "160.00"}};
        for (const auto& [field, value] : want) EXPECT_EQ(page.cell(row, u(field)), u(value)) << field;
        if (layout == 1) {
            EXPECT_EQ(page.cell(row, QStringLiteral("LRSL")), u("30.0000"));
            EXPECT_EQ(page.cell(row, QStringLiteral("LRJE")), u("160.00"));
            EXPECT_EQ(page.cell(row, QStringLiteral("LOSL")), u("0.0000"));
        }
    }
}

TEST_P(InventoryDialogTest, AFailureMidFillPrintsNothingAndTheDialogStaysUsable) {
    auto d = open(InventoryReportMode::Detail);
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    // The good preview leaves its rows in BB_JXC, which makes this count a useful baseline. A
    // failed fill that had cleared the table or left part of its rows behind would change it.
    const int before = dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_JXC")).toInt();
    // A factor whose product leaves the money range, on a row after the first.
    material("0202", "特种水泥", "9000000000000", 2);
    // The voucher holds an ordinary quantity and can be stored. The conversion is what fails: 1000
    // × 9000000000000 is 9 followed by 15 zeros.
    voucher(K::StockIn, "R9", "2006-03-10", 2006, 3, "01", "01", "采购入库", "0202", "1000", "1");
    dialogs_.clear();
    EXPECT_FALSE(d->preview());
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // A transaction left open would draw later work on this connection into the failed fill.
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_JXC")).toInt(), before);
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(d->ImageButton1(2)->isEnabled());
}

TEST_P(InventoryDialogTest, EveryLayoutIsWrittenToPdfOnA3Landscape) {
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo is not installed";
    // Enough rows for a second page.
    for (int i = 10; i < 70; ++i) {
        // Codes 0210 to 0269 give sixty materials without a voucher. They reach the paper only as
        // zero rows, so the page count below relies on zero rows being shown.
        const QByteArray code = "02" + QByteArray::number(i);
        material(code.constData(), "水泥", "1", 2);
    }
    QTemporaryDir dir;
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        auto d = open(InventoryReportMode::Detail);
        d->Option2(layout)->setChecked(true);
        const QString path = dir.filePath(QStringLiteral("jxc%1.pdf").arg(layout));
        ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, path));
        const auto pages = test::pdfPages(path, test::Sheet::A3Landscape);
        ASSERT_TRUE(pages);
        EXPECT_GE(*pages, 2);
    }
}

// Every test above runs once for each engine in test::engines(), with the engine's name as suffix.
INSTANTIATE_TEST_SUITE_P(Engines, InventoryDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace inventory_dialog_test
