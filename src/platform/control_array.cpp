/*
 * Turns the signals and focus events of single controls into signals that carry the control's
 * index. The wire methods capture the index in a lambda; focus changes come as events, so there
 * the index travels as a property on the widget and eventFilter reads it back.
 */
#include "platform/control_array.h"

#include <QEvent>

namespace vurn::platform {
namespace {
const char* const kIndexProperty = "vurnControlIndex";
}

void ControlArraySignals::wireButton(int index, QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this, index] { emit clicked(index); });
}

void ControlArraySignals::wireLineEdit(int index, QLineEdit* edit) {
    connect(edit, &QLineEdit::textChanged, this, [this, index] { emit changed(index); });
    connect(edit, &QLineEdit::returnPressed, this, [this, index] { emit returnPressed(index); });
}

void ControlArraySignals::wireComboBox(int index, QComboBox* combo) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this, index] { emit changed(index); });
}

void ControlArraySignals::wireFocus(int index, QWidget* widget) {
    widget->setProperty(kIndexProperty, index);
    widget->installEventFilter(this);
}

void ControlArraySignals::unwire(QWidget* widget) {
    // Drops each connection from the widget to this object, whichever wire method made it.
    disconnect(widget, nullptr, this, nullptr);
    widget->removeEventFilter(this);
}

bool ControlArraySignals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QVariant index = watched->property(kIndexProperty);
        if (index.isValid()) {
            if (event->type() == QEvent::FocusIn)
                emit gotFocus(index.toInt());
            else
                emit lostFocus(index.toInt());
        }
    }
    // False passes the event on, so the control still handles its own focus change.
    return false;
}

}  // namespace vurn::platform
