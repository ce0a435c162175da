// The account-set windows driven through their controls, on both engines:
// the wizard with its creation window, the start of a set, month-end,
// renaming and the set's password, and deletion.

#include "accountsets/creation.h"
#include "accountsets/deletion.h"
#include "accountsets/FrmMJCL.h"
#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTBG.h"
#include "accountsets/FrmZTCJG.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "accountsets/month_end.h"
#include "accountsets/set_password.h"
#include "accountsets/start_set.h"
#include "common/password.h"
#include "platform/dialogs.h"
#include "platform/status_bar.h"
#include "sets.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace vurn;
using namespace vurn::accountsets;
using platform::Answer;

namespace {

// A fixed day keeps the wizard's proposals the same on each run: the name 新建账套2026-03-05 and the
// password 2026.
const QDate kToday(2026, 3, 5);

using vurn::test::u;

using test::click;

// ASSERT_NE leaves only this helper, so with an unknown caption the click is skipped, a failure is
// recorded and the calling test goes on.
void clickTool(FrmZTADD& w, const char* caption) {
    QToolButton* tool = w.ActiveBar->toolButton(u(caption));
    ASSERT_NE(tool, nullptr) << caption;
    click(tool);
}

// Drives a progress window as its modal showing would: show it, let its
// timer run the work, and close it as a user would when it stays open.
struct ProgressRun {
    bool ran = false;
    bool stayedOpen = false;  // still showing after its work failed
    int value = 0;

    // Returns the dialog's result as a modal call would, so a run can be called directly or serve
    // as the handler for onModal. A dialog of another kind is recorded as a failure and rejected,
    // which lets the code that opened it continue.
    int operator()(QDialog* d) {
        auto* p = qobject_cast<platform::ProgressWindow*>(d);
        EXPECT_NE(p, nullptr) << d->metaObject()->className();
        if (!p) return QDialog::Rejected;
        p->setInterval(10);
        // The spy listens before the window is shown, so the end of the work cannot slip by
        // unseen.
        QSignalSpy worked(p, &platform::ProgressWindow::workFinished);
        p->show();
        // The wait runs the event loop in which the window's timer fires. After 60000 ms without
        // the signal it gives up and ran stays false.
        ran = worked.wait(60000);
        // Handles what is still queued at the end of the work, so that visibility is read in its
        // final state.
        QApplication::processEvents();
        value = p->value();
        stayedOpen = p->isVisible();
        if (stayedOpen) p->reject();  // a stopped window can be closed
        return p->result();
    }
};

// Message boxes and modal windows go through dialogs: a test queues its answers before the click
// that needs them and reads the texts shown afterwards.
class WindowsTest : public test::InstallationTest {
protected:
    // The table name becomes part of the SQL, as names cannot be bound; pass literals.
    qint64 count(const db::Connection& c, const QString& table) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    // Reads from the set that has been entered, so it is of use only after a step such as
    // PeriodWindowsTest::SetUp.
    QString setValue(const char* sql) { return inst->dbs.AccountSetDatabase.scalar(QString::fromLatin1(sql)).toString(); }

