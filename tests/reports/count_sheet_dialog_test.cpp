// The count-sheet dialog: its defaults, period options, pickers, Ctrl keys
// and cancel, the period checks, and what each basis and layout prints (the
// page model's title, head fields, headings and rows, and a PDF of each
// template on its paper).

#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/places/FrmCKGL.h"
#include "platform/list_view.h"
#include "platform/report/report_output.h"
#include "platform/tree_view.h"
#include "preview_capture.h"
#include "reports/dialogs/FrmBBKCBB.h"
#include "stock_report_fixture.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace count_sheet_dialog_test {

using vurn::test::u;

// Gives every test the same small data set in both places a sheet can draw from: stock rows for
// current stock, and one voucher for the account month and business dates. The figures are chosen
// so that the amounts differ between the two. Each test builds its own FrmBBKCBB on the fixture's
// connections and reads the result from the dialog, from the captured page model or from the BB_
// tables.
class CountSheetDialogTest : public test::StockReportFixture {
protected:
    void SetUp() override {
        StockReportFixture::SetUp();
        const db::Connection& a = dbs_.AccountSetDatabase;
        // Starts the stock table empty, so that current-stock totals come only from rows a test
        // writes itself. Any row left here would shift the 10.0000 and 55.00 expected below.
        a.exec(u("DELETE FROM KC"));
        // These two years are what the year box must offer; the defaults test counts exactly two
        // entries.
        for (const char* y : {"2005", "2006"}) a.exec(u("INSERT INTO YY(YY) VALUES(?)"), {u(y)});
        category("01", "钢材", 1);
        material("0101", "圆钢", "2", 2, "Φ12");
        // 0102 gets neither stock nor a voucher, so it is the all-zero row: the one-column sheet
        // lists it and the two-column sheet leaves it out.
        material("0102", "角钢", "1", 2);
        warehouse("1", "一号库");
        // Code 10 begins with code 1, so a warehouse matched by prefix instead of exactly would
        // show up as a wrong total when warehouse 1 is picked.
        warehouse("10", "十号库");
        // Over both warehouses 0101 has 3 + 2 = 5, which its factor 2 turns into 10.0000, and an
        // amount of 30 + 25 = 55.00. The factor applies to quantities, not to amounts.
        stock("0101", "1", "3", "30");
        stock("0101", "10", "2", "25");
        // Saved, not posted: in the period sheets, not in the stock book.
        voucher(K::StockIn, "R1", "2006-03-05", 2006, 3, "01", "1", "采购入库", "0101", "5", "60");
    }

    // Writes a stock row directly, with no voucher behind it, so it counts on the current-stock
    // sheet but not on the sheets by month or by date.
    void stock(const char* code, const char* warehouse, const char* qty, const char* amount) {
        builder().stock(u(code), u(warehouse), Money::of(qty), Money::of(amount));
    }

    // Drops line breaks inside the texts, so that a comparison does not depend on where a text was
    // broken to fit its cell.
    static QStringList stripped(QStringList texts) {
        for (QString& t : texts) t.remove(u'\n');
        return texts;
    }
    // The printed values of one field, page after page.
    static QStringList column(const Document& d, const char* field) {
        QStringList out;
        for (const auto& page : d.pages)
            for (int row : page.dataRows()) out << page.cell(row, u(field)).remove(u'\n');
        return out;
    }

