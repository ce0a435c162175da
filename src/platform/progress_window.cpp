#include "platform/progress_window.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/guarded_application.h"
#include "platform/geometry.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vurn::platform {

ProgressWindow::ProgressWindow(QWidget* parent, int intervalMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint),
      text_(new QLabel(QStringLiteral("数据处理，请稍候 …"), this)),
      bar_(new QProgressBar(this)),
      timer_(new QTimer(this)) {
    setWindowTitle(QString());
    setModal(true);
    setCursor(Qt::WaitCursor);
    setFixedSize(twipsSize(4275, 1305));
    text_->setAlignment(Qt::AlignCenter);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(bar_);
    timer_->setInterval(intervalMs);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &ProgressWindow::tick);
}

void ProgressWindow::setText(const QString& text) { text_->setText(text); }

void ProgressWindow::setInterval(int ms) { timer_->setInterval(ms); }

int ProgressWindow::interval() const { return timer_->interval(); }

int ProgressWindow::run(Work work) {
    work_ = std::move(work);
    return showModal(this);
}

void ProgressWindow::setMaximum(int maximum) {
    bar_->setMaximum(maximum);
    repaintNow();
}

int ProgressWindow::maximum() const { return bar_->maximum(); }

void ProgressWindow::setValue(int value) {
    value_ = value;
    if (value_ > bar_->maximum()) bar_->setMaximum(value_);
    bar_->setValue(qMax(value_, bar_->minimum()));
    repaintNow();
}

void ProgressWindow::advance(int by) { setValue(value_ + by); }

void ProgressWindow::repaintNow() {
    if (!isVisible()) return;
    bar_->repaint();
    // Let the window repaint between steps; the user cannot act meanwhile
    // because the window is modal and has no controls.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!started_) timer_->start();
}

void ProgressWindow::tick() {
    // One run per showing: a later tick, during the work or after a failure,
    // does nothing.
    timer_->stop();
    if (started_) return;
    started_ = true;
    const bool ok = work_ ? work_(*this) : true;
    finishedWork_ = true;
    succeeded_ = ok;
    emit workFinished(ok);
    if (ok) {
        done(QDialog::Accepted);
    } else if (!stayOpenOnFailure_) {
        done(QDialog::Rejected);
    } else {
        // Stays open, stopped; from now on it can be closed.
        setCursor(Qt::ArrowCursor);
    }
}

void ProgressWindow::reject() {
    // Escape or the close box cannot stop a run; only a failed, stopped
    // window may be closed by the user.
    if (finishedWork_) QDialog::reject();
}

namespace {

int& timedDelay() {
    static int ms = TimedProgressWindow::kDefaultDelayMs;
    return ms;
}

}  // namespace

TimedProgressWindow::TimedProgressWindow(QWidget* parent) : ProgressWindow(parent, timedDelay()) {
    setFixedSize(twipsSize(4185, 1200));
}

void TimedProgressWindow::setDelay(int ms) { timedDelay() = ms > 0 ? ms : kDefaultDelayMs; }

int TimedProgressWindow::delay() { return timedDelay(); }

bool TimedProgressWindow::compute(Computation computation) {
    failure_.clear();
    run([this, computation = std::move(computation)](ProgressWindow& p) {
        try {
            if (computation) computation(p);
            return true;
        } catch (...) {
            failure_ = exceptionText(std::current_exception());
        }
        return false;
    });
    if (hasRun() && !succeeded()) {
        // The window has closed: the reason stands over the window that opened it.
        showError(parentWidget(), failure_);
        return false;
    }
    return succeeded();
}

}  // namespace vurn::platform