    // The creation window of the server mode, run to its end.
    void expectCreationWindow(ProgressRun& run) {
        // On a file the wizard creates the set without this window, so no handler is set and the
        // run keeps its starting values. The handler refers to the run, which must therefore live
        // until the click that opens the window has returned.
        if (inst->server()) dialogs.onModal([&run](QDialog* d) { return run(d); });
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(WindowsTest, CreationShowsTheHourglassWhileItRunsAndNotOverItsMessage) {
    AccountSetParams params;
    params.code = QStringLiteral("1");
    params.name = u("总账");
    params.password = QStringLiteral("secret");
    params.currency = u("人民币");
    params.exchangeFactor = QStringLiteral("1.000");
    // The window is built directly here, so its work is tested on both engines, although the
    // wizard shows it only on the server.
    FrmZTCJG w(inst->session, inst->dbs, params);
    // Shapes are collected during the work and judged after it; -1 stands for no override cursor
    // and equals no Qt shape.
    std::vector<int> shapes;  // the pointer at each step of the bar
    auto* bar = w.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    QObject::connect(bar, &QProgressBar::valueChanged, [&shapes] {
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? int(c->shape()) : -1);
    });
    ProgressRun run;
    run(&w);
    EXPECT_TRUE(w.created());
    // Without this check an empty list would let the loop below pass with nothing looked at.
    ASSERT_FALSE(shapes.empty());
    for (int shape : shapes) EXPECT_EQ(shape, int(Qt::WaitCursor));
    // Override cursors pile up in Qt, so none left means that each one set during the work was
    // taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(WindowsTest, WizardCreatesTheFirstSetFromItsPages) {
    FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
    EXPECT_EQ(w.windowTitle(), u("设置账套基本参数"));
    // No set exists yet, so the proposed code is 1; its box is disabled because the code is given,
    // not chosen.
    EXPECT_EQ(w.TB1(0)->text(), "1");
    EXPECT_FALSE(w.TB1(0)->isEnabled());
    EXPECT_EQ(w.TB1(1)->text(), u("新建账套2026-03-05"));
    EXPECT_EQ(w.TB1(2)->text(), "2026");
    EXPECT_EQ(w.TB1(2)->echoMode(), QLineEdit::Password);
    // With no earlier set to add currencies, 人民币 is the only choice, and its factor is held at
    // 1.000 in a disabled box.
    ASSERT_EQ(w.CB1->count(), 1);
    EXPECT_EQ(w.CB1->currentText(), u("人民币"));
    EXPECT_FALSE(w.TB1(3)->isEnabled());
    EXPECT_EQ(w.TB1(3)->text(), "1.000");
    EXPECT_TRUE(w.BM->isEnabled());
    EXPECT_EQ(w.currentPage(), WizardPage::NameAndPassword);
    EXPECT_TRUE(w.Option1(0)->isChecked());
    QStringList tools;
    for (QToolButton* b : w.ActiveBar->toolButtons()) tools << b->text();
    EXPECT_EQ(tools, QStringList({u("名称和口令"), u("记账本位币"), u("编码级别"), u("库存规则")}));
    const platform::ShortcutBand* band = w.ActiveBar->band("shortcuts");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->caption(), u("快捷按钮"));
    ASSERT_NE(band->currentChildBand(), nullptr);
    EXPECT_EQ(band->currentChildBand()->caption(), u("基本参数"));

    w.TB1(1)->setText(u("总账"));
    w.TB1(2)->clear();
    QTest::keyClicks(w.TB1(2), "secret");

    clickTool(w, "编码级别");
    EXPECT_EQ(w.currentPage(), WizardPage::CodeLevels);
    EXPECT_TRUE(w.BM->isEnabled());
    // The button pair UD1(n) changes box TB1(n + 4), which holds level n + 1: UD1(1) works on
    // TB1(5) and UD1(7) on TB1(11).
    click(w.UD1(1)->downButton());  // level 2: 3 -> 2
    click(w.UD1(7)->upButton());    // level 8: 3 -> 4
    EXPECT_EQ(w.TB1(5)->text(), "2");
    EXPECT_EQ(w.TB1(11)->text(), "4");

    clickTool(w, "库存规则");
    EXPECT_EQ(w.currentPage(), WizardPage::StockRule);
    click(w.Option1(1));

    ProgressRun run;
    // The handler has to be in place before the click, because the click returns only when the
    // creation is over.
    expectCreationWindow(run);
    click(w.ImageButton1(0));

    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.created());
    EXPECT_TRUE(inst->setDatabaseExists("1"));
    if (inst->server()) {
        EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::accountsets::FrmZTCJG"});
        EXPECT_TRUE(run.ran);
        EXPECT_FALSE(run.stayedOpen);
        // The bar must have reached its last step; closing early would leave a smaller value.
        EXPECT_EQ(run.value, kCreationSteps);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();  // no message on success
    } else {
        // A file-based creation behaves the other way round: no window, but a message at the end.
        EXPECT_TRUE(dialogs.modalShown().isEmpty());
        EXPECT_EQ(dialogs.texts(), QStringList{CreationSuccessText("1")});
        EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::Information);
    }

    db::Statement zt(inst->dbs.CommonDatabase, "SELECT BH, MC, PASS, MON, XS, BM2, BM8, KC FROM ZT");
    zt.exec();
    ASSERT_TRUE(zt.next());
    EXPECT_EQ(zt.integer("BH"), 1);
    EXPECT_EQ(zt.text("MC"), u("总账"));
    EXPECT_TRUE(VerifyPassword(zt.text("PASS"), "secret"));
    EXPECT_EQ(zt.text("MON"), u("人民币"));
    // The factor typed as 1.000 is stored as an amount, so it is compared by value and not as
    // text.
    EXPECT_EQ(zt.money("XS"), Money::fromInt(1));
    // These are the two levels changed by the buttons, 3 - 1 = 2 and 3 + 1 = 4, after their way
    // through the wizard to the row.
    EXPECT_EQ(zt.integer("BM2"), 2);
    EXPECT_EQ(zt.integer("BM8"), 4);
    // KC is false because Option1(1) was chosen in place of Option1(0), which is checked at the
    // start.
    EXPECT_FALSE(zt.flag("KC"));
    EXPECT_FALSE(zt.next());
    // The first set also writes the one ZTWZ row, with the same levels as its own row; later sets
    // add none.
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZTWZ"), 1);
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar("SELECT BM2 FROM ZTWZ").toInt(), 2);
}

