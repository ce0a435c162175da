// The windows of the two material queries on both engines, driven through
// their controls: the defaults and the cancel button, the date choices, the
// query button's run into the result window (conditions kept after it), the
// refusal of a year that is no number, a run that stops on a failure, one
// run at a time, the Ctrl keys, the pickers, the menu items with their log
// rows, and the print of a result.
#include "material_query_fixture.h"

#include "masterdata/pickers/partner_picker.h"
#include "masterdata/places/FrmCKGL.h"
#include "platform/list_view.h"
#include "platform/program.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "queries/FrmWZCXJG.h"
#include "queries/FrmWZCXMC.h"
#include "queries/FrmWZCXTJ.h"
#include "queries/commands.h"
#include "reports/preview_capture.h"
#include "start/MDIFrmMAIN.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QTest>

using namespace vurn;
using namespace vurn::queries;
using test::u8;

namespace query_windows_test {

using namespace vurn::test::material_query;

// Runs searches through the windows' own buttons and boxes and compares what the result window
// holds with fixed rows. Most tests fill the data with world(), build a window on inst->session
// and inst->dbs, and go through query(), which arms a dialog handler first, then clicks, and hands
// back a copy of the result. The one dialogs object is shared by all steps of a test: it keeps the
// messages and the names of modal windows in order, so counts and lists add up until clear() is
// called. The suite is repeated for each database engine.
class QueryWindowTest : public MaterialQueryTest {
protected:
    // The base set-up has to come first, because the lines after it already use inst and set().
    // Month 5 is the value the defaults test expects in the month box.
    void SetUp() override {
        MaterialQueryTest::SetUp();
        inst->session.CurMonth = QStringLiteral("5");
        inst->session.CurYear = QStringLiteral("2026");
        // The years go in newest first, while the defaults test expects 2025 at the top of the
        // box, so the window has to put them in order itself.
        for (const char* year : {"2026", "2025"}) set().exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {year});
    }

    // Presses the query button; the result window's rows as shown, and the
    // window's incomplete mark, or nothing when no result window showed.
    struct Shown {
        // One text per row, its columns joined by "|", so a test can compare whole rows or split
        // one to reach a single column.
        QStringList rows;
        bool complete = true;
        QString status;
    };
    // The handler copies the result while the window is up, so the caller can compare it after the
    // click has returned. The callback in more runs after the copy, so printing or key presses
    // done there do not change what is returned.
    std::optional<Shown> query(MaterialQueryWindow& w, const std::function<void(FrmWZCXJG&)>& more = {}) {
        std::optional<Shown> shown;
        // The list of shown windows grows over a whole test, so only a comparison with the count
        // before the click tells whether this click opened one.
        const qsizetype before = dialogs.modalShown().size();
        dialogs.onModalWindow<FrmWZCXJG>([&](FrmWZCXJG& r) {
            Shown s;
            const platform::ResultRows& rows = r.MFG1->rows();
            for (int i = 0; i < rows.rowCount(); ++i) s.rows << shownRow(rows, i);
            s.complete = rows.isComplete();
            s.status = r.statusText();
            shown = s;
            if (more) more(r);
        });
        test::click(w.ImageButton1(2));
        // The armed handler refers to the local variable shown. Left waiting, it would answer a
        // later result window and write to a variable that no longer exists.
        if (dialogs.modalShown().size() == before) dialogs.clear();  // the handler was not used
        return shown;
    }

    // Tests also take parts of this list by position, such as kFullRun[2] or the first six rows,
    // so a change in the order of kFullRun breaks them as well.
    static QStringList fullRun() {
        QStringList out;
        for (const char* r : kFullRun) out << u8(r);
        return out;
    }

    test::ScriptedDialogs dialogs;
};

// Gives both window classes a factory of the same function type, so that a test can list the two
// in one loop and treat them through their common base.
template <class W>
std::unique_ptr<MaterialQueryWindow> make(test::Installation& inst) {
    return std::make_unique<W>(inst.session, inst.dbs);
}

