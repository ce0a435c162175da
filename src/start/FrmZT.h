#pragma once
// The login window.

#include "platform/working_window.h"
#include "start/program.h"

namespace vurn::start {

class FrmZT : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here: every showing is a fresh window.
    explicit FrmZT(Program& program, QWidget* parent = nullptr);

private:
    Program& program_;
};

// Shows a freshly loaded login window, not modal, over the disabled main
// window (start-up, first run in embedded mode, logout).
FrmZT* ShowLoginWindow(Program& program);

}  // namespace vurn::start
