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

}  // namespace vurn::platform
