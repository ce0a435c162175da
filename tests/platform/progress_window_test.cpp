// The progress window: the work runs once, in the first timer tick, and the
// window closes at its end unless told to stay open on failure.
#include "platform/progress_window.h"
#include "support/scripted_dialogs.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace vurn;
using platform::ProgressWindow;

namespace {

// Drives the modal showing as the real event loop would: show, then let the
// timer run until the window is done (bounded, so a fault cannot hang).
int showAndWait(QDialog* d) {
    QSignalSpy finished(d, &QDialog::finished);
    d->show();
    if (!finished.wait(5000)) return -1;
    return d->result();
}

TEST(ProgressWindow, TheWorkRunsInTheFirstTickThenTheWindowCloses) {
    test::ScriptedDialogs dialogs;
    ProgressWindow w(nullptr, 10);
    int runs = 0;
    bool ranBeforeShown = true;
    dialogs.onModal([&](QDialog* d) {
        d->show();
        ranBeforeShown = runs > 0;
        QSignalSpy finished(d, &QDialog::finished);
        finished.wait(5000);
        return d->result();
    });
    const int result = w.run([&](ProgressWindow& p) {
        ++runs;
        EXPECT_TRUE(p.isVisible());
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
        QSignalSpy worked(&w, &ProgressWindow::workFinished);
        QSignalSpy finished(d, &QDialog::finished);
        d->show();
        worked.wait(5000);
        QTest::qWait(100);  // ten more intervals: the timer must not run the work again
        openAfterFailure = d->isVisible() && finished.isEmpty();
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
    EXPECT_GE(w.maximum(), 90);
}

}  // namespace