TEST_P(WindowsTest, LaterSetsTakeTheFirstSetsLevelsAndItsCurrencies) {
    const QString first = createSet(*inst, u("总账"));
    // createSet uses 人民币 for its sets, so the row is changed by hand to give the wizard a second
    // currency to offer.
    inst->dbs.CommonDatabase.exec("UPDATE ZT SET MON=? WHERE BH=?", {u("美元"), first.toInt()});

    FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
    EXPECT_EQ(w.TB1(0)->text(), "2");
    EXPECT_EQ(w.CB1->count(), 2);
    EXPECT_EQ(w.CB1->itemText(1), u("美元"));
    // The code-level page is closed from the start, and again after a visit.
    EXPECT_FALSE(w.BM->isEnabled());
    clickTool(w, "编码级别");
    EXPECT_FALSE(w.BM->isEnabled());
    // Boxes 4 to 11 hold the eight levels: 2 for the first and 3 for the other seven, as the first
    // set has them.
    for (int i = 4; i <= 11; ++i) EXPECT_EQ(w.TB1(i)->text(), i == 4 ? "2" : "3") << i;

    // A chosen foreign currency opens the factor box empty.
    clickTool(w, "记账本位币");
    w.CB1->setCurrentIndex(1);
    EXPECT_TRUE(w.TB1(3)->isEnabled());
    EXPECT_TRUE(w.TB1(3)->text().isEmpty());
    QTest::keyClicks(w.TB1(3), "6.5");
    w.TB1(1)->setText(u("分账"));

    ProgressRun run;
    expectCreationWindow(run);
    click(w.ImageButton1(0));
    ASSERT_EQ(w.result(), QDialog::Accepted) << dialogs.lastText().toStdString();
    EXPECT_TRUE(inst->setDatabaseExists("2"));
    // The second set leaves ZTWZ at the single row written with the first.
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZTWZ"), 1);
    db::Statement zt(inst->dbs.CommonDatabase, "SELECT MON, XS FROM ZT WHERE BH=2");
    zt.exec();
    ASSERT_TRUE(zt.next());
    EXPECT_EQ(zt.text("MON"), u("美元"));
    EXPECT_EQ(zt.money("XS"), Money::of("6.5"));
}

