/*
 * Turns an exception that leaves an event handler into a message. notify() passes Qt's own
 * delivery to deliverGuarded(), which has exceptionText() choose the wording by type, shows it and
 * reports the event as not handled.
 */
#include "platform/guarded_application.h"

#include "base/failure_text.h"
#include "base/money.h"
#include "db/connection.h"
#include "platform/dialogs.h"

#include <exception>

namespace vurn::platform {

namespace {

void showEscaped(const QString& text) { critical(QApplication::activeWindow(), text); }

QString unexpectedText(const char* what) {
    return failureText(QStringLiteral("对不起，程序执行时发生错误，本次操作已经取消！"), QString::fromLocal8Bit(what));
}

}  // namespace

// Rethrows the exception so that the catch clauses can sort it by type; the first match wins, so
// the specific types stand before std::exception. The pointer must hold an exception.
QString exceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MoneyOverflow&) {
        return moneyOutOfRangeText();
    } catch (const db::DbError& e) {
        return e.userText();
    } catch (const std::exception& e) {
        return unexpectedText(e.what());
    } catch (...) {
        return unexpectedText("");
    }
}

bool deliverGuarded(const std::function<bool()>& deliver) {
    // A message shown while one is already being shown (an exception from an
    // event of the message box itself) would nest without end.
    static bool showing = false;
    QString text;
    try {
        return deliver();
    } catch (...) {
        text = exceptionText(std::current_exception());
    }
    if (!showing) {
        showing = true;
        // A failure of the message itself is dropped here, so that the flag is reset below; left
        // set, it would silence all later messages.
        try {
            showEscaped(text);
        } catch (...) {
        }
        showing = false;
    }
    return false;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vurn::platform