    // Previews, writes the PDF and checks its paper and page count; returns
    // the document shown.
    Document print(FrmBBKCBB& d, bool a3) {
        Document shown;
        // Forgets earlier messages before the capture is set up. The capture has to be in place
        // before preview() is called, because the preview is a modal window that the script must
        // answer.
        dialogs_.clear();
        test::capturePreview(dialogs_, shown);
        EXPECT_TRUE(d.preview()) << dialogs_.lastText().toStdString();
        // The counter gives each call its own file, so the size check cannot be met by a PDF that
        // an earlier call left behind.
        const QString pdf = out_.filePath(QStringLiteral("kcbb-%1.pdf").arg(++pdfs_));
        EXPECT_TRUE(d.preview(platform::report::Destination::Pdf, pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // The flag a3 only says which paper to expect; it does not switch the dialog, so the
        // caller must already have clicked the matching Option2. The page count is compared only
        // when pdfPages returns one.
        if (const auto pages = test::pdfPages(pdf, a3 ? test::Sheet::A3Landscape : test::Sheet::A4Portrait)) {
            EXPECT_EQ(*pages, shown.pageCount());
        }
        return shown;
    }

    test::ScriptedDialogs dialogs_;
    QTemporaryDir out_;
    int pdfs_ = 0;
    // A fixed day passed to the dialog in place of the real date; the default month, year and
    // dates all follow from it.
    const QDate today_{2006, 3, 20};
};

// One window goes through all the steps in turn, and later steps build on the state left by
// earlier ones: Cancel, for example, has to clear the codes that the pickers wrote.
TEST_P(CountSheetDialogTest, OpensOnCurrentStockAndTheStandardLayoutAndCancelRestoresIt) {
    FrmBBKCBB d(session_, dbs_, nullptr, today_);
    d.show();
    EXPECT_EQ(d.windowTitle(), u("定额资产清点表"));
    EXPECT_EQ(d.SpecialFrame1->title(), u("选择条件进行打印预览"));
    EXPECT_EQ(d.Option1(0)->text(), u("当前库存"));
    EXPECT_EQ(d.Option1(1)->text(), u("按账套年月"));
    EXPECT_EQ(d.Option1(2)->text(), u("按业务日期"));
    EXPECT_EQ(d.Option2(0)->text(), u("标准 [A4]"));
    EXPECT_EQ(d.Option2(1)->text(), u("Tarvik专用 [A3]"));
    EXPECT_EQ(d.hintCurrentStock->text(), u("[所有下账凭单]"));
    EXPECT_EQ(d.hintDates->text(), u("[限时库存包括没有下账的凭单]"));
    EXPECT_TRUE(d.hintDates->isVisible());
    EXPECT_TRUE(d.TB1(1)->isReadOnly());
    // The warehouse code sits in a hidden box and only the name box next to it is seen.
    // isVisibleTo asks about the box itself, relative to the window.
    EXPECT_FALSE(d.TB1(0)->isVisibleTo(&d));
    EXPECT_EQ(d.CB1(2)->count(), 12);
    EXPECT_EQ(d.CB1(2)->itemText(0), u("1"));
    EXPECT_EQ(d.CB1(2)->itemText(11), u("12"));
    EXPECT_EQ(d.CB1(2)->currentText(), u("3"));
    EXPECT_EQ(d.CB1(1)->count(), 2);
    EXPECT_EQ(d.CB1(1)->currentText(), u("2006"));
    // Thirty days before today_: 2006-03-20 less 20 days is 02-28, and less 10 more is 02-18.
    EXPECT_EQ(d.DTP1(0)->date(), QDate(2006, 2, 18));
    EXPECT_EQ(d.DTP1(1)->date(), today_);

    // Each basis enables its own boxes only.
    struct Case {
        int option;
        bool period, dates;
    } const cases[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    // Option 0 comes last although it is the default, so the loop also shows that boxes enabled by
    // another basis are disabled again.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.option);
        test::click(d.Option1(k.option));
        EXPECT_TRUE(d.Option1(k.option)->isChecked());
        EXPECT_EQ(d.CB1(1)->isEnabled(), k.period);
        EXPECT_EQ(d.CB1(2)->isEnabled(), k.period);
        EXPECT_EQ(d.DTP1(0)->isEnabled(), k.dates);
        EXPECT_EQ(d.DTP1(1)->isEnabled(), k.dates);
    }

    // The pickers write the code and the name.
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& w) {
        // Lines of this list count from 1, hence the inclusive upper bound. The whole code is
        // compared, since warehouse 10 is in the list as well.
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("1")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d.IB1(0));
    EXPECT_EQ(d.TB1(0)->text(), u("1"));
    EXPECT_EQ(d.TB1(1)->text(), u("一号库"));
    dialogs_.onModalWindow<masterdata::FrmLBXZ>([](masterdata::FrmLBXZ& w) {
        w.TV1->expandAll();
        // Tries the two keys in turn and stops at the first one the tree accepts.
        for (const QString& key : {u("J01"), u("01")})
            if (w.TV1->selectNode(key)) break;
        w.choose();
    });
    test::click(d.IB1(1));
    EXPECT_EQ(d.TB1(2)->text(), u("01"));
    EXPECT_EQ(d.TB1(3)->text(), u("钢材"));

    // Ctrl + a label's letter moves the focus to its box.
    const std::pair<Qt::Key, QWidget*> keys[] = {{Qt::Key_B, d.TB1(2)}, {Qt::Key_D, d.TB1(3)}, {Qt::Key_A, d.TB1(1)}};
    for (const auto& [key, box] : keys) {
        // The key goes to whichever box has the focus, so each round starts from the box the
        // previous one reached. Ctrl+A ends on TB1(1), which takes the focus although it is
        // read-only.
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, key, Qt::ControlModifier);
        EXPECT_EQ(d.focusWidget(), box);
    }