// Each refusal shows its message, its page and keeps the wizard open with
// nothing written; the first failing check wins.
TEST_P(WindowsTest, WizardRefusalsShowTheirPage) {
    createSet(*inst, u("总账"));
    struct Case {
        const char* what;
        std::function<void(FrmZTADD&)> fill;
        const char* message;
        WizardPage page;
    };
    // The first case has two faults and shows that the name is checked before the currency. Each
    // of the others spoils one thing in a wizard whose remaining proposals would pass.
    const std::vector<Case> cases = {
        {"existing name, even with an empty currency",
         [](FrmZTADD& w) {
             w.TB1(1)->setText(u("总账"));
             w.CB1->setEditText("");
         },
         kDuplicateNameText, WizardPage::NameAndPassword},
        {"blanks only", [](FrmZTADD& w) { w.TB1(1)->setText("   "); }, kEmptyNameText, WizardPage::NameAndPassword},
        {"no currency", [](FrmZTADD& w) { w.CB1->setEditText(" "); }, kEmptyCurrencyText, WizardPage::Currency},
        {"typed currency empties the factor", [](FrmZTADD& w) { w.CB1->setEditText(u("港币")); }, kEmptyFactorText,
         WizardPage::Currency},
        {"letters for a factor",
         [](FrmZTADD& w) {
             // Typing a currency other than 人民币 empties the factor, so the letters must be set
             // after it or they would be lost.
             w.CB1->setEditText(u("港币"));
             w.TB1(3)->setText("abc");
         },
         kFactorNotNumberText, WizardPage::Currency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the messages of the case before, since texts() is expected to hold exactly one.
        dialogs.clear();
        FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
        w.show();
        // Qt reports a focus widget only within the active window, so the focus check below needs
        // this.
        QApplication::setActiveWindow(&w);
        c.fill(w);
        click(w.ImageButton1(0));
        EXPECT_EQ(dialogs.texts(), QStringList{u(c.message)});
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.created());
        // For an empty currency the fault is not in the factor box; in the other currency cases
        // that box must be open for correction and hold the focus.
        if (c.page == WizardPage::Currency && c.message != kEmptyCurrencyText) {
            EXPECT_TRUE(w.TB1(3)->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), w.TB1(3));
        }
    }
    // The one row is the set created at the start of the test.
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 1);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

TEST_P(WindowsTest, WizardRefusesMoreThanThirtyDigitsOnTheFirstSet) {
    FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
    clickTool(w, "编码级别");
    // Eight clicks lead from 2 to 10, and the ninth shows that the box stops there.
    for (int i = 0; i < 9; ++i) click(w.UD1(0)->upButton());  // 2 -> 10, held at its limit
    EXPECT_EQ(w.TB1(4)->text(), "10");
    click(w.UD1(1)->upButton());  // 10+4+3*6 = 32
    // Leaves the code-level page, so that finding it in front again proves the refusal brought it
    // back.
    clickTool(w, "名称和口令");
    click(w.ImageButton1(0));
    EXPECT_EQ(dialogs.texts(), QStringList{u(kCodeTooLongText)});
    EXPECT_EQ(w.currentPage(), WizardPage::CodeLevels);
    EXPECT_FALSE(inst->setDatabaseExists("1"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 0);
}

// A database there for the code (made after the wizard proposed it): nothing
// is overwritten, the creation window stays open behind its reason and the
// wizard stays too.
TEST_P(WindowsTest, CreationThatFailsKeepsTheWindowsOpen) {
    // Built before the obstacle is put in place, so the wizard has already settled on code 1 when
    // the database appears.
    FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
    if (inst->server()) {
        // A database name cannot be bound as a parameter, so it is joined into the statement.
        test::pgAdmin().exec(QStringLiteral("CREATE DATABASE ") + inst->serverName("1"));
    } else {
        QDir().mkpath(QFileInfo(db::AccountSetFilePath("1")).absolutePath());
        QFile f(db::AccountSetFilePath("1"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Recognisable content that is no database: reading it back at the end proves the file was
        // neither replaced nor altered. The block closes the file before the wizard looks at it.
        f.write("not ours");
    }
    w.show();
    ProgressRun run;
    expectCreationWindow(run);
    click(w.ImageButton1(0));
    EXPECT_EQ(dialogs.texts(), QStringList{DatabaseExistsText("1")});
    if (inst->server()) {
        EXPECT_TRUE(run.ran);
        // The window waited behind its message until ProgressRun rejected it; on success it closes
        // by itself.
        EXPECT_TRUE(run.stayedOpen);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.created());
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 0);
    if (!inst->server()) {
        QFile f(db::AccountSetFilePath("1"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "not ours");
    }
}

TEST_P(WindowsTest, WizardKeysReachOnlyTheFieldsOfThePageShowing) {
    FrmZTADD w(inst->session, inst->dbs, nullptr, kToday);
    w.show();
    QApplication::setActiveWindow(&w);
    // Sends the key where a user's key press would go, to the widget with the focus, or to the
    // window when nothing has it.
    auto ctrl = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key, Qt::ControlModifier); };
    ctrl(Qt::Key_K);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(2));
    ctrl(Qt::Key_O);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(1));
    ctrl(Qt::Key_J);  // the currency page is hidden
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(1));
    clickTool(w, "记账本位币");
    ctrl(Qt::Key_J);
    // An editable combo box may keep the focus in its inner line edit, so either of the two
    // counts.
    EXPECT_TRUE(w.CB1->hasFocus() || w.CB1->lineEdit()->hasFocus());
    ctrl(Qt::Key_X);  // the factor box is disabled for 人民币
    EXPECT_NE(QApplication::focusWidget(), w.TB1(3));
    w.CB1->setEditText(u("美元"));
    // The typed 美元 has enabled the factor box, so the key can now move the focus there.
    ctrl(Qt::Key_R);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(3));
    // This key cancels the wizard: it closes as rejected and writes no set.
    ctrl(Qt::Key_Q);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 0);
}

