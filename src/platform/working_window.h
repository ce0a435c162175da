#pragma once
// The base of every working window: a dialog that wears the chosen skin and
// answers Ctrl + the underlined letter of its buttons.

#include "platform/ctrl_keys.h"

#include <QDialog>
#include <QString>

namespace vurn::platform {

class WorkingWindow : public QDialog {
    Q_OBJECT
public:
    explicit WorkingWindow(QWidget* parent = nullptr);

    // Applies skins/<fileName> as the window's style sheet (see skins.h for
    // the fallback); returns the file applied, empty for Qt's default style.
    QString applySkin(const QString& fileName);

    // The Ctrl+letter keys of the window; windows that map no keys switch
    // them off with keys().setEnabled(false).
    CtrlKeys& keys() { return *keys_; }

    // Fixed-size windows: the client area in twips, no resizing.
    void setFixedTwipsSize(int width, int height);

    // A run-time error of a handler: the description alone, or the number,
    // blanks and the description.
    void showError(const QString& description);
    void showError(int number, const QString& description, int blanks = 2);

    // Places and settles the controls before the window is made and first
    // drawn, so every control is drawn where it takes the clicks.
    void setVisible(bool visible) override;

protected:
    // Places what depends on controls added after the constructor ran; called
    // each time the window is about to show, before it is settled.
    virtual void placeControls() {}
    // Settles the controls again to texts a subclass set as it showed.
    void showEvent(QShowEvent* event) override;

private:
    CtrlKeys* keys_;
};

// Shows a window not modal, in front, deleted when it closes (the start-up's
// windows: first run, server dialog, login).
template <typename W>
W* showModeless(W* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace vurn::platform
