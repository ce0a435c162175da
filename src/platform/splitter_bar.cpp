/*
 * Moves a vertical bar between two panes with the mouse. SplitterBar turns mouse events into
 * signals with x in twips, and SplitterDrag changes its layout in answer and calls placed(). A
 * move shifts only the bar; the panes' widths are worked out on release. dragX_ holds the last
 * pointer position, or kNoDrag outside a drag.
 */
#include "platform/splitter_bar.h"

#include <QMouseEvent>

#include <cmath>

namespace vurn::platform {

namespace {
// The pointer's x in whole twips.
int pointerTwips(const QMouseEvent* e) { return int(std::lround(e->position().x() * 15.0)); }
}  // namespace

SplitterBar::SplitterBar(QWidget* parent) : QFrame(parent) {
    setCursor(Qt::SizeHorCursor);
    setAutoFillBackground(true);
}

void SplitterBar::mousePressEvent(QMouseEvent* e) { emit pressed(e->button(), pointerTwips(e)); }
void SplitterBar::mouseMoveEvent(QMouseEvent* e) { emit moved(pointerTwips(e)); }
void SplitterBar::mouseReleaseEvent(QMouseEvent* e) { emit released(pointerTwips(e)); }
void SplitterBar::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void SplitterDrag::attach(SplitterBar* bar, std::function<void()> place) {
    bar_ = bar;
    place_ = std::move(place);
    // The handlers capture this object, so it must outlive the bar's signals.
    QObject::connect(bar, &SplitterBar::pressed, bar, [this](Qt::MouseButton b, int x) { press(b, x); });
    QObject::connect(bar, &SplitterBar::moved, bar, [this](int x) { move(x); });
    QObject::connect(bar, &SplitterBar::released, bar, [this](int x) { release(x); });
    QObject::connect(bar, &SplitterBar::doubleClicked, bar, [this] { reset(); });
    placed();
}

void SplitterDrag::press(Qt::MouseButton button, int x) {
    if (button == Qt::LeftButton) {
        if (bar_) bar_->setStyleSheet(QStringLiteral("background-color: #808080;"));
        dragX_ = x;
        return;
    }
    // Another button pressed during a drag ends it as a release would.
    if (dragX_ != kNoDrag) release(x);
    dragX_ = kNoDrag;
}

void SplitterDrag::move(int x) {
    if (dragX_ == kNoDrag || x == dragX_) return;
    // The bar's left edge jumps to the pointer.
    layout_.barLeft += x;
    placed();
    dragX_ = x;
}

void SplitterDrag::release(int x) {
    // Also ignores the release that follows a double click.
    if (dragX_ == kNoDrag) return;
    if (x != dragX_) layout_.barLeft += x;
    dragX_ = kNoDrag;
    if (bar_) bar_->setStyleSheet(QString());
    if (layout_.barLeft > rule_.maxBarLeft) {
        reset();
        return;
    }
    // A bar dragged too far left returns to 2520, not to the limit of 300.
    if (layout_.barLeft < 300) layout_.barLeft = 2520;
    layout_.leftWidth = layout_.barLeft - rule_.barWidth + rule_.leftExtra;
    layout_.rightLeft = layout_.barLeft + rule_.barWidth;
    // With a frame of 9000, a bar of 60 at 3000 and no extra or margin, the left pane gets 2940
    // and the right one 6000.
    layout_.rightWidth = rule_.frameWidth - layout_.leftWidth - rule_.barWidth - rule_.rightMargin;
    placed();
}

void SplitterDrag::reset() {
    layout_ = rule_.design;
    placed();
}

}  // namespace vurn::platform