// A set with a period: started through FrmZTBG, closed through FrmMJCL.
class PeriodWindowsTest : public WindowsTest {
protected:
    // The base part goes first because the next line already uses inst. Each test then begins
    // inside a set with the password pw and no period.
    void SetUp() override {
        WindowsTest::SetUp();
        inst->enter(createSet(*inst, u("总账"), "pw"));
    }
    // Call this before monthEnd, which needs a period to close. The day 17 has no effect, as only
    // year and month are kept. The answer is queued first because the question comes up while the
    // click is still being handled.
    void start(int year, int month) {
        FrmZTBG w(inst->session, inst->dbs, nullptr, QDate(year, month, 17));
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(1));
        ASSERT_TRUE(w.hasStarted()) << dialogs.lastText().toStdString();
    }
    // Runs month-end as its window does; true when the period moved.
    bool monthEnd(ProgressRun* run = nullptr) {
        FrmMJCL w(inst->session, inst->dbs);
        // The new period is shown before the closing message.
        int changed = 0;
        // Remembered so that the callback can tell whether a message has already been shown.
        std::size_t messagesBefore = dialogs.messages().size();
        // The order has to be checked inside the callback; once showModal returns, the message is
        // there in either case.
        w.periodChanged = [&] {
            ++changed;
            EXPECT_EQ(dialogs.messages().size(), messagesBefore);
        };
        ProgressRun local;
        // Refers to the caller's run when one is given and otherwise to the local one, so the
        // checks below work for both.
        ProgressRun& r = run ? *run : local;
        dialogs.onModal([&r](QDialog* d) { return r(d); });
        // The modal showing ends up in the handler set above, where ProgressRun lets the window's
        // timer do the work.
        platform::showModal(&w);
        EXPECT_TRUE(r.ran);
        // A blocked month-end closes its window as well, so closed() and not the window's state
        // tells whether the period moved.
        EXPECT_FALSE(r.stayedOpen);
        // The callback must come exactly once for a period that moved and not at all for a blocked
        // one.
        EXPECT_EQ(changed, w.closed() ? 1 : 0);
        return w.closed();
    }
};

