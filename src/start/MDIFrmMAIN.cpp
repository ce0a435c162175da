// Placeholder until the main window is built; keeps the start-up windows linkable.
#include "start/MDIFrmMAIN.h"

#include "platform/status_bar.h"

namespace vurn::start {

MDIFrmMAIN::MDIFrmMAIN(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    program_.mainWindow = this;
    SBar1 = new platform::StatusBar(this);
    setStatusBar(SBar1);
}
MDIFrmMAIN::~MDIFrmMAIN() {
    if (program_.mainWindow == this) program_.mainWindow = nullptr;
}
void MDIFrmMAIN::refreshStatusBar() {}
void MDIFrmMAIN::applyMenuStates(const MenuStates&) {}
MenuStates MDIFrmMAIN::menuStates() const { return MenuStates::allEnabled(); }
QAction* MDIFrmMAIN::menuItem(const QString&) const { return nullptr; }
QMenu* MDIFrmMAIN::topMenu(const QString&) const { return nullptr; }
void MDIFrmMAIN::runCommand(const QString&) {}
FrmAADH* MDIFrmMAIN::navigator() const { return nullptr; }
void MDIFrmMAIN::openNavigator() {}
void MDIFrmMAIN::closeNavigator() {}
void MDIFrmMAIN::logout() {}

}  // namespace vurn::start
