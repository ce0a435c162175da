/*
 * Answers the program's dialog requests from first-in, first-out queues that the test fills
 * beforehand, and records what was asked. Each request takes the front entry of its own queue, so
 * answers must be queued in the order the program will ask. An empty queue fails the test for a
 * question; the other requests then act as if the user had cancelled.
 */
#include "support/scripted_dialogs.h"

#include "db/connection.h"

#include <gtest/gtest.h>

namespace vurn::test {

ScriptedDialogs::ScriptedDialogs() {
    platform::setDialogs(this);
    // A window that asks while it holds a write transaction fails its test
    // (the program refuses the dialog outright).
    platform::refuseDialogsWhile([] {
        if (db::writeTransactionOpen()) ADD_FAILURE() << "a dialog was asked for while a write transaction is open";
        return false;
    });
}
// Puts back nullptr, not an earlier instance, so two of these must not overlap in time.
ScriptedDialogs::~ScriptedDialogs() {
    platform::refuseDialogsWhile({});
    platform::setDialogs(nullptr);
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& m : messages_) out << m.text;
    return out;
}

// Forgets messages and window names only; queued answers and handlers stay, as do the proposed
// files.
void ScriptedDialogs::clear() {
    messages_.clear();
    modalShown_.clear();
}

platform::Answer ScriptedDialogs::message(QWidget*, const QString& text, platform::Icon icon, platform::Buttons buttons,
                                          const QString& title) {
    messages_.push_back({text, icon, buttons, title});
    // A plain notice uses up no queued answer.
    if (buttons == platform::Buttons::Ok) return platform::Answer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // ADD_FAILURE() does not return, so the program still gets a declining answer the box
        // offers.
        return buttons == platform::Buttons::YesNo ? platform::Answer::No : platform::Answer::Cancel;
    }
    platform::Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

int ScriptedDialogs::showModal(QDialog* dialog) {
    modalShown_ << QString::fromLatin1(dialog->metaObject()->className());
    if (modalHandlers_.empty()) return QDialog::Rejected;
    // Taken off the queue before it runs, so a window opened from inside the handler gets the next
    // one.
    auto h = std::move(modalHandlers_.front());
    modalHandlers_.pop_front();
    return h(dialog);
}

QColor ScriptedDialogs::chooseColor(QWidget*, const QColor&) {
    if (colors_.empty()) return QColor();
    QColor c = colors_.front();
    colors_.pop_front();
    return c;
}

QString ScriptedDialogs::chooseExistingFolder(QWidget*, const QString&, const QString&) {
    if (folders_.empty()) return QString();
    QString f = folders_.front();
    folders_.pop_front();
    return f;
}

QString ScriptedDialogs::chooseSaveFile(QWidget*, const QString&, const QString& start, const QString&) {
    // Recorded even when no file is queued and the dialog counts as cancelled.
    proposedFiles_ << start;
    if (files_.empty()) return QString();
    QString f = files_.front();
    files_.pop_front();
    return f;
}

}  // namespace vurn::test
