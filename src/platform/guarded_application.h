#pragma once
// The application object of the programs. Qt ends a program without a word
// when an exception leaves an event handler; here every event is delivered
// under a guard that shows the exception as a message, and the program goes
// on with the next event.

#include <QApplication>

#include <QString>

#include <exception>
#include <functional>

namespace vurn::platform {

// Runs deliver; an exception it throws is shown through the dialog seam
// (a figure beyond the money range as "数量或金额超出范围", a database
// failure as its user text, anything else with its own text) and the
// result is false.
bool deliverGuarded(const std::function<bool()>& deliver);

// The text shown for a caught exception, by the rules above.
QString exceptionText(const std::exception_ptr& error);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vurn::platform
