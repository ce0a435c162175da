/*
 * Keeps a number within a range and lets two stacked arrow buttons move it. Button clicks and
 * direct calls of stepUp or stepDown meet in step, which goes through setValue, so the limits are
 * applied in one place.
 */
#include "accountsets/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace vurn::accountsets {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The arrows take no focus, so a click leaves the cursor in the box being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setValue(int value) { value_ = qBound(min_, value, max_); }

void UpDown::setRange(int minimum, int maximum) {
    min_ = minimum;
    // A maximum below the minimum is raised to it: setRange(5, 2) gives 5 to 5.
    max_ = qMax(minimum, maximum);
    setValue(value_);
}

void UpDown::stepUp() { step(step_); }
void UpDown::stepDown() { step(-step_); }

void UpDown::step(int by) {
    if (!isEnabled()) return;
    setValue(value_ + by);
    emit clicked(value_);
}

}  // namespace vurn::accountsets
