// The plan and arrival comparison dialogs: defaults and cancel, the
// warehouse and category pickers, the year check, the formulas and the
// printed pages of dhrk, jhsj and jhhz with a PDF of each.

#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/places/FrmCKGL.h"
#include "platform/list_view.h"
#include "platform/report/report_output.h"
#include "platform/tree_view.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <QGroupBox>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace comparison_dialog_test {

using vurn::test::u;

// Runs the three dialogs against one small set of vouchers whose figures can be worked out by
// hand. SetUp enters the data, print() runs a dialog and hands back the page model, and headHas()
// and cell() read that model. The expected figures in the tests below all rest on SetUp, so a
// change to its quantities, dates or codes has to be followed through them.
class ComparisonDialogTest : public test::PrintFixture {
protected:
    void SetUp() override {
        test::PrintFixture::SetUp();
        const db::Connection& a = dbs_.AccountSetDatabase;
        // YY is emptied because the plan test expects exactly the two years inserted below in the
        // year box. The two plan tables are emptied so that P1 is the one plan behind the expected
        // 15.0000.
        for (const char* t : {"GCJHT_M", "GCJHM_M", "YY"}) a.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        dbs_.CommonDatabase.exec(u("DELETE FROM CK"));
        // 01 is a category and 0101 the material below it. The factor 2 of 0101 doubles printed
        // quantities and leaves amounts alone: 10 for 100 prints as 20.0000 and 100.00.
        builder().material({.code = u("01"), .name = u("钢材"), .factor = Money(), .leaf = false, .level = 1,
                            .more = {{u("SJL"), u("")}, {u("FLM"), u("01")}, {u("BH"), u("01")}}});
        builder().material({.code = u("0101"), .name = longName_, .spec = u("Φ12"), .measureUnit = u("吨"),
                            .factor = Money::fromInt(2), .level = 2,
                            .more = {{u("SJL"), u("01")}, {u("FLM"), u("0101")}, {u("BH"), u("01")}}});
        const test::SetBuilder common = test::SetBuilder::commonOnly(dbs_.CommonDatabase);
        // The code 1 is also the beginning of the code 10. A filter that matched by prefix would
        // take both warehouses and print 22.0000 where 20.0000 is expected.
        common.warehouse({.code = u("1"), .name = u("一号库"), .disabled = false});
        common.warehouse({.code = u("10"), .name = u("十号库"), .disabled = false});
        for (const char* y : {"2005", "2006"}) a.exec(u("INSERT INTO YY(YY) VALUES(?)"), {y});
        const test::SetBuilder set(a);
        // Both arrivals carry the same date, 2006-03-05, inside the default period and between the
        // two reversed dates of the empty-period test.
        set.voucher(db::DocumentKind::Arrival, test::Head{.number = u("A1"), .date = QDate(2006, 3, 5), .warehouse = u("1")},
                    {test::materialLine(u("0101"), Money::fromInt(10), Money::fromInt(100))});
        set.voucher(db::DocumentKind::Arrival, test::Head{.number = u("A2"), .date = QDate(2006, 3, 5), .warehouse = u("10")},
                    {test::materialLine(u("0101"), Money::fromInt(1), Money::fromInt(7))});
        // 7.5 planned for March 2006 becomes 15.0000 through the factor 2. No arrival or plan is
        // entered for April, which the month test relies on.
        set.voucher(db::DocumentKind::MonthPlan, test::Head{.number = u("P1"), .year = 2006, .month = 3},
                    {test::materialLine(u("0101"), Money::of("7.5"), Money::fromInt(75))});
        addCompany(u("某建设公司"));
        // Hides all-zero rows for every test that does not switch them on itself; the empty April
        // page and the missing category row in the plan summary depend on it.
        session_.ShowZeroRows = false;
    }

    // A long heading may be broken over lines, so the breaks are taken out of a copy of each text
    // before the search. The match is by part, not whole.
    static bool headHas(const platform::report::Page& page, const QString& text) {
        for (QString t : page.texts(Role::Head))
            if (t.remove(u'\n').contains(text)) return true;
        return false;
    }
    // Searches the pages in order and returns the field of the first data row whose BH is the
    // code, without line breaks. When no row has the code the result is a null string, which
    // compares equal to an empty cell.
    static QString cell(const Document& d, const QString& code, const QString& field) {
        for (const auto& page : d.pages)
            for (int row : page.dataRows())
                if (page.cell(row, QStringLiteral("BH")) == code) return page.cell(row, field).remove(u'\n');
        return QString();
    }

