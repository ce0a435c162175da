/*
 * Turns Ctrl with a letter or digit into a button press, an action or a focus change in one
 * window. An application-wide event filter reduces the key event to a character, and wouldAct
 * decides from bindings_, or from the button captions when there is no entry, whether it can do
 * anything now. ShortcutOverride comes first and is merely claimed; the KeyPress after it goes to
 * press, which runs the target. Both steps ask wouldAct, so a key with nothing to do stays with
 * the focused control.
 */
#include "platform/ctrl_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace vurn::platform {
namespace {

// The letter of a Ctrl+letter key event, or a null character.
QChar ctrlLetter(const QKeyEvent* e) {
    // The keypad modifier is left out of the mask, so Ctrl with a digit on the number pad counts
    // too.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier) return QChar();
    const int key = e->key();
    // Taken from the key code, as the event's text may be a control character while Ctrl is down:
    // Key_P lies 15 past Key_A and gives 'P'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QChar(u'0' + (key - Qt::Key_0));
    return QChar();
}

QChar normalised(QChar letter) { return letter.toUpper(); }

}  // namespace

CtrlKeys::CtrlKeys(QWidget* window) : QObject(window), window_(window) {
    // One filter on the application sees a key before the focused control
    // does; it acts only for the controls of this window.
    qApp->installEventFilter(this);
}

CtrlKeys::~CtrlKeys() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

void CtrlKeys::bind(QChar letter, QAbstractButton* button) {
    Binding b;
    b.kind = Binding::Button;
    b.button = button;
    bindings_.insert(normalised(letter), b);
}

void CtrlKeys::bind(QChar letter, std::function<void()> action) {
    Binding b;
    b.kind = Binding::Action;
    b.action = std::move(action);
    bindings_.insert(normalised(letter), b);
}

void CtrlKeys::bindFocus(QChar letter, QWidget* target) {
    Binding b;
    b.kind = Binding::Focus;
    b.focus = target;
    bindings_.insert(normalised(letter), b);
}

// A default Binding is Blocked. Its entry keeps wouldAct from reading the captions, whereas unbind
// removes the entry and lets a caption answer again.
void CtrlKeys::block(QChar letter) { bindings_.insert(normalised(letter), Binding{}); }

void CtrlKeys::unbind(QChar letter) { bindings_.remove(normalised(letter)); }

QChar CtrlKeys::mnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        const QChar c = caption[i + 1];
        // The first single '&' decides, even when what follows gives no key: "A&&B&C" skips the
        // pair and yields 'C'.
        return c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper() : QChar();
    }
    return QChar();
}

bool CtrlKeys::canPress(const QAbstractButton* button) const {
    return button && button->isEnabled() && button->isVisibleTo(window_);
}

// Expects an upper-case letter that is not null: mnemonic returns upper case, and a null letter
// would match a button without a mnemonic. The first match that can be pressed wins.
QAbstractButton* CtrlKeys::captionButton(QChar letter) const {
    const auto buttons = window_->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->window() != window_) continue;  // a button of another window opened from this one
        if (mnemonic(b->text()) == letter && canPress(b)) return b;
    }
    return nullptr;
}

bool CtrlKeys::canFocus(const QWidget* target) const {
    return target && target->isEnabled() && target->isVisibleTo(window_) && target->focusPolicy() != Qt::NoFocus;
}

bool CtrlKeys::wouldAct(QChar letter) const {
    if (!enabled_ || letter.isNull()) return false;
    letter = normalised(letter);
    const auto it = bindings_.constFind(letter);
    if (it == bindings_.constEnd()) return captionKeys_ && captionButton(letter);
    switch (it->kind) {
    case Binding::Blocked: return false;
    case Binding::Button: return canPress(it->button);
    case Binding::Action: return bool(it->action);
    case Binding::Focus: return canFocus(it->focus);
    }
    return false;
}

bool CtrlKeys::press(QChar letter) {
    if (!wouldAct(letter)) return false;
    letter = normalised(letter);
    const auto it = bindings_.constFind(letter);
    if (it == bindings_.constEnd()) {
        // Not null here: wouldAct has just found this button.
        captionButton(letter)->click();
        return true;
    }
    switch (it->kind) {
    case Binding::Button: it->button->click(); break;
    case Binding::Action: {
        auto action = it->action;  // the action may rebind keys while it runs
        action();
        break;
    }
    case Binding::Focus: it->focus->setFocus(Qt::ShortcutFocusReason); break;
    case Binding::Blocked: break;
    }
    return true;
}

bool CtrlKeys::belongsToWindow(QObject* object) const {
    // The application filter also sees keys sent to objects that are not widgets, such as a
    // QWindow; the cast below needs a widget.
    if (!object->isWidgetType()) return false;
    return static_cast<QWidget*>(object)->window() == window_;
}

bool CtrlKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!enabled_ || !belongsToWindow(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar letter = ctrlLetter(key);
    if (!wouldAct(letter)) return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so that no shortcut takes it; the key press follows.
        key->accept();
        return true;
    }
    // A held key presses once; its repeats are swallowed.
    if (key->isAutoRepeat()) return true;
    return press(letter);
}

}  // namespace vurn::platform
