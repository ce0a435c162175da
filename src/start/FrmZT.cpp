// Placeholder until the login window is built; keeps the main window linkable.
#include "start/FrmZT.h"

namespace vurn::start {

FrmZT::FrmZT(Program& program, QWidget* parent) : platform::WorkingWindow(parent), program_(program) {}

FrmZT* ShowLoginWindow(Program& program) {
    auto* w = new FrmZT(program);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

}  // namespace vurn::start
