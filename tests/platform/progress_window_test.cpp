// The progress window: the work runs once, in the first timer tick, and the
// window closes at its end unless told to stay open on failure.
#include "base/money.h"
#include "db/connection.h"
#include "platform/progress_window.h"
#include "support/scripted_dialogs.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace vurn;
using platform::ProgressWindow;

namespace {

// Drives the modal showing as the real event loop would: show, then let the
// timer run until the window is done (bounded, so a fault cannot hang).
int showAndWait(QDialog* d) {
    // The spy must exist before show(), and the wait itself runs the event loop in which the timer
    // fires. A window that never finishes costs five seconds here.
    QSignalSpy finished(d, &QDialog::finished);
    d->show();
    // -1 is neither Rejected (0) nor Accepted (1), so a timeout cannot pass for a real result in
    // the callers' comparisons.
    if (!finished.wait(5000)) return -1;
    return d->result();
}

TEST(ProgressWindow, TheWorkRunsInTheFirstTickThenTheWindowCloses) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    int runs = 0;
    // Starts as true, so the expectation below also fails if the modal handler is never called.
    bool ranBeforeShown = true;
    dialogs.onModal([&](QDialog* d) {
        d->show();
        // Read straight after show(), before the spy's wait runs the event loop. Work started
        // inside show() itself would already have raised runs to 1.
        ranBeforeShown = runs > 0;
        QSignalSpy finished(d, &QDialog::finished);
        finished.wait(5000);
        return d->result();
    });
    const int result = w.run([&](ProgressWindow& p) {
        ++runs;
        EXPECT_TRUE(p.isVisible());
        // Without an argument advance() moves the bar by one, so 41 calls end at the value 41
        // checked below.
        for (int i = 0; i < 41; ++i) p.advance();
        return true;
    });
    EXPECT_FALSE(ranBeforeShown);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.value(), 41);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Returning false from the work gives Rejected. hasRun() and succeeded() together tell a failed
// run from one that never started, since both would leave succeeded() false.
TEST(ProgressWindow, AFailureClosesTheWindowByDefault) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    dialogs.onModal(showAndWait);
    EXPECT_EQ(w.run([](ProgressWindow&) { return false; }), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.hasRun());
    EXPECT_FALSE(w.succeeded());
}

TEST(ProgressWindow, TheCreationWindowStopsAndStaysOpenOnFailureWithoutAMessage) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    w.setStayOpenOnFailure(true);
    int runs = 0;
    bool openAfterFailure = false;
    dialogs.onModal([&](QDialog* d) {
        // Watches w rather than d, because workFinished belongs to ProgressWindow and the handler
        // only gets a QDialog. Both spies are set up before show(), so finished.isEmpty() below
        // covers the whole time the window was open.
        QSignalSpy worked(&w, &ProgressWindow::workFinished);
        QSignalSpy finished(d, &QDialog::finished);
        d->show();
        worked.wait(5000);
        QTest::qWait(100);  // ten more intervals: the timer must not run the work again
        openAfterFailure = d->isVisible() && finished.isEmpty();
        // Unlike a reject() during the work, this one closes the window. It also ends the modal
        // showing, so that run() can return Rejected.
        d->reject();  // now the window can be closed
        return d->result();
    });
    const int result = w.run([&](ProgressWindow& p) {
        ++runs;
        p.advance();
        return false;
    });
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages().empty());
}

// Each sleep of 10 ms spans two timer intervals of 5 ms, so a timer still running would have a
// tick due at every advance(). A tick that started the work again would raise runs above 1.
TEST(ProgressWindow, TicksDuringALongRunDoNotStartASecondRun) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 5);
    int runs = 0;
    dialogs.onModal(showAndWait);
    w.run([&](ProgressWindow& p) {
        ++runs;
        for (int i = 0; i < 6; ++i) {
            QThread::msleep(10);
            p.advance();  // lets pending events, the timer's included, run
        }
        return true;
    });
    EXPECT_EQ(runs, 1);
}

TEST(ProgressWindow, EscapeCannotInterruptTheRun) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    bool stillOpen = false;
    dialogs.onModal(showAndWait);
    const int result = w.run([&](ProgressWindow& p) {
        // QDialog turns the Escape key into reject(), so calling it directly stands for the key
        // press. Visibility is read at once, while the work is still on the stack, and the later
        // Accepted shows that the ignored call left no trace in the result.
        p.reject();
        stillOpen = p.isVisible();
        return true;
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ProgressWindow, AdvancingPastTheMaximumRaisesIt) {
    // Month-end: a bar of maximum 10 advanced by 10 after each of nine checks.
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    w.setMaximum(10);
    dialogs.onModal(showAndWait);
    w.run([](ProgressWindow& p) {
        for (int i = 0; i < 9; ++i) p.advance(10);
        return true;
    });
    EXPECT_EQ(w.value(), 90);
    // Nine steps of 10 reach 90 against a maximum of 10. The value must be kept in full, while the
    // maximum may be raised further than the value needs.
    EXPECT_GE(w.maximum(), 90);
}

}  // namespace