    // Cancel: the boxes empty, current stock and the standard layout again.
    test::click(d.Option2(1));
    // Moves layout, basis and month away from their defaults first; otherwise the checks after
    // Cancel would pass even if nothing were reset.
    test::click(d.Option1(2));
    d.CB1(2)->setEditText(u("7"));
    // Sent to a text box on purpose: Ctrl+C there would normally copy, but in this window it has
    // to act as Cancel.
    QTest::keyClick(d.TB1(2), Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.TB1(i)->text().isEmpty()) << i;
    EXPECT_TRUE(d.Option1(0)->isChecked());
    EXPECT_TRUE(d.Option2(0)->isChecked());
    EXPECT_FALSE(d.CB1(1)->isEnabled());
    EXPECT_FALSE(d.DTP1(0)->isEnabled());
    EXPECT_EQ(d.CB1(2)->currentText(), u("3"));

    // Ctrl+Shift+P is no key of the window; Ctrl+P previews; Ctrl+Q closes.
    dialogs_.clear();
    // The pickers' windows were cleared from the record just before, so an empty list here means
    // that this key opened nothing, and the single entry after Ctrl+P is the preview.
    QTest::keyClick(d.TB1(2), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    Document shown;
    test::capturePreview(dialogs_, shown);
    QTest::keyClick(d.TB1(2), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.modalShown().size(), 1);
    EXPECT_EQ(shown.title, u("定额资产清点表"));
    QTest::keyClick(d.TB1(2), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible());
}

// Every basis in both layouts: the period caption, the warehouse heading,
// the headings and the rows in the order written, on the layout's paper.
TEST_P(CountSheetDialogTest, EachBasisAndLayoutPrintsItsSheet) {
    FrmBBKCBB d(session_, dbs_, nullptr, today_);
    d.show();
    struct Case {
        const char* what;
        int basis;
        bool a3;
        const char* sjd;
        QStringList codes;  // BH, or LBH on the two-column sheet
        const char* quantity;  // of 0101
        // The amount tells the bases apart, as the quantity is 10.0000 for all of them: stock
        // gives (3 + 2) × 2 and 55.00, while voucher R1 gives 5 × 2 and 60.00.
        const char* amount;
    } const cases[] = {
        {"current stock", 0, false, "当前库存", {"01", "0101", "0102"}, "10.0000", "55.00"},
        {"account month", 1, false, "时间段 2006 年 3 月 ", {"01", "0101", "0102"}, "10.0000", "60.00"},
        {"business dates", 2, false, "时间段 2006-03-05 至 2006-03-20", {"01", "0101", "0102"}, "10.0000", "60.00"},
        // All-zero rows take no line of the two-column sheet.
        {"current stock, two columns", 0, true, "当前库存", {"01", "0101"}, "10.0000", "55.00"},
        {"account month, two columns", 1, true, "时间段 2006 年 3 月 ", {"0101"}, "10.0000", "60.00"},
        {"business dates, two columns", 2, true, "时间段 2006-03-05 至 2006-03-20", {"0101"}, "10.0000", "60.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::click(d.Option2(k.a3 ? 1 : 0));
        test::click(d.Option1(k.basis));
        d.CB1(1)->setEditText(u("2006"));
        d.CB1(2)->setEditText(u("3"));
        d.DTP1(0)->setDate(QDate(2006, 3, 5));
        // Builds the run from the dialog's present state, so template and captions can be checked
        // apart from the printed page. Only the first date is set above; the last one is still
        // today_, which is why the caption ends on 2006-03-20.
        const ReportRun run = d.runFor(d.snapshot());
        EXPECT_EQ(run.templateName, k.a3 ? u("kcbb_qe.rpt") : u("kcbb_bz.rpt"));
        EXPECT_EQ(run.formulas.value(u("SJD")), u(k.sjd));
        EXPECT_EQ(run.formulas.value(u("CKMC")), u("全部仓库"));

        const Document shown = print(d, k.a3);
        ASSERT_EQ(shown.pageCount(), 1);
        const auto& page = shown.pages.at(0);
        EXPECT_EQ(page.texts(Role::Title), QStringList{u("定额资产清点表")});
        const QStringList head = stripped(page.texts(Role::Head));
        for (const QString& field : {u("单位名称：某建设公司"), u("账套：二〇〇六年材料账"), u("仓库：全部仓库"), u(k.sjd)})
            EXPECT_TRUE(head.contains(field)) << field.toStdString() << " in " << head.join(u'|').toStdString();
        QStringList headings{u("物资编码"), u("物资名称"), u("规格型号"), u("单位"), u("数量"), u("单价"), u("金额")};
        if (k.a3) headings.prepend(u("序号"));
        const QStringList shownHeadings = page.texts(Role::Heading);
        // The A3 sheet prints its set of headings twice, once for each of its two columns.
        for (const QString& h : headings) EXPECT_EQ(shownHeadings.count(h), k.a3 ? 2 : 1) << h.toStdString();
        EXPECT_EQ(page.texts(Role::PageNumber), QStringList{u("第 1 页 共 1 页")});

        EXPECT_EQ(column(shown, k.a3 ? "LBH" : "BH"), k.codes);
        const int at = int(k.codes.indexOf(u("0101")));
        ASSERT_GE(at, 0);
        EXPECT_EQ(column(shown, k.a3 ? "LSL" : "SL").value(at), u(k.quantity));
        EXPECT_EQ(column(shown, k.a3 ? "LJE" : "JE").value(at), u(k.amount));
        EXPECT_EQ(column(shown, k.a3 ? "LMC" : "MC").value(at), u(" 圆钢"));
        EXPECT_EQ(column(shown, k.a3 ? "LGG" : "GG").value(at), u("Φ12"));
        if (k.a3) {
            // Lines are numbered in printing order from 1, without gaps for rows left out: 0101 is
            // number 2 below category 01 on current stock, but number 1 on the period sheets.
            EXPECT_EQ(column(shown, "LN").value(at), QString::number(at + 1));
        }
        // Every preview empties all three tables, whatever its layout.
        const db::Connection& c = dbs_.CommonDatabase;
        EXPECT_EQ(c.scalar(u("SELECT COUNT(*) FROM BB_KCBBR")).toInt(), 0);
        EXPECT_EQ(c.scalar(u("SELECT COUNT(*) FROM BB_KCBB")).toInt(), k.a3 ? k.codes.size() : 0);
        // print() has filled the tables twice by now, for the window and for the PDF, so these
        // counts also show that a second fill replaces the first instead of adding to it.
        EXPECT_EQ(c.scalar(u("SELECT COUNT(*) FROM BB_KCBBL")).toInt(), k.codes.size());
    }

    // A picked warehouse heads the sheet and chooses its stock.
    test::click(d.Option2(0));
    test::click(d.Option1(0));
    d.TB1(0)->setText(u("1"));
    d.TB1(1)->setText(u("一号库"));
    EXPECT_EQ(d.runFor(d.snapshot()).formulas.value(u("CKMC")), u("一号库"));
    const Document one = print(d, false);
    EXPECT_TRUE(stripped(one.pages.at(0).texts(Role::Head)).contains(u("仓库：一号库")));
    // Index 1 is 0101, below its category 01. Warehouse 1 alone has 3 × 2 = 6 for 30.00, so the
    // unit price is 30 / 6 = 5.000; counting warehouse 10 too would give 10 and 55.00.
    EXPECT_EQ(column(one, "SL").value(1), u("6.0000"));
    EXPECT_EQ(column(one, "DJ").value(1), u("5.000"));
    EXPECT_EQ(column(one, "JE").value(1), u("30.00"));
}

// A first date after the last leaves the period empty: both layouts show
// the stock dated before the first date, the dates between the two included.
TEST_P(CountSheetDialogTest, AFirstDateAfterTheLastShowsTheStockBeforeTheFirstDate) {
    // Adds 2 × 2 = 4 and 20.00 on 03-10 to R1's 10 and 60.00 on 03-05. A first date of 03-11
    // therefore shows 14 and 80.00, while 03-08 and 03-10 show R1 alone.
    voucher(K::StockIn, "R2", "2006-03-10", 2006, 3, "01", "1", "采购入库", "0101", "2", "20");
    FrmBBKCBB d(session_, dbs_, nullptr, today_);
    d.show();
    test::click(d.Option1(2));
    d.DTP1(1)->setDate(QDate(2006, 3, 1));
    struct Case {
        QDate first;
        const char* sjd;
        const char* quantity;  // of 0101, factor 2
        const char* amount;
    } const cases[] = {
        {QDate(2006, 3, 8), "时间段 2006-03-08 至 2006-03-01", "10.0000", "60.00"},
        {QDate(2006, 3, 11), "时间段 2006-03-11 至 2006-03-01", "14.0000", "80.00"},
        {QDate(2006, 3, 10), "时间段 2006-03-10 至 2006-03-01", "10.0000", "60.00"},  // not the first date itself
    };
    for (bool a3 : {false, true}) {
        test::click(d.Option2(a3 ? 1 : 0));
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.sjd) + (a3 ? " A3" : " A4"));
            d.DTP1(0)->setDate(k.first);
            EXPECT_EQ(d.runFor(d.snapshot()).formulas.value(u("SJD")), u(k.sjd));
            const Document shown = print(d, a3);
            // Dates in reverse order are accepted without any message, unlike an impossible month.
            EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
            const QStringList codes = column(shown, a3 ? "LBH" : "BH");
            const int at = int(codes.indexOf(u("0101")));
            ASSERT_GE(at, 0) << codes.join(u' ').toStdString();
            EXPECT_EQ(column(shown, a3 ? "LSL" : "SL").value(at), u(k.quantity));
            EXPECT_EQ(column(shown, a3 ? "LJE" : "JE").value(at), u(k.amount));
        }
    }
}