// The first pass checks a new window, then alters it and cancels; the second runs the same checks
// on the same window, so a default that cancel fails to restore shows up there.
TEST_P(QueryWindowTest, BothWindowsOpenWithTheirDefaultsAndCancelRestoresThem) {
    // The number is how many text boxes the window has: 5 in the one, 15 in the other.
    for (const auto& [boxes, factory] : {std::pair{5, &make<FrmWZCXMC>}, std::pair{15, &make<FrmWZCXTJ>}}) {
        SCOPED_TRACE(boxes);
        std::unique_ptr<MaterialQueryWindow> w = factory(*inst);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(w->TB1.indexes().size(), size_t(boxes));
            EXPECT_EQ(w->CB1(0)->currentText(), u8("全部账类"));
            QStringList kinds;
            for (int i = 0; i < w->CB1(0)->count(); ++i) kinds << w->CB1(0)->itemText(i);
            EXPECT_EQ(kinds, queryKindTexts());
            for (int i : w->TB1.indexes()) EXPECT_TRUE(w->TB1(i)->text().isEmpty()) << i;
            EXPECT_TRUE(w->Option1(0)->isChecked());
            EXPECT_EQ(w->dateMode(), DateMode::All);
            // The year at the calendar year (not the set's), the month the set's.
            EXPECT_EQ(w->CB1(1)->currentText(), QString::number(QDate::currentDate().year()));
            EXPECT_EQ(w->CB1(2)->currentText(), QStringLiteral("5"));
            // The two years come from the rows SetUp wrote. The year shown need not be one of
            // them, as the box also takes text that is not in its list.
            EXPECT_EQ(w->CB1(1)->count(), 2);
            EXPECT_EQ(w->CB1(1)->itemText(0), QStringLiteral("2025"));
            EXPECT_EQ(w->CB1(2)->count(), 12);
            EXPECT_EQ(w->DTP1(1)->date(), QDate::currentDate());
            EXPECT_EQ(w->DTP1(0)->date(), QDate::currentDate().addDays(-30));
            for (int i = 1; i <= 2; ++i) EXPECT_FALSE(w->CB1(i)->isEnabled());
            for (int i = 0; i < 2; ++i) EXPECT_FALSE(w->DTP1(i)->isEnabled());

            // The choices only enable their boxes; values typed stay.
            test::click(w->Option1(1));
            EXPECT_TRUE(w->CB1(1)->isEnabled() && w->CB1(2)->isEnabled());
            EXPECT_FALSE(w->DTP1(0)->isEnabled());
            // 2024 is not in the list of 2025 and 2026, so this is purely typed text. It has to
            // survive the change to the date range and back.
            w->CB1(1)->setEditText(QStringLiteral("2024"));
            test::click(w->Option1(2));
            EXPECT_FALSE(w->CB1(1)->isEnabled());
            EXPECT_TRUE(w->DTP1(0)->isEnabled() && w->DTP1(1)->isEnabled());
            EXPECT_EQ(w->dateMode(), DateMode::BusinessDates);
            test::click(w->Option1(1));
            EXPECT_EQ(w->CB1(1)->currentText(), QStringLiteral("2024"));

            // Leaves the window far from its defaults before the cancel: text in each box, another
            // kind, the year 2024, a first date in 2020 and the second date choice selected.
            for (int i : w->TB1.indexes()) w->TB1(i)->setText(QStringLiteral("x"));
            w->CB1(0)->setEditText(u8("库存盘点"));
            w->DTP1(0)->setDate(QDate(2020, 1, 1));
            test::click(w->ImageButton1(1));  // cancel: the second pass checks the defaults again
        }
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

// The runs build on each other: each changes only some conditions and relies on the rest standing
// as the run before left them.
TEST_P(QueryWindowTest, TheQueryButtonShowsTheRunAndKeepsTheConditions) {
    world();
    FrmWZCXMC w(inst->session, inst->dbs);
    std::optional<Shown> shown = query(w);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->rows, fullRun());
    EXPECT_TRUE(shown->complete);

    // A condition and a kind; after the run they stand as typed.
    w.TB1(1)->setText(u8("泥"));
    w.CB1(0)->setEditText(u8("**全部入库**"));
    shown = query(w);
    ASSERT_TRUE(shown.has_value());
    // The same text and kind give one row here and two in the combined window below; the extra one
    // is kFullRun[13].
    EXPECT_EQ(shown->rows, QStringList{u8(kFullRun[2])});
    EXPECT_EQ(w.TB1(1)->text(), u8("泥"));
    EXPECT_EQ(w.CB1(0)->currentText(), u8("**全部入库**"));

    // The combined query's "**全部入库**" adds the receiving sides.
    FrmWZCXTJ tj(inst->session, inst->dbs);
    tj.TB1(1)->setText(u8("泥"));
    tj.CB1(0)->setEditText(u8("**全部入库**"));
    shown = query(tj);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->rows, (QStringList{u8(kFullRun[2]), u8(kFullRun[13])}));

    // A kind typed with a blank more, and a first date after the last, list nothing.
    tj.CB1(0)->setEditText(u8("采购入库 "));
    shown = query(tj);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->rows.isEmpty());
    // The kind and the text box go back to no restriction, so that only the dates can be the cause
    // of the next empty result.
    tj.CB1(0)->setEditText(u8("全部账类"));
    tj.TB1(1)->clear();
    test::click(tj.Option1(2));
    // The range runs from 9 May back to 8 May. The window does not swap the two dates, so no day
    // lies inside it.
    tj.DTP1(0)->setDate(QDate(2026, 5, 9));
    tj.DTP1(1)->setDate(QDate(2026, 5, 8));
    shown = query(tj);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->rows.isEmpty());
    // Mode 1 by the boxes' year and month.
    test::click(tj.Option1(1));
    // A blank before the year is accepted, unlike the blank after a kind above: " 2026" with month
    // 4 finds the row of April 2026.
    tj.CB1(1)->setEditText(QStringLiteral(" 2026"));
    tj.CB1(2)->setEditText(QStringLiteral("4"));
    shown = query(tj);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->rows, QStringList{u8(kFullRun[0])});
    // Empty results are shown in the result window like others and raise no message.
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

