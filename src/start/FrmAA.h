#pragma once
// The splash window, the first window of the program. Its load brings up the
// main window (disabled) with the navigator and refuses a second running
// copy; two seconds later its timer decides what comes next: the first-run
// window, the login window, another try, or the end of the program.

#include "platform/program.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace vurn::start {

class SingleInstanceLock;

class FrmAA : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickInterval = 2000;  // ms

    // The load. `lock` is the program's single-instance lock; the caller keeps
    // it for the whole run, since the splash goes away after its first good
    // tick. When another copy already runs, the load shows the message, ends
    // the program and shows nothing else. Otherwise the main window is
    // shown disabled with the navigator, the splash over it, and Timer1 runs.
    // The window deletes itself when it unloads.
    FrmAA(Program& program, SingleInstanceLock& lock, QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;
    QLabel* Picture1 = nullptr;  // the icon picture
    QLabel* Label1 = nullptr;    // the caption label

    // False when the load ended the program (another copy runs).
    bool loaded() const { return loaded_; }

    // One tick of Timer1; tests call it instead of waiting. A tick never
    // begins while another is still running (showing its message).
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void unload();

    Program& program_;
    bool loaded_ = false;
    bool ticking_ = false;
};

}  // namespace vurn::start