    // Previews, checks the PDF's paper and returns the document shown.
    Document print(ReportDialog& d, bool a3) {
        Document shown;
        // Messages of an earlier run go first, so that lastText() in the failure output belongs to
        // this run. The capture must be set before preview(), because it fills shown while the
        // preview window is up.
        dialogs_.clear();
        test::capturePreview(dialogs_, shown);
        EXPECT_TRUE(d.preview()) << dialogs_.lastText().toStdString();
        const QString pdf = out_.filePath(d.windowTitle() + u(".pdf"));
        // The same dialog runs a second time with the same inputs, now to a file. Whatever a test
        // reads from the database after print() is therefore what this PDF run left.
        EXPECT_TRUE(d.preview(platform::report::Destination::Pdf, pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // Without readable PDF information the paper checks are skipped and only the file size
        // counts. The long side in points tells the sheets apart: 1191 for A3, 842 for A4.
        if (const auto info = test::readPdfInfo(pdf)) {
            EXPECT_GE(info->pages, 1);
            EXPECT_NEAR(std::max(info->widthPt, info->heightPt), a3 ? 1191 : 842, 2);
            EXPECT_GT(info->widthPt, info->heightPt);  // landscape
        }
        return shown;
    }

    test::ScriptedDialogs dialogs_;
    QTemporaryDir out_;
    const QDate today_{2006, 3, 20};
    // 193 characters, far more than a column holds on one line, to show that a long name is
    // wrapped and not cut.
    const QString longName_ = u("螺纹钢") + QString(190, u'长');
};

TEST_P(ComparisonDialogTest, ArrivalsTakeAPickedWarehouseExactlyAndPrintItsName) {
    FrmBBDHRK d(session_, dbs_, nullptr, today_);
    d.show();
    EXPECT_EQ(d.windowTitle(), u("物资到货入库对比分析"));
    // The period starts 30 days before today_: 2006-03-20 less 30 days is 2006-02-18.
    EXPECT_EQ(d.DTP1(0)->date(), QDate(2006, 2, 18));
    EXPECT_EQ(d.DTP1(1)->date(), today_);
    EXPECT_TRUE(d.TB1(1)->isReadOnly());
    EXPECT_FALSE(d.TB1(0)->isVisibleTo(&d));
    // The two dates stand in the frame "时间段".
    for (int i : {0, 1}) {
        auto* frame = qobject_cast<QGroupBox*>(d.DTP1(i)->parentWidget());
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->title(), u("时间段"));
    }

    // Every warehouse: 10 + 1 arrived.
    Document all = print(d, false);
    EXPECT_TRUE(headHas(all.pages.at(0), u("全部仓库")));
    EXPECT_TRUE(headHas(all.pages.at(0), u("2006-02-18 至 2006-03-20")));
    // (10 + 1) × 2 = 22.0000, both warehouses together.
    EXPECT_EQ(cell(all, u("0101"), u("DSL")), u("22.0000"));
    EXPECT_EQ(cell(all, u("0101"), u("MC")), u(" ") + longName_);  // whole, behind its level's blank

    // The picker is modal and runs inside the click below, so its script has to be registered
    // first. It compares the whole code, since 1 and 10 are both listed.
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("1")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d.IB1(0));
    EXPECT_EQ(d.TB1(0)->text(), u("1"));
    EXPECT_EQ(d.TB1(1)->text(), u("一号库"));
    // Warehouse 1 is not warehouse 10: 10 × 2 for 100.
    Document one = print(d, false);
    EXPECT_TRUE(headHas(one.pages.at(0), u("一号库")));
    EXPECT_EQ(cell(one, u("0101"), u("DSL")), u("20.0000"));
    // The price is the amount over the converted quantity: 100 / 20 = 5.000, not 100 / 10.
    EXPECT_EQ(cell(one, u("0101"), u("DDJ")), u("5.000"));
    EXPECT_EQ(cell(one, u("0101"), u("JJE")), u("-100.00"));

    dialogs_.onModalWindow<masterdata::FrmLBXZ>([](masterdata::FrmLBXZ& w) {
        w.TV1->expandAll();
        // The node is tried under the key J01 first and then under 01; the first one that can be
        // selected ends the search.
        for (const QString& key : {u("J01"), u("01")})
            if (w.TV1->selectNode(key)) break;
        w.choose();
    });
    test::click(d.IB1(1));
    EXPECT_EQ(d.TB1(2)->text(), u("01"));
    EXPECT_EQ(d.TB1(3)->text(), u("钢材"));

    // Cancel forgets the warehouse and the category; Ctrl keys move the focus.
    QTest::keyClick(d.TB1(2), Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.TB1(i)->text().isEmpty()) << i;
    // Each key aims at a box other than the one before it, so a key that did nothing would leave
    // the focus in the wrong place. The key goes to whatever holds the focus, which also tries the
    // shortcuts from inside the date boxes.
    const std::pair<Qt::Key, QWidget*> keys[] = {{Qt::Key_B, d.TB1(2)}, {Qt::Key_D, d.TB1(3)}, {Qt::Key_E, d.DTP1(0)},
                                                 {Qt::Key_F, d.DTP1(1)}, {Qt::Key_A, d.TB1(1)}};
    for (const auto& [key, box] : keys) {
        QTest::keyClick(d.focusWidget(), key, Qt::ControlModifier);
        EXPECT_EQ(d.focusWidget(), box);
    }
}