// A box holding only what the store never keeps (a pasted NUL, half of a
// surrogate pair, a noncharacter) adds no condition: every box of both
// windows lists what the empty box lists.
TEST_P(QueryWindowTest, ABoxOfUnstoredCharactersAddsNoCondition) {
    world();
    const QChar nul(u'\0');
    // The second text has blanks around the NUL, so trimming alone does not make it empty; the NUL
    // itself has to be dropped too.
    const QString unstored[] = {QString(nul), QStringLiteral(" ") + nul + QStringLiteral(" "), QString(QChar(0xDC00)),
                                QString(QChar(0xFFFF))};
    for (const auto& factory : {&make<FrmWZCXMC>, &make<FrmWZCXTJ>}) {
        std::unique_ptr<MaterialQueryWindow> w = factory(*inst);
        SCOPED_TRACE(w->TB1.count());
        for (int i : w->TB1.indexes()) {
            for (const QString& t : unstored) {
                // Trimming skips the blanks of the second text, so the trace shows the code of the
                // odd character instead of a space. NUL is no blank to Qt, so at(0) finds a
                // character in all four.
                SCOPED_TRACE(std::to_string(i) + " U+" + QString::number(t.trimmed().at(0).unicode(), 16).toStdString());
                w->TB1(i)->setText(t);
                const std::optional<Shown> shown = query(*w);
                ASSERT_TRUE(shown.has_value());
                EXPECT_EQ(shown->rows, fullRun());
                // Emptied again so that the next box is tried alone.
                w->TB1(i)->clear();
            }
        }
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    }
}