namespace {

using platform::TimedProgressWindow;

// Sets the delay of the timed windows for one test.
class TimedDelay {
public:
    // The delay is static and shared by the timed windows, so the tests create this object before
    // the window whose interval it should set.
    explicit TimedDelay(int ms) { TimedProgressWindow::setDelay(ms); }
    // Zero brings back the standard 1500 ms instead of meaning no delay. Being in a destructor, it
    // also runs when an ASSERT leaves the test early, so later tests do not inherit the short
    // delay.
    ~TimedDelay() { TimedProgressWindow::setDelay(0); }
};

TEST(TimedProgressWindow, WaitsOneAndAHalfSecondsUnlessATestShortensIt) {
    EXPECT_EQ(TimedProgressWindow::delay(), 1500);
    EXPECT_EQ(TimedProgressWindow().interval(), 1500);
    {
        TimedDelay shortened(40);
        EXPECT_EQ(TimedProgressWindow().interval(), 40);
    }
    EXPECT_EQ(TimedProgressWindow().interval(), 1500);
}

TEST(TimedProgressWindow, RunsTheComputationOnceAfterTheDelayThenCloses) {
    TimedDelay shortened(150);
    test::ScriptedDialogs dialogs;
    QElapsedTimer shown;
    // Stays at -1 if the computation never runs, which then fails the lower bound of 140 below.
    qint64 startedAfter = -1;
    int runs = 0;
    dialogs.onModal([&](QDialog* d) {
        // Started just before the window is shown, so the time measured covers the whole delay.
        shown.start();
        return showAndWait(d);
    });
    TimedProgressWindow w;
    // The computation returns nothing: reaching its end without an exception counts as success and
    // closes the window as Accepted.
    const bool ok = w.compute([&](platform::ProgressWindow& p) {
        startedAfter = shown.elapsed();
        ++runs;
        EXPECT_TRUE(p.isVisible());
        p.advance(3);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(startedAfter, 140);  // not before the delay (timers may fire a little early)
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.failure().isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(TimedProgressWindow, AFailedComputationClosesTheWindowAndShowsItsReason) {
    TimedDelay shortened(10);
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString shown;
    };
    // Each case pairs an exception with the text the user should see. The database's own wording,
    // such as the missing relation, is replaced by a general text chosen by the kind of error.
    const std::vector<Case> cases = {
        {"database failure", [] { throw db::DbError(QStringLiteral("relation \"kc\" does not exist")); },
         db::unforeseenFailureText()},
        {"lost connection",
         [] { throw db::DbError(QStringLiteral("server closed"), QString(), db::DbError::Kind::ConnectionLost); },
         db::connectionLostText()},
        {"figure out of range", [] { throw MoneyOverflow(); }, moneyOutOfRangeText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so the count of one message below belongs to this failure
        // alone.
        test::ScriptedDialogs dialogs;
        dialogs.onModal(showAndWait);
        QWidget opener;
        TimedProgressWindow w(&opener);
        bool reachedTheEnd = false;
        const bool ok = w.compute([&](platform::ProgressWindow& p) {
            p.advance();
            c.fail();
            reachedTheEnd = true;
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(reachedTheEnd);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(w.failure(), c.shown);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, c.shown);
    }
}

TEST(TimedProgressWindow, ShowsTheFailureOnlyAfterTheWindowHasClosed) {
    TimedDelay shortened(10);
    test::ScriptedDialogs dialogs;
    dialogs.onModal(showAndWait);
    TimedProgressWindow w;
    // When the window finishes, no message may have been shown yet.
    bool messageBeforeClosing = true;
    // Samples the message list at the moment the window finishes. The flag starts as true, so a
    // finished signal that never arrives fails the test too.
    QObject::connect(&w, &QDialog::finished, [&] { messageBeforeClosing = !dialogs.messages().empty(); });
    EXPECT_FALSE(w.compute([](platform::ProgressWindow&) { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(messageBeforeClosing);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // An exception of no special kind keeps its own words in the message. Only containment is
    // checked, so other text may surround them.
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("disk full")));
}

}  // namespace
