#pragma once
// What the login window tells the window that holds the program once a login
// has succeeded; the main window answers it, the login window knows nothing
// else of it.

#include "base/session.h"

namespace vurn::start {

class LoginReceiver {
public:
    // Enables the window and shows the operator's menus and the session.
    virtual void loggedIn(const Rights& rights, bool started) = 0;

protected:
    ~LoginReceiver() = default;
};

}  // namespace vurn::start