// The check belongs to the year and month choice only, so that choice is selected first and left
// again at the end.
TEST_P(QueryWindowTest, AYearOrMonthThatIsNoNumberRefusesBeforeAnythingRuns) {
    world();
    for (const auto& [boxes, factory] : {std::pair{5, &make<FrmWZCXMC>}, std::pair{15, &make<FrmWZCXTJ>}}) {
        SCOPED_TRACE(boxes);
        std::unique_ptr<MaterialQueryWindow> w = factory(*inst);
        test::click(w->Option1(1));
        // Letters as the year, an empty month, and a month that begins with a digit but goes on
        // with a quote: a number at the start is not enough.
        for (const auto& [year, month] : {std::pair{"abc", "5"}, std::pair{"2026", ""}, std::pair{"2026", "5'"}}) {
            // Drops the message of the case before, so that the list below holds exactly one text
            // each time.
            dialogs.clear();
            w->CB1(1)->setEditText(QString::fromUtf8(year));
            w->CB1(2)->setEditText(QString::fromUtf8(month));
            // Clicked directly and not through query(), since no result window is expected and no
            // handler should be left waiting.
            test::click(w->ImageButton1(2));
            EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，账套年月必须是数字，请重新输入！")});
            EXPECT_TRUE(dialogs.modalShown().isEmpty());
        }
        // Another mode does not read them.
        dialogs.clear();
        // The boxes still hold 2026 and "5'" from the last case, yet the run goes through.
        test::click(w->Option1(0));
        EXPECT_TRUE(query(*w).has_value());
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

// With the table TKDM gone, the sources read before it still deliver and the first one that needs
// it ends the run.
TEST_P(QueryWindowTest, AFailingSourceEndsTheRunWithItsReasonThenShowsTheRowsGathered) {
    world();
    set().exec(QStringLiteral("DROP TABLE TKDM"));
    FrmWZCXMC w(inst->session, inst->dbs);
    const std::optional<Shown> shown = query(w);
    ASSERT_TRUE(shown.has_value());
    // The message comes before the window, and names the reason.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages().front().text;
    EXPECT_TRUE(text.startsWith(u8("对不起，查询中途出错，结果不完整，只列出出错前查到的 6 行！\n原因："))) << text.toStdString();
    // The text built with an empty reason is the bare message. Being longer than that proves a
    // reason follows, which the comparison of the beginning alone would not show.
    EXPECT_GT(text.size(), incompleteRunText(6, QString()).size());
    // The rows kept are the first six of the full run in their usual order; nothing from a later
    // source is added after the failure.
    EXPECT_EQ(shown->rows, fullRun().mid(0, 6));
    EXPECT_FALSE(shown->complete);
    EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::queries::FrmWZCXJG"});
}

// The attempts are made from inside the result window's handler, while the first run has not yet
// returned.
TEST_P(QueryWindowTest, NoSecondRunStartsWhileOneIsUnderWay) {
    world();
    FrmWZCXTJ w(inst->session, inst->dbs);
    // A value no row count can have, so a handler that did not run is told apart from an empty
    // result.
    int rowsSeen = -1;
    const std::optional<Shown> shown = query(w, [&](FrmWZCXJG& r) {
        EXPECT_TRUE(w.running());
        EXPECT_FALSE(w.ImageButton1(2)->isEnabled());
        // Neither the key nor the handler starts another run over this one.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        // A direct call goes past the disabled button, so the window's own running state has to
        // turn it away.
        w.query();
        w.loadDefaults();
        rowsSeen = r.MFG1->rows().rowCount();
    });
    ASSERT_TRUE(shown.has_value());
    // Read after the attempts, so the count also shows that they neither emptied nor extended the
    // open result.
    EXPECT_EQ(rowsSeen, int(std::size(kFullRun)));
    EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::queries::FrmWZCXJG"});
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.ImageButton1(2)->isEnabled());
    // Ctrl+F runs the next one.
    dialogs.onModalWindow<FrmWZCXJG>([](FrmWZCXJG&) {});
    w.show();
    // Sent to a text box and not to the window, as when the user is typing. The total of two is
    // the first run's window plus this one.
    QTest::keyClick(w.TB1(0), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.modalShown().size(), 2);
}

// The two windows give the same letter to different boxes: Ctrl+A goes to box 0 in one and to the
// kind box in the other. Each pair is therefore tried in its own window.
TEST_P(QueryWindowTest, CtrlLettersFocusTheBoxesTheirLabelsName) {
    struct Case {
        bool combined;
        Qt::Key key;
        int box;  // -1: the kind box
    };
    const Case cases[] = {
        {false, Qt::Key_A, 0},  {false, Qt::Key_B, 1},  {false, Qt::Key_D, 2},  {false, Qt::Key_H, 3},
        {false, Qt::Key_E, 4},  {false, Qt::Key_G, -1}, {true, Qt::Key_A, -1},  {true, Qt::Key_B, 5},
        {true, Qt::Key_D, 6},   {true, Qt::Key_E, 7},   {true, Qt::Key_G, 8},   {true, Qt::Key_H, 9},
        {true, Qt::Key_J, 10},  {true, Qt::Key_K, 11},  {true, Qt::Key_I, 12},  {true, Qt::Key_M, 13},
        {true, Qt::Key_L, 14},  {true, Qt::Key_N, 0},   {true, Qt::Key_O, 1},   {true, Qt::Key_P, 2},
        {true, Qt::Key_R, 3},   {true, Qt::Key_S, 4},
    };
    FrmWZCXMC mc(inst->session, inst->dbs);
    FrmWZCXTJ tj(inst->session, inst->dbs);
    for (MaterialQueryWindow* w : {static_cast<MaterialQueryWindow*>(&mc), static_cast<MaterialQueryWindow*>(&tj)}) {
        w->show();
        // Qt gives keyboard focus only inside the active window, so the window under test is made
        // active here and again for each case.
        QApplication::setActiveWindow(w);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combined ? "TJ " : "MC ") + char(c.key) + " " + std::to_string(c.box));
        MaterialQueryWindow& w = c.combined ? static_cast<MaterialQueryWindow&>(tj) : mc;
        QApplication::setActiveWindow(&w);
        // Focus is parked on a button first; otherwise a box still focused from the case before
        // could pass without its key working.
        w.ImageButton1(0)->setFocus();
        QTest::keyClick(w.ImageButton1(0), c.key, Qt::ControlModifier);
        QWidget* want = c.box < 0 ? static_cast<QWidget*>(w.CB1(0)) : w.TB1(c.box);
        // An editable combo box may hand the focus to the line edit inside it, so focus on a child
        // of the wanted box counts too.
        EXPECT_TRUE(want->hasFocus() || want->isAncestorOf(QApplication::focusWidget()));
    }
    // Ctrl+C is the cancel button, not a copy.
    tj.TB1(5)->setText(QStringLiteral("K1"));
    QTest::keyClick(tj.TB1(5), Qt::Key_C, Qt::ControlModifier);
    // A copy would have left "K1" standing; the empty box shows that the cancel ran.
    EXPECT_TRUE(tj.TB1(5)->text().isEmpty());
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