TEST_P(PeriodWindowsTest, StartAsksThenWritesThePeriod) {
    FrmZTBG w(inst->session, inst->dbs, nullptr, QDate(2026, 1, 17));
    EXPECT_EQ(w.windowTitle(), u("选择账套开始的时间"));
    EXPECT_EQ(w.Label3->text(), u("2026年1月"));
    w.DTP1->setDate(QDate(2026, 12, 2));
    EXPECT_EQ(w.Label3->text(), u("2026年12月"));
    // Back to January with another day than at the start: the label and the question depend on
    // year and month alone.
    w.DTP1->setDate(QDate(2026, 1, 20));
    int started = 0;
    w.started = [&] { ++started; };

    dialogs.answer(Answer::No);
    click(w.ImageButton1(1));
    EXPECT_EQ(dialogs.texts(), QStringList{StartQuestionText(2026, 1)});
    // A No writes nothing and leaves the window usable, so the next click asks again in the same
    // window.
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase, "ZN"), 0);
    EXPECT_EQ(started, 0);

    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(1));
    // Only the last text is compared, because the two questions come before it in the list.
    EXPECT_EQ(dialogs.lastText(), u("系统已经将账套年月设置成 2026-1"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The period is split over two tables, the year 2026 in ZN and the month 1 in ZY.
    EXPECT_EQ(setValue("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(setValue("SELECT Y FROM ZY"), "1");
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, PeriodPanel), "2026-1");
}

TEST_P(PeriodWindowsTest, MonthEndMovesOnUnlessAVoucherIsUnposted) {
    start(2026, 1);
    // Drops the question and the message left by start(), so that the month-end's texts stand
    // alone.
    dialogs.clear();
    // An unposted stock-in of an earlier month blocks the closing.
    inst->dbs.AccountSetDatabase.exec("INSERT INTO RKDT(BH, ZN, ZY, XZ) VALUES(?, 2025, 12, 0)", {"R1202512001"});
    EXPECT_FALSE(monthEnd());
    EXPECT_EQ(dialogs.texts(), QStringList{MonthEndBlockedText(UnpostedKind::StockIn)});
    // The wording is spelled out besides the call above, so a changed text in MonthEndBlockedText
    // is noticed.
    EXPECT_EQ(dialogs.lastText(), u("对不起，入库单据存在未下账凭单，请下账！\r\r月结暂停！"));
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, PeriodPanel), "2026-1");
    EXPECT_EQ(setValue("SELECT Y FROM ZY"), "1");

    // The same voucher stays in the same month; changing XZ from 0 to 1 is all it takes to lift
    // the block.
    inst->dbs.AccountSetDatabase.exec("UPDATE RKDT SET XZ=1");
    dialogs.clear();
    ProgressRun run;
    EXPECT_TRUE(monthEnd(&run));
    EXPECT_EQ(dialogs.texts(), QStringList{u("月结完成！现在账套年月为 [ 2026 年 2 月 ]。")});
    EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::Information);
    // The bar advances by 10 for each check, so this value means that all of them were made.
    EXPECT_EQ(run.value, 10 * kMonthEndChecks);
    EXPECT_EQ(setValue("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(setValue("SELECT Y FROM ZY"), "2");
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, PeriodPanel), "2026-2");
}

TEST_P(PeriodWindowsTest, RenameNeedsTheSetsPassword) {
    // Without a call to setFrames the window renames, with the session's name for the set already
    // filled in.
    FrmZTMC w(inst->session, inst->dbs);
    EXPECT_TRUE(w.renaming());
    EXPECT_EQ(w.windowTitle(), u("修改账套名称"));
    EXPECT_EQ(w.TB1(0)->text(), inst->session.CurSetName);
    int renamed = 0;
    w.renamed = [&] { ++renamed; };

    w.TB1(0)->setText(u("新名称"));
    w.TB1(1)->setText("   ");
    // ImageButton1(2) confirms and ImageButton1(1) cancels, in the rename mode and in the password
    // mode alike.
    click(w.ImageButton1(2));
    w.TB1(1)->setText("PW");  // case counts
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), QStringList({u(kRenameNeedsPasswordText), u(kRenameWrongPasswordText)}));
    EXPECT_EQ(w.TB1(0)->text(), u("新名称"));  // the typed texts stay

    click(w.ImageButton1(1));  // cancel: the name as the panel shows it, no password
    EXPECT_EQ(w.TB1(0)->text(), inst->session.CurSetName);
    EXPECT_TRUE(w.TB1(1)->text().isEmpty());
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar("SELECT MC FROM ZT").toString(), u("总账"));
    // Neither the refusals nor the cancel may report a new name; the callback belongs to a rename
    // that was written.
    EXPECT_EQ(renamed, 0);

    dialogs.clear();
    w.TB1(0)->setText(u("新名称"));
    w.TB1(1)->setText("pw");
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), QStringList{u(kRenameDoneText)});
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar("SELECT MC FROM ZT").toString(), u("新名称"));
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, SetNamePanel), u("新名称"));
}

