/*
 * Keeps the process-wide mode values and window registry, and opens windows by class name.
 * CommandRegistry::open runs the opener found, which can show its window through
 * Opening::showModal, where the setup is applied before the dialog runs.
 */
#include "platform/commands.h"

#include "platform/dialogs.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

namespace vurn {
namespace {

QHash<QString, QString>& modeValues() {
    static QHash<QString, QString> values;
    return values;
}

}  // namespace

void StoreModeValue(const QString& name, const QString& text) { modeValues().insert(name, text); }

QString ModeValue(const QString& name) { return modeValues().value(name); }

void ApplyWindowSetup(QWidget* window, const WindowSetup& setup) {
    if (!window) return;
    if (!setup.caption.isEmpty()) window->setWindowTitle(setup.caption);
    // Hiding runs first, so a name in both lists ends up shown; a name with no matching child is
    // skipped.
    for (const QString& name : setup.framesHidden)
        if (auto* frame = window->findChild<QWidget*>(name)) frame->setVisible(false);
    for (const QString& name : setup.framesShown)
        if (auto* frame = window->findChild<QWidget*>(name)) frame->setVisible(true);
}

int Opening::showModal(QDialog* window) const {
    ApplyWindowSetup(window, setup);
    return platform::showModal(window);
}

DuplicateCommand::DuplicateCommand(const QString& windowClass)
    : std::logic_error("command registered twice: " + windowClass.toStdString()) {}

void CommandRegistry::add(const QString& windowClass, WindowOpener opener) {
    // emplace leaves an existing entry untouched, so the first opener stays registered when this
    // throws.
    if (!openers_.emplace(windowClass, std::move(opener)).second) throw DuplicateCommand(windowClass);
}

bool CommandRegistry::has(const QString& windowClass) const { return openers_.count(windowClass) > 0; }

bool CommandRegistry::open(const QString& windowClass, Program& program, const Opening& opening) const {
    auto it = openers_.find(windowClass);
    // An empty opener also counts as not opened, since calling it would throw; has() still reports
    // its name as registered.
    if (it == openers_.end() || !it->second) return false;
    it->second(program, opening);
    return true;
}

CommandRegistry& Commands() {
    static CommandRegistry r;
    return r;
}

}  // namespace vurn
