#pragma once
// The running main program: its session, its two databases and its main
// window, handed to every window that the start-up, the login and the menus
// open.

#include "db/databases.h"
#include "db/session.h"

#include <functional>

namespace vurn::start {

class MDIFrmMAIN;

struct Program {
    Session session;
    db::Databases dbs;
    MDIFrmMAIN* mainWindow = nullptr;
    // Ends the program with an exit code; tests replace it to see the end.
    std::function<void(int)> endProgram;
};

}  // namespace vurn::start
