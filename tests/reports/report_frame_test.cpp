// The report preview frame every report dialog stands on: the fill of the
// private report table in one transaction on the dialog's connection, and
// the dialog itself (defaults, period options, Ctrl keys, input off while
// it computes, a failure that prints nothing).
// A small report of this test's own writes BB_CRKLJ and prints it with a
// template written here.

#include "platform/report/print_tables.h"
#include "platform/report/report_template.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "reports/report_dialog.h"
#include "prints/report_run.h"
#include "platform/geometry.h"
#include "support/layout_check.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace {

// --- The fill and the dialog, on both engines.

constexpr const char* kFrameTemplate = R"({
  "paper": "A4",
  "title": {"text": "{MC}"},
  "subtitles": [{"text": "{DWMC}|{ZTMC}"}],
  "head": [[{"label": "时间", "text": "{SJD}"}]],
  "queries": {"lines": {"from": "BB_CRKLJ", "orderBy": ["BH"]}},
  "columns": [
    {"caption": "编码", "field": "BH", "width": 30},
    {"caption": "名称", "field": "MC", "width": 60},
    {"caption": "数量", "field": "SL", "width": 25, "format": "quantity", "align": "right"},
    {"caption": "金额", "field": "JE", "width": 25, "format": "amount", "align": "right"}
  ]
})";

