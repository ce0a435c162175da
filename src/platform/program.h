#pragma once
// The running main program: its session, its two databases and its main
// window, handed to every window that the start-up, the login and the
// commands open.

#include "base/session.h"
#include "db/databases.h"

#include <QMainWindow>

#include <functional>

namespace vurn {

// What the windows may ask of the main window.
class MainFrame : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
    // Shows the session's values in the status bar.
    virtual void refreshStatusBar() = 0;
    // After the set was started or closed a month: the menus and the period
    // panel as after a login to a started set.
    virtual void showStartedSet() = 0;
};

struct Program {
    Session session;
    db::Databases dbs;
    MainFrame* mainWindow = nullptr;
    // Ends the program with an exit code; tests replace it to see the end.
    std::function<void(int)> endProgram;
};

}  // namespace vurn