// Button 0 fills box 9, button 1 box 12, and button 2 both the code in box 7 and the name in box
// 8. A second round without a choice must leave them alone.
TEST_P(QueryWindowTest, ThePickersWriteTheirChoiceAndAClosedPickerNothing) {
    for (const auto& [code, name] : {std::pair{"01", "一号库"}, std::pair{"10", "十号库"}}) {
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("CK"),
                        {{"BH", code}, {"MC", u8(name)}, {"SF", 0}});
    }
    // The same partner goes into both tables, and into the common database as well as the account
    // set.
    for (const char* table : {"GYS", "LLDW"}) {
        const test::Row row{{"BH", "01"}, {"MC", u8("唐山钢铁")}, {"JC", u8("唐钢")}, {"SF", 0}, {"MJ", 1}, {"JB", 1}};
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QString::fromLatin1(table), row);
        test::insertRow(set(), db::DatabaseKind::AccountSet, QString::fromLatin1(table), row);
    }
    FrmWZCXTJ w(inst->session, inst->dbs);
    // Picks the first line and presses the dialog's own button, then passes on the result that
    // button set. The cast is unchecked; the window names compared at the end confirm which
    // dialogs came.
    auto choosePartner = [](QDialog* d) {
        auto* p = static_cast<masterdata::PartnerPicker*>(d);
        p->show();
        p->LV1->selectLine(1);
        test::click(p->ImageButton1(0));
        return p->result();
    };
    // Text already in the box is replaced by the choice, not added to.
    w.TB1(9)->setText(QStringLiteral("typed"));
    dialogs.onModal(choosePartner);
    test::click(w.IB1(0));
    EXPECT_EQ(w.TB1(9)->text(), u8("唐山钢铁"));
    dialogs.onModal(choosePartner);
    test::click(w.IB1(1));
    EXPECT_EQ(w.TB1(12)->text(), u8("唐山钢铁"));
    dialogs.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& l) {
        l.LV1->selectLine(2);
        l.choose();
    });
    test::click(w.IB1(2));
    EXPECT_EQ(w.TB1(7)->text(), QStringLiteral("10"));
    EXPECT_EQ(w.TB1(8)->text(), u8("十号库"));
    // Closed without a choice: the boxes keep what they hold.
    for (int i = 0; i < 3; ++i) test::click(w.IB1(i));
    EXPECT_EQ(w.TB1(9)->text(), u8("唐山钢铁"));
    EXPECT_EQ(w.TB1(7)->text(), QStringLiteral("10"));
    // Each picker appears twice, which proves that the second round did open them and the boxes
    // were kept despite that.
    EXPECT_EQ(dialogs.modalShown(),
              QStringList({"vurn::masterdata::FrmGYSXZ", "vurn::masterdata::FrmLLDWXZ", "vurn::masterdata::FrmCKGL",
                           "vurn::masterdata::FrmGYSXZ", "vurn::masterdata::FrmLLDWXZ", "vurn::masterdata::FrmCKGL"}));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