// The period is checked before anything runs: digits only, a month from 1
// to 12.
TEST_P(CountSheetDialogTest, APeriodThatCannotBeIsRefusedBeforeAnythingRuns) {
    FrmBBKCBB d(session_, dbs_, nullptr, today_);
    d.show();
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d.preview());
    // A successful preview comes first so that the table has rows in it. The count must be
    // unchanged after each refusal, which shows that the check runs before the tables are emptied.
    const int rows = dbs_.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_KCBBL")).toInt();
    ASSERT_GT(rows, 0);

    test::click(d.Option1(1));
    d.CB1(1)->lineEdit()->clear();
    // Sent as key presses, because text set from code is not held to what the box lets a user
    // type. The cases below use setEditText for that very reason, to bring an empty or impossible
    // value as far as preview().
    QTest::keyClicks(d.CB1(1)->lineEdit(), u("20x6"));
    EXPECT_EQ(d.CB1(1)->currentText(), u("206"));  // the box takes digits only
    struct Case {
        int basis;
        const char* year;
        const char* month;
        QDate first;
        QString refusal;
    } const cases[] = {
        {1, "2006", "13", {}, periodNotNumberText()},
        {1, "2006", "", {}, periodNotNumberText()},
        {1, "", "3", {}, periodNotNumberText()},
        {1, "2006", "0", {}, periodNotNumberText()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.month);
        test::click(d.Option1(k.basis));
        d.CB1(1)->setEditText(u(k.year));
        d.CB1(2)->setEditText(u(k.month));
        if (k.first.isValid()) d.DTP1(0)->setDate(k.first);
        dialogs_.clear();
        EXPECT_FALSE(d.preview());
        EXPECT_EQ(dialogs_.lastText(), k.refusal);
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
        EXPECT_EQ(dbs_.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_KCBBL")).toInt(), rows);
    }
}