// A first date after the last runs and selects nothing, though arrivals lie
// between the two dates: every figure is 0, and no row stays when the
// settings hide the all-zero ones.
TEST_P(ComparisonDialogTest, AFirstDateAfterTheLastGivesAnEmptyPeriod) {
    FrmBBDHRK d(session_, dbs_, nullptr, today_);
    d.show();
    // The arrivals of 2006-03-05 lie between these dates. Had the dialog swapped the two ends, DSL
    // would read 22.0000 instead of 0.0000.
    d.DTP1(0)->setDate(QDate(2006, 3, 6));
    d.DTP1(1)->setDate(QDate(2006, 3, 4));
    session_.ShowZeroRows = true;
    const Document shown = print(d, false);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_TRUE(headHas(shown.pages.at(0), u("2006-03-06 至 2006-03-04")));
    for (const char* field : {"DSL", "RSL", "JSL"}) EXPECT_EQ(cell(shown, u("0101"), u(field)), u("0.0000")) << field;
    for (const char* field : {"DJE", "RJE", "JJE"}) EXPECT_EQ(cell(shown, u("0101"), u(field)), u("0.00")) << field;
    session_.ShowZeroRows = false;
    const Document hidden = print(d, false);
    for (const auto& page : hidden.pages) EXPECT_TRUE(page.dataRows().empty());
    // The table itself is empty too, so the zero rows are gone from the stored result and not just
    // from the pages.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_DHRK")).toInt(), 0);
}

TEST_P(ComparisonDialogTest, PlanAgainstActualByYearOrMonthAndTheYearChecked) {
    FrmBBJHSJ d(session_, dbs_, nullptr, today_);
    d.show();
    EXPECT_TRUE(d.Option1(0)->isChecked());
    EXPECT_TRUE(d.CB1(0)->isEnabled());
    EXPECT_FALSE(d.CB1(1)->isEnabled());
    EXPECT_FALSE(d.CB1(2)->isEnabled());
    EXPECT_EQ(d.CB1(0)->currentText(), u("2006"));
    EXPECT_EQ(d.CB1(0)->count(), 2);
    EXPECT_EQ(d.CB1(2)->currentText(), session_.CurMonth);

    Document year = print(d, false);
    EXPECT_TRUE(headHas(year.pages.at(0), u("2006 年")));
    // Planned less arrived by quantity: 7.5 × 2 − 0 = 15.0000, as the figure stands with no
    // receipt set against the plan. The row of category 01 below carries the amount 75.00 of its
    // material.
    EXPECT_EQ(cell(year, u("0101"), u("JSL")), u("15.0000"));
    EXPECT_EQ(cell(year, u("01"), u("JJE")), u("75.00"));

    test::click(d.Option1(1));
    EXPECT_FALSE(d.CB1(0)->isEnabled());
    EXPECT_TRUE(d.CB1(2)->isEnabled());
    d.CB1(1)->setEditText(u("2006"));
    d.CB1(2)->setEditText(u("4"));
    Document april = print(d, false);
    // A report without rows still has a page with its heading. The assertion stops the test here
    // if it has none, before pages.at(0) is read.
    ASSERT_FALSE(april.pages.empty());
    EXPECT_TRUE(headHas(april.pages.at(0), u("2006 年 4 月")));
    EXPECT_TRUE(april.pages.at(0).dataRows().empty());  // nothing planned or received in April

    // An empty year or month 13 is refused before anything runs.
    for (const char* month : {"13", ""}) {
        d.CB1(2)->setEditText(u(month));
        // Clearing in each round makes sure that the message checked comes from this refusal and
        // not from the round before.
        dialogs_.clear();
        EXPECT_FALSE(d.preview());
        EXPECT_EQ(dialogs_.lastText(), periodNotNumberText());
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    }
    // The month box was left empty by the loop, so finding the current month in it again shows
    // that cancel fills it anew besides going back to the year option.
    QTest::keyClick(d.TB1(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(d.Option1(0)->isChecked());
    EXPECT_EQ(d.CB1(2)->currentText(), session_.CurMonth);
}

TEST_P(ComparisonDialogTest, PlanSummaryPrintsThirteenQuantitiesOnA3) {
    FrmBBJHHZ d(session_, dbs_, nullptr, today_);
    d.show();
    EXPECT_EQ(d.CB1(0)->currentText(), u("2006"));
    Document shown = print(d, true);
    EXPECT_TRUE(headHas(shown.pages.at(0), u("2006")));
    // The plan of March stands in the column of its month, SL3, and again in the year's total SL0;
    // with one planned month both are 7.5 × 2 = 15.0000.
    EXPECT_EQ(cell(shown, u("0101"), u("SL3")), u("15.0000"));
    EXPECT_EQ(cell(shown, u("0101"), u("SL0")), u("15.0000"));
    EXPECT_EQ(cell(shown, u("01"), u("SL0")), QString());  // a category of zeros is left out
    d.CB1(0)->setEditText(QString());
    dialogs_.clear();
    EXPECT_FALSE(d.preview());
    EXPECT_EQ(dialogs_.lastText(), periodNotNumberText());
    QTest::keyClick(d.TB1(0), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.focusWidget(), d.CB1(0));
}

// Each TEST_P above runs once for every engine that test::engines() returns, with the engine's
// name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ComparisonDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace comparison_dialog_test