// A warehouse picked into the code box lists the lines of that warehouse
// only; typed over, the box is a text found anywhere in the code again.
TEST_P(QueryWindowTest, APickedWarehouseListsItsOwnLinesAndATypedCodeEveryContainingOne) {
    world();
    for (const auto& [code, name] : {std::pair{"1", "一号库"}, std::pair{"21", "二十一号库"}}) {
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("CK"),
                        {{"BH", code}, {"MC", u8(name)}, {"SF", 0}});
    }
    FrmWZCXTJ w(inst->session, inst->dbs);
    w.show();
    dialogs.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& l) {
        l.LV1->selectLine(1);
        l.choose();
    });
    test::click(w.IB1(2));
    ASSERT_EQ(w.TB1(7)->text(), QStringLiteral("1"));
    // Field 13 of a row is the warehouse name: the text starts at grid column 2 and the name
    // stands in column 15. Repeats are dropped, leaving each warehouse once in order of
    // appearance.
    auto warehouses = [](const Shown& s) {
        QStringList out;
        for (const QString& row : s.rows) out << row.split(u'|').value(13);
        out.removeDuplicates();
        return out;
    };
    std::optional<Shown> shown = query(w);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->rows.size(), 7);
    EXPECT_EQ(warehouses(*shown), QStringList{u8("一号库")});
    // Typed over with the same code: every code that holds a 1, whose name
    // holds the picked name still in its box.
    w.TB1(7)->clear();
    // The box ends with the same "1" as after the pick, so the window has to remember the pick
    // apart from the text and forget it once the user types.
    QTest::keyClicks(w.TB1(7), QStringLiteral("1"));
    shown = query(w);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(warehouses(*shown), QStringList({u8("一号库"), u8("二十一号库")}));
}

// Goes through the main window's command table, so the rights check and the logging around a
// window are covered along with its opening.
TEST_P(QueryWindowTest, TheMenuItemsLogAndOpenTheirWindows) {
    // The set is started.
    set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
    set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("5")});
    Program program;
    program.session = inst->session;
    program.session.OperatorRights = Rights::all();
    // Replaced by a function that does nothing, so that the main window cannot end the test run.
    program.endProgram = [](int) {};
    const QString failure = inst->openDatabases(program.session, program.dbs);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    auto logged = [&](const char* text) {
        return set().scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO WHERE MC = ?"), {u8(text)}).toLongLong();
    };
    // The table is emptied here and again at the end, so that commands of this test do not mix
    // with those of others.
    Commands().clear();
    RegisterQueryCommands(Commands());
    {
        start::MDIFrmMAIN main(program);
        dialogs.onModalWindow<FrmWZCXMC>([](FrmWZCXMC& w) { EXPECT_EQ(w.windowTitle(), u8("按物资名称进行查询")); });
        EXPECT_EQ(main.runCommand(QStringLiteral("MCCX"), start::CommandSource::Menu), start::CommandOutcome::Done);
        dialogs.onModalWindow<FrmWZCXTJ>([](FrmWZCXTJ& w) { EXPECT_EQ(w.windowTitle(), u8("任意条件组合查询")); });
        EXPECT_EQ(main.runCommand(QStringLiteral("TJCX"), start::CommandSource::Menu), start::CommandOutcome::Done);
        // Without the right of the query menu nothing opens and nothing is logged.
        program.session.OperatorRights.XXCX = false;
        // The right is withdrawn after the main window was built, so the refusal shows that rights
        // are read when the command runs.
        EXPECT_EQ(main.runCommand(QStringLiteral("MCCX"), start::CommandSource::Menu), start::CommandOutcome::Refused);
    }
    Commands().clear();
    EXPECT_EQ(dialogs.modalShown(), QStringList({"vurn::queries::FrmWZCXMC", "vurn::queries::FrmWZCXTJ"}));
    // The command ran twice but the refused attempt left no row, so the count stays at one.
    EXPECT_EQ(logged("按物资名称进行查询"), 1);
    EXPECT_EQ(logged("任意条件组合查询"), 1);
}