// The first list sets the order in which frameRun passes its five values to add; the second
// repeats the three columns that receive Money.
ReportTable frameTable() {
    return {QStringLiteral("BB_CRKLJ"),
            {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")},
            {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

// Quantity and amount are kept as text for Money::of. They are bare pointers, so give string
// literals or text that outlives the run.
struct FrameRow {
    QString code;
    QString name;
    const char* quantity;
    const char* amount;
};

// The run of the test report: its rows, the title and the period caption.
ReportRun frameRun(std::vector<FrameRow> rows, std::function<void(ReportRows&)> midway = {}) {
    // The run owns its rows and the midway hook, both captured by value, so it can be kept and
    // filled repeatedly, as the refill test does with one run.
    ReportRun r;
    r.table = frameTable();
    r.templateName = QStringLiteral("bb_test.rpt");
    r.formulas.insert(QStringLiteral("MC"), QStringLiteral("测试报表"));
    r.compute = [rows = std::move(rows), midway](ReportRows& out) {
        out.setProgressMaximum(int(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The hook fires before the row at index size / 2 is added. With three rows that is
            // index 1, after one row; with four it is index 2, after two rows. An empty list never
            // calls it.
            if (i == rows.size() / 2 && midway) midway(out);
            const FrameRow& t = rows[i];
            const Money q = Money::of(t.quantity), a = Money::of(t.amount);
            // The price DJ is amount / quantity, so 10 and 3 give 3.3333. A zero quantity, or a
            // division that yields no value, gives a price of zero instead.
            out.add({t.code, t.name, q, q.isZero() ? Money() : a.dividedBy(q).value_or(Money()), a});
            out.advance();
        }
    };
    return r;
}

// Collects the codes page by page in printed order, taking data rows only, so that a test can
// compare both the content and the sorting.
QStringList framePrintedCodes(const Document& d) {
    QStringList codes;
    for (const auto& page : d.pages)
        for (int row : page.dataRows()) codes << page.cell(row, QStringLiteral("BH"));
    return codes;
}

// Reads the table through the connection it is given. That matters because BB_CRKLJ is private to
// a connection: the same query on another one shows other rows.
QStringList frameStoredCodes(const db::Connection& common) {
    QStringList codes;
    db::Statement s(common, QStringLiteral("SELECT BH FROM BB_CRKLJ ORDER BY BH"));
    s.exec();
    while (s.next()) codes << s.text(0);
    return codes;
}

class ReportFrameTest : public test::PrintFixture {
protected:
    void SetUp() override {
        // The base must come first: it opens dbs_ and sets the shipped template folder, which is
        // then replaced by this test's own. The base TearDown resets the folder again.
        test::PrintFixture::SetUp();
        ASSERT_TRUE(templates_.isValid());
        QFile f(templates_.filePath(QStringLiteral("bb_test.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFrameTemplate);
        // Closing flushes the template to disk before a report tries to read it.
        f.close();
        platform::report::setTemplateFolder(templates_.path());
        addCompany(QStringLiteral("某建设公司"));
        // YY and BB_CRKLJ are not in the base fixture's list of emptied tables, so they are
        // cleared here; the tests count the years offered and compare the stored codes exactly.
        dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM YY"));
        dbs_.CommonDatabase.exec(QStringLiteral("DELETE FROM BB_CRKLJ"));
        session_.ShowZeroRows = false;
    }

    // Builds the dialog most tests use: an editable box 0, a read-only box 1 with a picker that
    // does nothing, then load. The controls are added before load, which puts the defaults into
    // them. The given databases must outlive the dialog, and today_ fixes the default dates
    // whatever the real day is.
    std::unique_ptr<ReportDialog> dialog(db::Databases& dbs, ReportDialogSetup setup = {}) {
        if (setup.caption.isEmpty()) setup.caption = QStringLiteral("测试报表");
        auto d = std::make_unique<ReportDialog>(session_, dbs, setup, nullptr, today_);
        d->addBox(0, QStringLiteral("物资编码(&A)："));
        d->addBox(1, QStringLiteral("物资名称(&B)："))->setReadOnly(true);
        d->addPicker(d->TB1(1), [] {});
        d->load();
        return d;
    }

    QTemporaryDir templates_;
    test::ScriptedDialogs dialogs_;
    const QDate today_{2006, 3, 20};
};

TEST_P(ReportFrameTest, APreviewEmptiesTheTableFillsItAndPrintsTheRowsWithTheFormulas) {
    for (const bool showZeroRows : {false, true}) {
        SCOPED_TRACE(showZeroRows ? "zero rows shown" : "zero rows hidden");
        session_.ShowZeroRows = showZeroRows;
        // The rows are given out of order, and the template's orderBy sorts them. 0101 has neither
        // quantity nor amount, so it goes when zero rows are hidden; 0103 has an amount of 0 but a
        // quantity of 3, so it stays.
        ReportRun run = frameRun({{"0102", "钢筋", "2", "10"}, {"0101", "水泥", "0", "0"}, {"0103", "砂", "3", "0"}});
        run.formulas.insert(QStringLiteral("SJD"), QStringLiteral("时间段 O'Brien"));
        // Twice in a row: every row once.
        for (int i = 0; i < 2; ++i) {
            const platform::report::PreparedReport p = FillReport(session_, dbs_, run);
            // An assertion rather than an expectation, because the lines below read the first page
            // of the document.
            ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
            const QStringList expected = showZeroRows ? QStringList{"0101", "0102", "0103"} : QStringList{"0102", "0103"};
            EXPECT_EQ(framePrintedCodes(p.document), expected);
            EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), expected);  // committed: kept until the next preview
            const auto& page = p.document.pages.at(0);
            EXPECT_EQ(page.texts(Role::Title), QStringList{"测试报表"});
            EXPECT_EQ(page.texts(Role::Subtitle), QStringList{QStringLiteral("某建设公司|") + session_.CurSetName});
            ASSERT_NE(page.findText(Role::Head, QStringLiteral("O'Brien")), nullptr);  // a quote is a plain character
        }
    }
}

TEST_P(ReportFrameTest, ATextLongerThanItsColumnIsHeldToItAndFiguresStayExact) {
    const QString longName = QString(230, u'名');
    const platform::report::PreparedReport p =
        FillReport(session_, dbs_, frameRun({{"01", longName, "3", "10"}}));
    ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready);
    const int width = platform::report::printColumnWidth(QStringLiteral("BB_CRKLJ"), QStringLiteral("MC"));
    ASSERT_GT(width, 0);
    // The stored text must be exactly the first width characters, so the cut is made by characters
    // and the fill does not fail on the engine that enforces column lengths.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT MC FROM BB_CRKLJ")).toString(), longName.left(width));
    db::Statement s(dbs_.CommonDatabase, QStringLiteral("SELECT SL, DJ, JE FROM BB_CRKLJ"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.money(0), Money::of("3"));
    EXPECT_EQ(s.money(1), Money::of("3.3333"));
    EXPECT_EQ(s.money(2), Money::of("10"));
}

TEST_P(ReportFrameTest, AFailureMidFillRollsBackAndTheTableKeepsTheLastReport) {
    // This report is committed first. Its single row 0101 is what the table must still hold after
    // each failure below.
    FillReport(session_, dbs_, frameRun({{"0101", "水泥", "1", "5"}}));
    struct Case {
        const char* what;
        std::function<void(ReportRows&)> fail;
    } const cases[] = {
        {"database", [](ReportRows&) { throw db::DbError(QStringLiteral("the server refused")); }},
        {"computation", [](ReportRows&) { throw MoneyOverflow(); }},
        {"row of the wrong width", [](ReportRows& rows) { rows.add({QStringLiteral("09")}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // With three rows the failure comes after 0201 has been added. The rollback therefore has
        // to undo both that row and the emptying of the table before it.
        const ReportRun failing = frameRun({{"0201", "a", "1", "1"}, {"0202", "b", "1", "1"}, {"0203", "c", "1", "1"}}, k.fail);
        EXPECT_ANY_THROW(FillReport(session_, dbs_, failing));
        // The exception must not leave a transaction open, or the next case would start inside the
        // old one.
        EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
        EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), QStringList{"0101"});
    }
}

TEST_P(ReportFrameTest, TheDialogLoadsItsDefaultsAndCancelRestoresThem) {
    for (const char* y : {"2004", "2005"}) dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QString::fromLatin1(y)});
    struct Case {
        bool allVouchers;
        DateMode defaultMode;
        DateMode loaded;
    } const cases[] = {
        {true, DateMode::All, DateMode::All},
        {true, DateMode::AccountPeriod, DateMode::AccountPeriod},
        {false, DateMode::AccountPeriod, DateMode::AccountPeriod},
        {false, DateMode::All, DateMode::AccountPeriod},  // no "全部凭单" to choose
    };
    for (const Case& k : cases) {
        // The trace number packs both inputs: the mode's value times ten, plus 1 when the
        // all-vouchers option is offered.
        SCOPED_TRACE(int(k.defaultMode) * 10 + k.allVouchers);
        ReportDialogSetup setup;
        setup.allVouchersOption = k.allVouchers;
        setup.defaultMode = k.defaultMode;
        auto d = dialog(dbs_, setup);
        d->show();
        EXPECT_EQ(d->Option1.contains(0), k.allVouchers);
        // Run twice, once after loading and once after cancel, so both must arrive at the same
        // state. The year list counts 2, the rows put into YY above, while the box itself shows
        // 2006, which is not among them.
        auto checkLoaded = [&] {
            EXPECT_EQ(d->chosenPeriod(), k.loaded);
            const bool byPeriod = k.loaded == DateMode::AccountPeriod;
            EXPECT_EQ(d->CB1(1)->isEnabled(), byPeriod);
            EXPECT_EQ(d->CB1(2)->isEnabled(), byPeriod);
            EXPECT_FALSE(d->DTP1(0)->isEnabled());
            EXPECT_FALSE(d->DTP1(1)->isEnabled());
            // The calendar year although YY lacks it; the account month.
            EXPECT_EQ(d->CB1(1)->currentText(), QStringLiteral("2006"));
            EXPECT_EQ(d->CB1(1)->count(), 2);
            EXPECT_EQ(d->CB1(2)->currentText(), session_.CurMonth);
            EXPECT_EQ(d->CB1(2)->count(), 12);
            // The default range ends today and starts 30 days earlier: 20 March 2006 less 30 days
            // is 18 February.
            EXPECT_EQ(d->DTP1(0)->date(), QDate(2006, 2, 18));
            EXPECT_EQ(d->DTP1(1)->date(), today_);
            EXPECT_TRUE(d->TB1(0)->text().isEmpty());
            EXPECT_TRUE(d->TB1(1)->text().isEmpty());
            EXPECT_EQ(d->windowTitle(), QStringLiteral("测试报表"));
        };
        checkLoaded();
        d->TB1(0)->setText(QStringLiteral("01"));
        d->TB1(1)->setText(QStringLiteral("水泥"));
        // Option 2 is the choice by dates: it turns the two date boxes on and the year box off.
        // The edits that follow move the dialog away from its defaults, so that cancel has
        // something to restore.
        test::click(d->Option1(2));
        EXPECT_TRUE(d->DTP1(0)->isEnabled());
        EXPECT_FALSE(d->CB1(1)->isEnabled());
        d->DTP1(0)->setDate(QDate(2005, 1, 1));
        d->CB1(1)->setEditText(QStringLiteral("1999"));
        d->setWindowTitle(QStringLiteral("入库物资明细统计"));
        // Button 1 is cancel. It resets the boxes and the period but leaves the window title
        // alone, which is why the title is set back by hand before checkLoaded looks at it.
        test::click(d->ImageButton1(1));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("入库物资明细统计"));  // the opener's caption stays
        d->setWindowTitle(QStringLiteral("测试报表"));
        checkLoaded();
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    }
}

TEST_P(ReportFrameTest, TheSnapshotHoldsTheBoxesAsTypedAndCtrlKeysActAsTheCaptionsSay) {
    auto d = dialog(dbs_);
    // Combo index 0 is free for a report's own use, as 1 and 2 are the year and month boxes of the
    // period.
    d->addCombo(0, QStringLiteral("所属账类(&E)："), {QStringLiteral("全部入库"), QStringLiteral("采购入库")});
    int runs = 0;
    ReportConditions seen;
    d->setRun([&](const ReportConditions& c) -> std::optional<ReportRun> {
        ++runs;
        seen = c;
        return std::nullopt;  // the dialog refuses; nothing is filled
    });
    d->show();
    d->TB1(0)->setText(QStringLiteral(" 01 "));
    // Ctrl with the letter after & in a caption moves the focus to that caption's control, here
    // from (&E) to the combo.
    QTest::keyClick(d->TB1(0), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->CB1(0));
    // The text is not one of the two listed entries; the snapshot must hold it as typed, just as
    // it keeps the spaces around 01.
    d->CB1(0)->setEditText(QStringLiteral("甲方供货"));
    d->Option1(1)->click();
    d->CB1(1)->setEditText(QStringLiteral("2005"));
    d->CB1(2)->setEditText(QStringLiteral("6"));
    // Shift held with Ctrl+P must not count as the print key, so the run counter stays at 0 until
    // the plain Ctrl+P below.
    QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs, 0);
    QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.text(0), QStringLiteral(" 01 "));
    EXPECT_EQ(seen.combo(0), QStringLiteral("甲方供货"));
    EXPECT_FALSE(seen.combos.count(1) || seen.combos.count(2));  // the year and month are the period's
    EXPECT_EQ(seen.period.mode, DateMode::AccountPeriod);
    EXPECT_EQ(seen.period.yearText, QStringLiteral("2005"));
    EXPECT_EQ(seen.period.monthText, QStringLiteral("6"));
    EXPECT_EQ(seen.caption, QStringLiteral("测试报表"));
    // The read-only box still takes the focus through its key.
    QTest::keyClick(d->TB1(0), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(d->focusWidget(), d->TB1(1));
    QTest::keyClick(d->TB1(1), Qt::Key_C, Qt::ControlModifier);  // cancel
    EXPECT_TRUE(d->TB1(0)->text().isEmpty());
    EXPECT_EQ(d->chosenPeriod(), DateMode::All);
    QTest::keyClick(d->TB1(1), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(d->isVisible());
}

TEST_P(ReportFrameTest, AYearLike20x3IsRefusedBeforeAnythingRuns) {
    // A report filled beforehand shows that a refusal leaves the print table alone: the code 0101
    // must still be there after each case.
    FillReport(session_, dbs_, frameRun({{"0101", "水泥", "1", "5"}}));
    auto d = dialog(dbs_);
    int runs = 0;
    d->setRun([&](const ReportConditions&) -> std::optional<ReportRun> {
        ++runs;
        return frameRun({{"0301", "x", "1", "1"}});
    });
    d->show();
    struct Case {
        DateMode mode;
        const char* year;
        const char* month;
        QDate from;
        QString refusal;
    } const cases[] = {
        {DateMode::AccountPeriod, "20x3", "3", QDate(2006, 3, 1), periodNotNumberText()},
        {DateMode::AccountPeriod, "2006", "13", QDate(2006, 3, 1), periodNotNumberText()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.refusal.toStdString());
        dialogs_.clear();
        d->choosePeriod(k.mode);
        d->CB1(1)->setEditText(QString::fromUtf8(k.year));
        d->CB1(2)->setEditText(QString::fromUtf8(k.month));
        d->DTP1(0)->setDate(k.from);
        test::click(d->ImageButton1(2));
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_EQ(dialogs_.lastText(), k.refusal);
        EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
        // The counter shows that the period is checked before the run function is called, so a
        // report's own code does not meet an unreadable year or month.
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), QStringList{"0101"});
        EXPECT_EQ(d->CB1(1)->currentText(), QString::fromUtf8(k.year));  // the boxes as they were
    }
    // A first date after the last runs, as an empty period.
    dialogs_.clear();
    d->choosePeriod(DateMode::BusinessDates);
    // The last date is still today_, 20 March, so the range runs backwards by one day. That is
    // accepted as a range with nothing in it; the row 0301 appears because this run ignores its
    // conditions.
    d->DTP1(0)->setDate(QDate(2006, 3, 21));
    Document shown;
    test::capturePreview(dialogs_, shown);
    test::click(d->ImageButton1(2));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), QStringList{"0301"});
}

