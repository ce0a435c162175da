#pragma once
// Ctrl + a letter presses a button of a window: by default the button whose
// caption underlines that letter ("&P 打 印" answers Ctrl+P). A window may bind
// a letter to another button, to an action or to a control to focus, or block
// a letter. Only Ctrl alone counts: Shift or Alt with it does nothing here.
//
// The keys are caught before the focused control sees them, so a bound Ctrl+A
// or Ctrl+C reaches the window's button instead of a line edit's select-all or
// copy; letters that nothing binds stay with the control. A button is pressed
// only while it is visible and enabled, a control focused only while it can
// take the focus.

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace vurn::platform {

class CtrlKeys : public QObject {
    Q_OBJECT
public:
    // Serves the keys of `window` (and of every control in it, but not of other
    // windows opened from it).
    explicit CtrlKeys(QWidget* window);
    ~CtrlKeys() override;

    // Off: no Ctrl key does anything here (windows that map no keys).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Off: only explicit bindings count, captions are not read.
    void setCaptionKeys(bool on) { captionKeys_ = on; }

    // Explicit bindings take precedence over the captions.
    void bind(QChar letter, QAbstractButton* button);
    void bind(QChar letter, std::function<void()> action);
    void bindFocus(QChar letter, QWidget* target);
    // The letter does nothing, whatever the captions say.
    void block(QChar letter);
    void unbind(QChar letter);

    // Runs what Ctrl + letter does here; false when nothing is bound or the
    // bound button or control cannot act now.
    bool press(QChar letter);

    // The underlined letter of a caption ("&P 打 印" -> 'P'), upper case; a
    // null character when none ("&&" is a literal ampersand).
    static QChar mnemonic(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        enum Kind { Button, Action, Focus, Blocked } kind = Blocked;
        QPointer<QAbstractButton> button;
        std::function<void()> action;
        QPointer<QWidget> focus;
    };

    bool belongsToWindow(QObject* object) const;
    QAbstractButton* captionButton(QChar letter) const;
    bool canPress(const QAbstractButton* button) const;
    bool canFocus(const QWidget* target) const;
    bool wouldAct(QChar letter) const;

    QWidget* window_;
    bool enabled_ = true;
    bool captionKeys_ = true;
    QHash<QChar, Binding> bindings_;
};

}  // namespace vurn::platform
