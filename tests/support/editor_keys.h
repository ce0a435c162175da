#pragma once
// A line editor driven as a user drives it: a standard key (paste, undo,
// redo, select all) as the keyboard sends it, and the entries of the
// editor's own context menu.
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vurn::test {

// The platform's first key for k, sent with the control character a
// keyboard gives Ctrl and a letter, so no filter takes it for the letter.
inline void standardKey(QWidget* w, QKeySequence::StandardKey k) {
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(k);
    ASSERT_FALSE(bindings.isEmpty());
    const QKeyCombination c = bindings.first()[0];
    QString text;
    if (c.keyboardModifiers() & Qt::ControlModifier && c.key() >= Qt::Key_A && c.key() <= Qt::Key_Z)
        text = QString(QChar(c.key() - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, w, c.key(), text, c.keyboardModifiers());
}

// Clicks the entry of the editor's context menu named with k's key,
// whatever the language; a disabled entry does nothing, as for a user.
inline void byMenu(QLineEdit* e, QKeySequence::StandardKey k, bool mustBeEnabled = false) {
    std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    const QString key = QStringLiteral("\t") + QKeySequence(k).toString(QKeySequence::NativeText);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith(key)) entry = a;
    ASSERT_NE(entry, nullptr);
    if (mustBeEnabled) {
        ASSERT_TRUE(entry->isEnabled());
    }
    entry->trigger();
}

}  // namespace vurn::test