TEST_P(ReportFrameTest, InputIsOffWhileItComputesAndAFailureMidFillPrintsNothing) {
    auto d = dialog(dbs_);
    d->show();
    // A first report, printed.
    d->setRun([&](const ReportConditions&) -> std::optional<ReportRun> { return frameRun({{"0101", "水泥", "1", "5"}}); });
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    EXPECT_EQ(framePrintedCodes(shown), QStringList{"0101"});

    // The next fails in the middle of its rows.
    bool inputOffMidway = false, keysOffMidway = false, stayedOpenMidway = false;
    // The values are recorded inside the computation and checked afterwards. They start as false
    // and -1, so a hook that never ran fails the test too.
    int barMidway = -1;
    d->setRun([&](const ReportConditions&) -> std::optional<ReportRun> {
        return frameRun({{"0201", "a", "1", "1"}, {"0202", "b", "1", "1"}, {"0203", "c", "1", "1"}, {"0204", "d", "1", "1"}},
                       [&](ReportRows&) {
                           inputOffMidway = !d->isEnabled() && d->isComputing() && !d->ImageButton1(2)->isEnabled();
                           // The key handler is asked directly, and must decline both print and
                           // cancel while a report is being computed.
                           keysOffMidway = !d->keys().press(u'P') && !d->keys().press(u'C');
                           barMidway = d->PBar1->value();
                           // Both ways of closing are tried from within the computation, which
                           // still needs the dialog when it returns. The dialog has to ignore them
                           // and stay visible.
                           d->reject();  // Escape
                           d->close();   // the close box
                           stayedOpenMidway = d->isVisible();
                           throw db::DbError(QStringLiteral("could not extend file"));
                       });
    });
    dialogs_.clear();
    test::click(d->ImageButton1(2));
    EXPECT_TRUE(inputOffMidway);
    EXPECT_TRUE(keysOffMidway);
    EXPECT_TRUE(stayedOpenMidway);
    EXPECT_TRUE(d->isVisible());
    // With four rows the hook runs after two have been added and advanced, so the bar stands at 2.
    EXPECT_EQ(barMidway, 2);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // The engine's English gives way to a sentence of the program's own.
    EXPECT_EQ(dialogs_.lastText(), db::unforeseenFailureText());
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());  // nothing printed
    EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), QStringList{"0101"});
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);

    // The dialog is as it was and previews again.
    EXPECT_TRUE(d->isEnabled());
    EXPECT_FALSE(d->isComputing());
    EXPECT_TRUE(d->ImageButton1(2)->isEnabled());
    d->setRun([&](const ReportConditions&) -> std::optional<ReportRun> { return frameRun({{"0301", "砂", "2", "4"}}); });
    dialogs_.clear();
    // capturePreview answers one modal window, so each preview that is meant to succeed needs a
    // new call.
    test::capturePreview(dialogs_, shown);
    QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(framePrintedCodes(shown), QStringList{"0301"});
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(ReportFrameTest, AMissingTemplateShowsItsMessageAndThePdfGoesWhereAsked) {
    auto d = dialog(dbs_);
    ReportRun run = frameRun({{"0101", "水泥", "1", "5"}});
    run.templateName = QStringLiteral("no_such.rpt");
    d->setRun([&](const ReportConditions&) -> std::optional<ReportRun> { return run; });
    EXPECT_FALSE(d->preview());
    EXPECT_EQ(dialogs_.lastText(), platform::report::missingTemplateText());
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    // The run function captures run by reference, so changing the name here changes what the next
    // preview uses. The upper-case name must still find bb_test.rpt.
    run.templateName = QStringLiteral("BB_TEST.RPT");
    dialogs_.clear();
    // The fixture's printer check answers false, so the preview gives up with a message even on a
    // machine that has a printer.
    EXPECT_FALSE(d->preview(platform::report::Destination::Printer));  // no printer here
    EXPECT_EQ(dialogs_.lastText(), platform::report::noPrinterText());
    const QString pdf = templates_.filePath(QStringLiteral("out.pdf"));
    // A PDF goes straight to the path given, with no modal window to answer, and lands in the
    // temporary folder that is removed with the fixture.
    EXPECT_TRUE(d->preview(platform::report::Destination::Pdf, pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_P(ReportFrameTest, TwoWorkstationsPreviewingOneReportAtOnceEachPrintTheirOwnRows) {
    // The second workstation needs its own common connection with its own print tables; sharing
    // dbs_ would put both reports into one table.
    db::Databases other;
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();
    auto first = dialog(dbs_);
    const ReportRun secondRun = frameRun({{"B1", "乙", "1", "1"}, {"B2", "乙", "1", "1"}});
    platform::report::PreparedReport secondShown;
    // On the server the second workstation's report is made whole while the
    // first is half-way through its rows, inside its open transaction. The
    // embedded database serves one workstation, whose previews come one
    // after the other.
    const bool atOnce = GetParam() == db::Engine::Postgres;
    first->setRun([&](const ReportConditions&) -> std::optional<ReportRun> {
        return frameRun({{"A1", "甲", "1", "1"}, {"A2", "甲", "1", "1"}, {"A3", "甲", "1", "1"}}, [&](ReportRows&) {
            // This fill runs inside the first one, after A1 has been added and before A2. Had the
            // two shared a table, the first report would lose or gain rows.
            if (atOnce) secondShown = FillReport(session_, other, secondRun);
        });
    });
    Document firstShown;
    test::capturePreview(dialogs_, firstShown);
    EXPECT_TRUE(first->preview());
    if (!atOnce) secondShown = FillReport(session_, other, secondRun);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_EQ(framePrintedCodes(firstShown), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(framePrintedCodes(secondShown.document), (QStringList{"B1", "B2"}));
    EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(frameStoredCodes(other.CommonDatabase), (QStringList{"B1", "B2"}));
}

// A session fills its report tables again and again; the server keeps the
// rows a refill empties until the table is vacuumed, which nothing does for
// a session's own tables, so a table must not grow with every refill.
TEST_P(ReportFrameTest, ATableRefilledAllDayKeepsToTheSizeOfItsLatestReports) {
    std::vector<FrameRow> rows;
    // The codes run from 100000 to 101999, each different and of equal length, so all 2000 rows
    // can be counted by code afterwards.
    for (int i = 0; i < 2000; ++i) rows.push_back({QString::number(100000 + i), QStringLiteral("螺纹钢筋 HRB400"), "2", "7.5"});
    const ReportRun run = frameRun(rows);
    // Gives the size of the table in 8192-byte pages. The query uses a PostgreSQL function, so
    // call it only when the engine is Postgres.
    const auto pages = [&] {
        db::Statement s(dbs_.CommonDatabase, QStringLiteral("SELECT pg_relation_size('bb_crklj') / 8192"));
        s.exec();
        return s.next() ? s.integer(0) : -1;
    };
    const bool server = GetParam() == db::Engine::Postgres;
    FillReport(session_, dbs_, run);
    // The size after one fill is the yardstick, so the limit below does not depend on how many
    // rows fit on a page.
    const qint64 one = server ? pages() : 0;
    for (int fill = 0; fill < 40; ++fill) FillReport(session_, dbs_, run);
    EXPECT_EQ(frameStoredCodes(dbs_.CommonDatabase).size(), 2000);
    // The dead rows of about ten fills at most, never those of all forty.
    if (server) {
        // If one fill took 20 pages, the limit would be 240, while a table that kept the rows of
        // all 41 fills would be near 820.
        EXPECT_LE(pages(), 12 * one) << "one fill takes " << one << " pages";
    }
}

TEST_P(ReportFrameTest, ADialogWithoutPeriodOptionsReadsItsOwnDatesAndButtons) {
    ReportDialogSetup setup;
    setup.caption = QStringLiteral("物资到货入库对比分析");
    // Without the period options the frame makes no date boxes of its own. The test adds them at
    // DTP1 indices 0 and 1, where the frame looks for the first and last date, and does so before
    // load fills them in.
    setup.periodOptions = false;
    setup.defaultMode = DateMode::BusinessDates;
    setup.cancelButton = -1;  // a wizard: next instead of cancel
    setup.buttonOrder = {2, 3, 0};
    ReportDialog d(session_, dbs_, setup, nullptr, today_);
    d.addField(QStringLiteral("开始日期(&E)："), d.DTP1.add(0, new QDateEdit));
    d.addField(QStringLiteral("结束日期(&F)："), d.DTP1.add(1, new QDateEdit));
    int nexts = 0;
    // Button 3 is named in buttonOrder but is not one of the frame's own, so the dialog has to add
    // it. Its caption also supplies the Ctrl+N key.
    d.addButton(3, QStringLiteral("下一步 >>(&N)"), [&] { ++nexts; });
    int runs = 0;
    d.setRun([&](const ReportConditions& c) -> std::optional<ReportRun> {
        ++runs;
        EXPECT_EQ(c.period.mode, DateMode::BusinessDates);
        // The counter is raised first, so run 1 expects the default start of 18 February and run 2
        // the date set later in the test.
        EXPECT_EQ(c.period.from, runs == 1 ? QDate(2006, 2, 18) : QDate(2006, 3, 21));
        EXPECT_EQ(c.period.to, today_);
        return std::nullopt;
    });
    d.load();
    d.show();
    EXPECT_FALSE(d.Option1.contains(1));
    EXPECT_FALSE(d.ImageButton1.contains(1));
    EXPECT_EQ(d.chosenPeriod(), DateMode::BusinessDates);
    QTest::keyClick(&d, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(nexts, 1);
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);  // no cancel here
    d.DTP1(0)->setDate(QDate(2006, 3, 21));  // after the last date: runs
    dialogs_.clear();
    test::click(d.ImageButton1(2));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(dialogs_.messages().empty());
    QTest::keyClick(&d, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(d.focusWidget(), d.DTP1(0));
    EXPECT_EQ(d.DTP1(0)->date(), QDate(2006, 3, 21));  // Ctrl+C did not reset
}

// Each test runs once for every engine that test::engines() returns, and the engine's name becomes
// part of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ReportFrameTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// The frame in every shipped skin: nothing overlaps, no caption is cut.
TEST(ReportFrameLayout, EveryControlReadableInEverySkin) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir from(QStringLiteral(VURN_SOURCE_DIR "/skins"));
    QDir(home.path()).mkpath(QStringLiteral("skins"));
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), QDir(home.path()).filePath(QStringLiteral("skins/") + f));
    // The variable, like the font below, belongs to the whole process, so the old value is kept
    // for the tests that follow.
    const QByteArray oldHome = qgetenv("VURNMAT_HOME");
    // The program is pointed at a temporary home holding a copy of the skins, so the test does not
    // depend on an installed one. This has to happen before the first dialog is built.
    qputenv("VURNMAT_HOME", home.path().toLocal8Bit());
    const QFont oldFont = QApplication::font();
    // Text is measured in the program's own font, since whether a caption is cut depends on it.
    QApplication::setFont(platform::programFont());

    Session session;
    session.CurMonth = QStringLiteral("12");
    db::Databases dbs;  // not opened: the year list fails quietly into its message
    test::ScriptedDialogs dialogs;
    // All files of the folder were copied, but only the *.vzk ones are skins to try. An empty list
    // would let the loops below pass without checking anything.
    const QStringList skins = from.entryList({QStringLiteral("*.vzk")}, QDir::Files);
    ASSERT_FALSE(skins.isEmpty());
    for (const bool allVouchers : {true, false}) {
        for (const QString& skin : skins) {
            SCOPED_TRACE(skin.toStdString());
            session.SkinFile = skin;
            ReportDialogSetup setup;
            setup.caption = QStringLiteral("入库物资汇总统计");
            setup.allVouchersOption = allVouchers;
            setup.allVouchersText = QStringLiteral("全部下账凭单");
            ReportDialog d(session, dbs, setup, nullptr, QDate(2006, 3, 20));
            d.addBox(0, QStringLiteral("选择供方(&A)："));
            d.addPicker(d.TB1(0), [] {});
            // The hidden box takes index 1, so the visible boxes are 0 and 2, and the layout has
            // to close up without a gap in its numbering causing trouble.
            d.addHiddenBox(1);
            d.addBox(2, QStringLiteral("选择仓库(&B)："))->setReadOnly(true);
            d.addPicker(d.TB1(2), [] {});
            d.addCombo(0, QStringLiteral("所属账类(&E)："), {QStringLiteral("全部入库"), QStringLiteral("采购入库")});
            d.load();
            d.show();
            // Pending layout and show events must be handled before the controls are measured;
            // grab then makes the dialog paint itself in full.
            QCoreApplication::processEvents();
            d.grab();
            const QStringList faults = test::layoutFaults(&d);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    QApplication::setFont(oldFont);
    // A variable that was absent is removed again rather than left as an empty string.
    if (oldHome.isEmpty()) qunsetenv("VURNMAT_HOME");
    else qputenv("VURNMAT_HOME", oldHome);
}

}  // namespace