TEST_P(PeriodWindowsTest, NewPasswordNeedsTheOldOneAndAnEqualConfirmation) {
    FrmZTMC w(inst->session, inst->dbs);
    // The first list names the frames to show and the second those to hide. Showing MM instead of
    // MC switches the window to the password mode; the last argument is its title.
    w.setFrames({"MM"}, {"MC"}, u("修改账套口令"));
    EXPECT_FALSE(w.renaming());
    EXPECT_TRUE(w.MC->isHidden());
    EXPECT_EQ(w.windowTitle(), u("修改账套口令"));
    // Sets old password, new password and confirmation together, since a refused attempt leaves
    // its texts in the boxes.
    auto type = [&](const char* old, const char* fresh, const char* confirmation) {
        w.TB1(2)->setText(old);
        w.TB1(3)->setText(fresh);
        w.TB1(4)->setText(confirmation);
    };
    const QString question = PasswordChangeQuestion(inst->session);

    type("pw", "new", "new");
    dialogs.answer(Answer::No);
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(w.TB1(4)->text(), "new");

    // The question comes before the passwords are checked, so even an attempt bound to be refused
    // needs its own Yes.
    type("wrong", "new", "new");
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(2));
    type("pw", "new", "NEW");
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(2));
    // The list covers all three attempts: the question answered with No, then a question and a
    // refusal for each of the other two.
    EXPECT_EQ(dialogs.texts(), QStringList({question, question, u(kWrongOldPasswordText), question,
                                            u(kConfirmationDiffersText)}));
    // After a No and two refusals the stored password is still the first one.
    EXPECT_TRUE(VerifyPassword(inst->dbs.CommonDatabase.scalar("SELECT PASS FROM ZT").toString(), "pw"));

    click(w.ImageButton1(1));  // cancel empties the three boxes
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(w.TB1(i)->text().isEmpty()) << i;

    dialogs.clear();
    type("pw", "new", "new");
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.lastText(), PasswordChangedText(inst->session));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(VerifyPassword(inst->dbs.CommonDatabase.scalar("SELECT PASS FROM ZT").toString(), "new"));

    // The next window that loads without settings renames again.
    FrmZTMC next(inst->session, inst->dbs);
    EXPECT_TRUE(next.renaming());
}

// A password is read as typed in both modes: one holding a pasted NUL, which
// the password mode accepts, renames the set too.
TEST_P(PeriodWindowsTest, APasswordWithAPastedNulIsTheSameInBothModes) {
    // Three characters, p, NUL and w. The NUL is added as a QChar of its own, and the length kept
    // by QString lets it stand in the middle of the text.
    const QString password = QStringLiteral("p") + QChar(0) + QStringLiteral("w");
    {
        FrmZTMC w(inst->session, inst->dbs);
        w.setFrames({"MM"}, {"MC"}, u("修改账套口令"));
        w.TB1(2)->setText("pw");
        // insert() adds the text at the cursor as a paste does, while setText() replaces what the
        // box holds.
        w.TB1(3)->insert(password);
        w.TB1(4)->insert(password);
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(2));
        ASSERT_EQ(dialogs.lastText(), PasswordChangedText(inst->session));
        // The rest of the test makes sense only when the password with the NUL is the one stored,
        // hence ASSERT.
        ASSERT_TRUE(VerifyPassword(inst->dbs.CommonDatabase.scalar("SELECT PASS FROM ZT").toString(), password));
    }
    dialogs.clear();
    FrmZTMC w(inst->session, inst->dbs);
    w.TB1(0)->setText(u("新名称"));
    w.TB1(1)->setText("pw");  // the password without its NUL is another one
    click(w.ImageButton1(2));
    // insert() would add to the "pw" still in the box, so the box is emptied first.
    w.TB1(1)->clear();
    w.TB1(1)->insert(password);
    // Makes sure the box kept the NUL; otherwise a refusal would say something about the box and
    // not about the password check.
    ASSERT_EQ(w.TB1(1)->text(), password);
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), QStringList({u(kRenameWrongPasswordText), u(kRenameDoneText)}));
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar("SELECT MC FROM ZT").toString(), u("新名称"));

    // The old password mode takes it as the old password as well.
    dialogs.clear();
    FrmZTMC change(inst->session, inst->dbs);
    change.setFrames({"MM"}, {"MC"});
    change.TB1(2)->insert(password);
    change.TB1(3)->setText("pw");
    change.TB1(4)->setText("pw");
    dialogs.answer(Answer::Yes);
    click(change.ImageButton1(2));
    EXPECT_EQ(dialogs.lastText(), PasswordChangedText(inst->session));
}

