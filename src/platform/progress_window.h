#pragma once
// A progress window: a small fixed window with a progress bar whose whole
// work runs in the first tick of its timer. It closes itself at the end of
// the work; a window told to stay open on failure stops its timer and stays,
// without a message, until it is closed.
//
//     ProgressWindow w(this, 1500);
//     w.run([&](ProgressWindow& p) { ...; p.advance(10); ...; return ok; });
//
// run() shows the window modally through the dialog seam, so a test drives
// it like any other modal window (and may shorten the interval).

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace vurn::platform {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // true: the work succeeded.
    using Work = std::function<bool(ProgressWindow&)>;

    explicit ProgressWindow(QWidget* parent = nullptr, int intervalMs = 500);

    // The text on the window's face ("数据处理，请稍候 …" by default).
    void setText(const QString& text);
    void setInterval(int ms);
    int interval() const;
    // On failure: stop and stay open until closed (otherwise close).
    void setStayOpenOnFailure(bool stay) { stayOpenOnFailure_ = stay; }

    // Sets the work and shows the window modally; the result is Accepted
    // after a successful run, Rejected otherwise.
    int run(Work work);
    // Sets the work without showing (for a caller that shows the window
    // itself); the timer starts when the window is shown.
    void setWork(Work work) { work_ = std::move(work); }

    // The bar. Advancing past the maximum raises the maximum, so the bar
    // never stops short of the steps taken. Each change repaints at once.
    void setMaximum(int maximum);
    int maximum() const;
    void setValue(int value);
    int value() const { return value_; }
    void advance(int by = 1);

    bool hasRun() const { return started_; }
    bool succeeded() const { return succeeded_; }
    bool isFinishedWork() const { return finishedWork_; }

    // Escape and the close box: refused while the work has not ended.
    void reject() override;

signals:
    // The work has ended (before the window closes).
    void workFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void repaintNow();

    QLabel* text_;
    QProgressBar* bar_;
    QTimer* timer_;
    Work work_;
    int value_ = 0;
    bool stayOpenOnFailure_ = false;
    bool started_ = false;
    bool finishedWork_ = false;
    bool succeeded_ = false;
};

// The timed progress window of the queries and charts: the computation runs
// once, a single shot 1,500 ms after the window shows (tests shorten the
// delay for every window made after setDelay). A computation reports failure
// by throwing (db::DbError or any std::exception): the window closes and the
// reason is shown over the window's parent, and the caller shows no result.
//
//     TimedProgressWindow w(this);
//     if (!w.compute([&](ProgressWindow& p) { rows = StockAtPeriod(...); }))
//         return;  // closed, reason shown
//     showResults(rows);
class TimedProgressWindow : public ProgressWindow {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 1500;
    using Computation = std::function<void(ProgressWindow&)>;

    explicit TimedProgressWindow(QWidget* parent = nullptr);

    // Shows the window modally and runs the computation after the delay.
    // True when it ran to its end; false when it failed (its reason shown)
    // or never ran.
    bool compute(Computation computation);
    // The reason of the last failure, empty after a success.
    const QString& failure() const { return failure_; }

    // The delay of the windows made from now on; 0 or less restores 1,500 ms.
    static void setDelay(int ms);
    static int delay();

private:
    QString failure_;
};

}  // namespace vurn::platform
