/*
 * Keeps two process-wide tables, one of mode texts and one of window setups waiting for their
 * window. Reading a mode text leaves it stored, whereas applying a setup uses it up.
 */
#include "start/command_modes.h"

#include <QHash>
#include <QWidget>

namespace vurn::start {
namespace {

QHash<QString, QString>& modeValues() {
    static QHash<QString, QString> values;
    return values;
}

QHash<QString, WindowSetup>& pendingSetups() {
    static QHash<QString, WindowSetup> setups;
    return setups;
}

}  // namespace

void StoreModeValue(const QString& name, const QString& text) { modeValues().insert(name, text); }

QString ModeValue(const QString& name) { return modeValues().value(name); }

void ApplyWindowSetup(QWidget* window, const WindowSetup& setup) {
    if (!window) return;
    if (!setup.caption.isEmpty()) window->setWindowTitle(setup.caption);
    // A name in both lists ends up visible, because showing comes second; a name without a
    // matching child is skipped.
    for (const QString& name : setup.framesHidden)
        if (auto* frame = window->findChild<QWidget*>(name)) frame->setVisible(false);
    for (const QString& name : setup.framesShown)
        if (auto* frame = window->findChild<QWidget*>(name)) frame->setVisible(true);
}

void SetPendingWindowSetup(const QString& windowClass, const WindowSetup& setup) {
    if (setup.isEmpty()) pendingSetups().remove(windowClass);
    else pendingSetups().insert(windowClass, setup);
}

WindowSetup PendingWindowSetup(const QString& windowClass) { return pendingSetups().value(windowClass); }

void ApplyPendingWindowSetup(const QString& windowClass, QWidget* window) {
    // The entry is removed even when the window is null, so it cannot reach a later one.
    const WindowSetup setup = pendingSetups().take(windowClass);
    ApplyWindowSetup(window, setup);
}

QString WindowClassOf(const QWidget* window) {
    if (!window) return QString();
    const QString name = QString::fromLatin1(window->metaObject()->className());
    // In "vurn::start::FrmZTMC" the last "::" is at 11, so the name starts at 13.
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

}  // namespace vurn::start
