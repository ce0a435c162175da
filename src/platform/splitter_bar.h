#pragma once
// The drag bar between two lists of a window: it reports the mouse events of
// the bar with the pointer's x inside the bar in twips, and the window moves
// the bar and shares the width between the lists as it chooses.

#include <QFrame>

class QMouseEvent;

namespace vurn::platform {

class SplitterBar : public QFrame {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    void pressed(Qt::MouseButton button, int xTwips);
    void moved(int xTwips);
    void released(int xTwips);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

}  // namespace vurn::platform
