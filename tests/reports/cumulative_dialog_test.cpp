// The cumulative report dialog on both engines: its defaults and cancel, the
// direction from the caption, the Ctrl keys, the preview's page model and
// the PDF on A4.

#include "masterdata/places/FrmCKGL.h"
#include "preview_capture.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "stock_report_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using platform::report::Document;
using platform::report::Role;

namespace cumulative_dialog_test {

using vurn::test::u;

// Each test runs once per engine against the same small stock of one category, one material and
// two warehouses. The figures expected in the previews follow from the three vouchers entered in
// SetUp.
class CumulativeDialogTest : public test::StockReportFixture {
protected:
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "钢材", 1);
        material("0101", "圆钢", "2.5", 2);
        warehouse("01", "一号库");
        warehouse("02", "二号库");
        // Quantity 10 times the material's 2.5 gives 25.0000, and amount 100 over 25 gives the
        // price 4.000. The issue L1 works out the same way: 4 times 2.5 is 10.0000, and 60 over 10
        // is 6.000.
        voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "10", "100");
        // Dated one day after today_, so the default cut-off leaves it out; counted in, it would
        // double the stock-in quantity to 50.0000.
        voucher(K::StockIn, "R2", "2006-03-21", 2006, 3, "01", "02", "采购入库", "0101", "10", "100");
        voucher(K::StockOut, "L1", "2006-03-02", 2006, 3, "01", "01", "领料出库", "0101", "4", "60");
    }

    // An empty caption leaves the dialog its design caption. The window is shown before it is
    // returned because the tests send it keys and ask for its focus widget.
    std::unique_ptr<FrmBBCRKLJ> open(const QString& caption) {
        auto d = std::make_unique<FrmBBCRKLJ>(session_, dbs_, nullptr, today_);
        if (!caption.isEmpty()) d->setWindowTitle(caption);
        d->show();
        return d;
    }

    test::ScriptedDialogs dialogs_;
    // Handed to the dialog as the current day, so its default date does not depend on the clock.
    const QDate today_{2006, 3, 20};
};

TEST_P(CumulativeDialogTest, TheCaptionChoosesTheDirectionAndThePreviewPrintsItsFormulas) {
    struct Case {
        const char* caption;
        const char* title;
        const char* quantity;  // of 0101, by the cut-off today
        const char* price;
    } const cases[] = {
        {"入库物资累计汇总表", "入库物资累计汇总表", "25.0000", "4.000"},
        {"出库物资累计汇总表", "出库物资累计汇总表", "10.0000", "6.000"},
        {"", "入库物资累计汇总表", "25.0000", "4.000"},  // the design caption: stock-in
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        auto d = open(u(k.caption));
        Document shown;
        // Set up before the key press, since the preview runs within it and the pages are checked
        // straight after.
        test::capturePreview(dialogs_, shown);
        QTest::keyClick(d->TB1(2), Qt::Key_P, Qt::ControlModifier);
        ASSERT_FALSE(shown.pages.empty());
        const auto& page = shown.pages.at(0);
        EXPECT_EQ(page.texts(Role::Title), QStringList{u(k.title)});
        EXPECT_NE(page.findText(Role::Head, u("2006-03-20")), nullptr);
        EXPECT_NE(page.findText(Role::Head, u("全部仓库")), nullptr);
        const std::vector<int> rows = page.dataRows();
        // Row 0 is the category and row 1 its material, whose name is printed one space in.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(page.cell(rows[0], QStringLiteral("BH")), u("01"));
        EXPECT_EQ(page.cell(rows[1], QStringLiteral("SL")), u(k.quantity));
        EXPECT_EQ(page.cell(rows[1], QStringLiteral("DJ")), u(k.price));
        EXPECT_EQ(page.cell(rows[1], QStringLiteral("MC")), u(" 圆钢"));
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    }
}

TEST_P(CumulativeDialogTest, DefaultsPickersKeysAndCancel) {
    auto d = open(FrmBBCRKLJ::stockOutTitle());
    EXPECT_EQ(d->SpecialFrame1->title(), u("生成报表条件"));
    EXPECT_EQ(d->DTP1(0)->date(), today_);
    EXPECT_FALSE(d->Option1.contains(1));
    // Registered ahead of the click, which does not return until the modal picker has closed. The
    // picker's lines count from 1.
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("02")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(0));
    EXPECT_EQ(d->TB1(0)->text(), u("02"));
    EXPECT_EQ(d->TB1(1)->text(), u("二号库"));
    const std::pair<Qt::Key, QWidget*> keys[] = {
        {Qt::Key_B, d->TB1(2)}, {Qt::Key_D, d->TB1(3)}, {Qt::Key_E, d->DTP1(0)}, {Qt::Key_A, d->TB1(1)}};
    // Each key goes to whichever box has the focus at that moment, so the jumps are tested as a
    // chain from one box to the next.
    for (const auto& [key, box] : keys) {
        QTest::keyClick(d->focusWidget(), key, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), box);
    }
    // The chosen warehouse by its code, and a cut-off before R2.
    d->DTP1(0)->setDate(QDate(2006, 3, 21));
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    EXPECT_NE(shown.pages.at(0).findText(Role::Head, u("二号库")), nullptr);
    // The one issue, L1, was drawn on warehouse 01, so for 02 the material keeps its row with a
    // zero quantity.
    EXPECT_EQ(shown.pages.at(0).cell(shown.pages.at(0).dataRows().at(1), QStringLiteral("SL")), u("0.0000"));
    // Cancel empties the boxes and restores the date, but the caption has to stay because it
    // decides the direction.
    QTest::keyClick(d->TB1(1), Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(d->TB1(i)->text().isEmpty()) << i;
    EXPECT_EQ(d->DTP1(0)->date(), today_);
    EXPECT_EQ(d->windowTitle(), FrmBBCRKLJ::stockOutTitle());
}

TEST_P(CumulativeDialogTest, TheReportIsWrittenToPdfOnA4Portrait) {
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo is not installed";
    auto d = open(FrmBBCRKLJ::stockInTitle());
    // The folder is deleted together with dir, so the page count has to be taken inside this test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crklj.pdf"));
    ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, path));
    const auto pages = test::pdfPages(path, test::Sheet::A4Portrait);
    ASSERT_TRUE(pages);
    EXPECT_EQ(*pages, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CumulativeDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace cumulative_dialog_test