// A long sheet runs over several pages, each with the title, the head, the
// headings and its number; a failure in the middle of a fill prints
// nothing and leaves the last sheet as it was.
TEST_P(CountSheetDialogTest, LongSheetsRepeatTheirHeaderAndAFailurePrintsNothing) {
    for (int i = 1; i <= 120; ++i) {
        // Pads the number to three digits, giving codes 02001 to 02120.
        const QByteArray code = QStringLiteral("02%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        material(code.constData(), "水泥", "1", 2);
        stock(code.constData(), "1", "1", "10");
    }
    FrmBBKCBB d(session_, dbs_, nullptr, today_);
    d.show();
    for (bool a3 : {false, true}) {
        SCOPED_TRACE(a3);
        test::click(d.Option2(a3 ? 1 : 0));
        const Document shown = print(d, a3);
        ASSERT_GE(shown.pageCount(), 2);
        for (int p = 0; p < shown.pageCount(); ++p) {
            const auto& page = shown.pages.at(size_t(p));
            EXPECT_EQ(page.texts(Role::Title), QStringList{u("定额资产清点表")});
            EXPECT_TRUE(stripped(page.texts(Role::Head)).contains(u("仓库：全部仓库")));
            EXPECT_TRUE(page.texts(Role::Heading).contains(u("物资编码")));
            EXPECT_EQ(page.texts(Role::PageNumber),
                      QStringList{QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(shown.pageCount())});
        }
        // 123 rows; on two columns 122 of them (0102 is all zero): 72 lines.
        EXPECT_EQ(column(shown, a3 ? "LN" : "BH").size(), a3 ? 72 : 123);
    }

    // A factor that takes a quantity beyond the money range.
    material("0299", "大料", "10000000000", 2);
    // 1000000 × 10000000000 is 10^16, so the conversion fails while the sheet is being filled, not
    // when the conditions are checked.
    stock("0299", "1", "1000000", "1");
    const db::Connection& c = dbs_.CommonDatabase;
    // The A3 sheet was printed last, so this table has lines to lose; after an A4 print it would
    // be empty and the comparison below would prove little.
    const int lines = c.scalar(u("SELECT COUNT(*) FROM BB_KCBB")).toInt();
    for (bool a3 : {true, false}) {
        SCOPED_TRACE(a3);
        test::click(d.Option2(a3 ? 1 : 0));
        dialogs_.clear();
        EXPECT_FALSE(d.preview());
        EXPECT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
        EXPECT_EQ(c.scalar(u("SELECT COUNT(*) FROM BB_KCBB")).toInt(), lines);
        // A failed fill must not leave its transaction open on the shared connection, or later
        // work would run inside it.
        EXPECT_EQ(c.transactionDepth(), 0);
        EXPECT_TRUE(d.isEnabled());
    }
}

// Runs every test above once for each engine that test::engines() lists, with the engine's name as
// the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, CountSheetDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace count_sheet_dialog_test