TEST_P(PeriodWindowsTest, RenameAndPasswordKeysFollowTheMode) {
    FrmZTMC w(inst->session, inst->dbs);
    w.show();
    QApplication::setActiveWindow(&w);
    // The keys go to the focused line edit, which has its own use for Ctrl+A and Ctrl+C, so the
    // expectations below also show that the window's keys win over it.
    auto ctrl = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key, Qt::ControlModifier); };
    ctrl(Qt::Key_B);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(1));
    ctrl(Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(0));
    ctrl(Qt::Key_D);  // nothing in the rename mode
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(0));
    // The mode changes while the window is open: A and B now lead to TB1(2) and TB1(3), and D,
    // idle until now, to TB1(4).
    w.setFrames({"MM"}, {"MC"});
    ctrl(Qt::Key_D);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(4));
    ctrl(Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(2));
    ctrl(Qt::Key_B);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(3));
    // The text goes in first, so that an empty box afterwards can only come from the cancel.
    w.TB1(3)->setText("abc");
    ctrl(Qt::Key_C);  // the cancel button, not the line edit's copy
    EXPECT_TRUE(w.TB1(3)->text().isEmpty());
}

TEST_P(WindowsTest, DeletionNeedsThePasswordTwiceAndAYes) {
    // A second set with another password shows that set 1's password does not open set 2 and that
    // the deletion leaves set 1 alone.
    createSet(*inst, u("一号"), "one");
    const QString code = createSet(*inst, u("二号"), "two");
    ASSERT_EQ(code, "2");
    // The window is given code and name in one string, separated by a blank, and works on set 2.
    FrmZTDEL w(inst->session, inst->dbs, u("2 二号"));
    EXPECT_EQ(w.windowTitle(), u("删除账套-----注：新建的账套不得进行删除。"));
    EXPECT_TRUE(w.Text1(0)->isReadOnly());
    EXPECT_EQ(w.Text1(1)->echoMode(), QLineEdit::Password);

    auto attempt = [&](const char* password, const char* confirmation) {
        w.Text1(1)->setText(password);
        w.Text1(2)->setText(confirmation);
        click(w.ImageButton1(1));
    };
    // No answer is queued for the first two attempts: unlike the password change, the deletion
    // checks the passwords before it asks.
    attempt("two", "TWO");
    attempt("one", "one");
    dialogs.answer(Answer::No);
    attempt("two", "two");
    EXPECT_EQ(dialogs.texts(), QStringList({u(kDeleteConfirmationDiffersText), u(kDeleteWrongPasswordText),
                                            u(kDeleteQuestionText)}));
    EXPECT_TRUE(inst->setDatabaseExists("2"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 2);
    // A No keeps the typed passwords, so the click after the Yes below needs no new typing.
    EXPECT_EQ(w.Text1(1)->text(), "two");

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    // On the server a session left from the set's creation would make the deletion refuse, so the
    // test waits for it to go.
    ASSERT_TRUE(test::untilSetIsLeft(*inst, "2"));
    click(w.ImageButton1(1));
    EXPECT_EQ(dialogs.texts(), QStringList{u(kDeleteQuestionText)});  // no message after a deletion
    EXPECT_TRUE(w.deleted());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(inst->setDatabaseExists("2"));
    EXPECT_TRUE(inst->setDatabaseExists("1"));
    // The one row left must be set 1, so the deletion removed the row of its own set.
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar("SELECT BH FROM ZT").toInt(), 1);
}

TEST_P(WindowsTest, TheSetLoggedInCannotBeDeleted) {
    inst->enter(createSet(*inst, u("一号"), "one"));
    FrmZTDEL w(inst->session, inst->dbs, QStringLiteral("1 ") + u("一号"));
    w.show();
    QApplication::setActiveWindow(&w);
    w.Text1(1)->setText("one");
    w.Text1(2)->setText("one");
    QTest::keyClick(w.Text1(2), Qt::Key_D, Qt::ControlModifier);  // D is not the deletion key
    // Not even the question may appear, as that would mean the key had started a deletion.
    EXPECT_TRUE(dialogs.messages().empty());
    // This key does what the button does. Both passwords are right and the set is still refused,
    // without a question, because it is the one logged in.
    QTest::keyClick(w.Text1(2), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u(kDeleteSetInUseText)});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(inst->setDatabaseExists("1"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });
// GoogleTest keeps parameterised tests by suite, so the derived fixture needs its own line here;
// it inherits the helpers of WindowsTest but does not run its tests again.
INSTANTIATE_TEST_SUITE_P(Engines, PeriodWindowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