// Compares both ends of the print: the rows written to DY_TJCX and the page made from them.
TEST_P(QueryWindowTest, APrintedResultHoldsColumnsTwoToTwentyFourOfEveryRow) {
    world();
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    // Reports that there is no printer; the preview is then caught by capturePreview. This and the
    // template folder are settings outside the fixture, which is why the end of the test resets
    // them.
    platform::report::setPrinterCheck([] { return false; });
    FrmWZCXTJ w(inst->session, inst->dbs);
    w.CB1(0)->setEditText(u8("库存盘点"));
    platform::report::Document doc;
    const std::optional<Shown> shown = query(w, [&](FrmWZCXJG& r) {
        // Armed inside the open result window, right before its print button is pressed, because
        // the preview opens on top of that window.
        test::capturePreview(dialogs, doc);
        test::click(r.ImageButton1(1));
    });
    ASSERT_TRUE(shown.has_value());
    // DY_TJCX is private to a connection, so the rows can be read back only through the one that
    // printed them. ORDER BY ID gives the order they were written in.
    db::Statement s(inst->dbs.CommonDatabase,
                    QStringLiteral("SELECT BH, SBH, RQ, WZBM, WZMC, GG, DW, PP, CD, SL, DJ, JE, BEI, CMC, GYS, LLDW, HTH, "
                                   "FPH, LH, DH, ZN, ZY, ZL FROM DY_TJCX ORDER BY ID"));
    s.exec();
    QStringList printed;
    while (s.next()) {
        QStringList cells;
        // The 23 fields follow grid columns 2 to 24. Field 2 is the date, and 9 to 11 are
        // quantity, price and amount, which need their own readers to give comparable text.
        for (int c = 0; c < 23; ++c) {
            if (c == 2) cells << s.date(c).toString(Qt::ISODate);
            else if (c >= 9 && c <= 11) cells << s.money(c).toPlainString();
            else cells << s.text(c);
        }
        printed << cells.join(u'|');
    }
    // A stocktake row prints without number and with the price 0.
    EXPECT_EQ(printed, (QStringList{u8("||2026-05-12|M01|螺纹钢|Φ25|吨|首钢|唐山|1|0|4|盘点|一号库|||||||2026|5|盘盈"),
                                    u8("||2026-05-13|M02|水泥|P.O42.5|吨|冀东|北京|1|0|2||二号库|||||||2026|5|盘亏")}));
    ASSERT_GE(doc.pageCount(), 1);
    const platform::report::Page& page = doc.pages.front();
    ASSERT_EQ(page.dataRows().size(), 2u);
    // The table holds a plain 0 for the price, while the template prints it with three decimals.
    EXPECT_EQ(page.cell(0, QStringLiteral("DJ")), QStringLiteral("0.000"));
    EXPECT_EQ(page.cell(1, QStringLiteral("ZL")), u8("盘亏"));
    platform::report::setTemplateFolder(QString());
    platform::report::setPrinterCheck(nullptr);
}

// Creates each test once per engine and puts the engine's name into the test name, so a failure
// tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Engines, QueryWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace query_windows_test
