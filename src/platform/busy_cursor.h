#pragma once
// The hourglass over every window of the program while a long step runs
// (creating an account set); released before any message of the step shows.
//
//     { platform::BusyCursor busy; result = CreateAccountSet(...); }
//     if (failed) platform::information(...);

#include <QCursor>
#include <QGuiApplication>

namespace vurn::platform {

class BusyCursor {
public:
    BusyCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

}  // namespace vurn::platform
