#pragma once
// The drag bar between two lists of a window: it reports the mouse events of
// the bar with the pointer's x inside the bar in twips, and the window moves
// the bar and shares the width between the lists as it chooses.

#include <QFrame>

#include <climits>
#include <functional>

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

// Where the lists and the bar stand, in twips within their frame, and the rule
// that places them when the bar is let go: past maxBarLeft the design layout
// comes back; left of 300 the bar jumps to 2520; otherwise the left list ends
// at the bar (leftExtra more) and the right list fills the frame from it
// (rightMargin less).
struct SplitterLayout {
    int leftWidth = 0;
    int barLeft = 0;
    int rightLeft = 0;
    int rightWidth = 0;
};
struct SplitterRule {
    SplitterLayout design;
    int frameWidth = 0;
    int barWidth = 105;
    int maxBarLeft = 0;
    int leftExtra = 0;
    int rightMargin = 0;
};

// The drag of a bar: the bar turns grey and follows the pointer while the left
// button holds it; letting go, or pressing another button meanwhile, applies
// the rule. A double click brings the design layout back.
class SplitterDrag {
public:
    static constexpr int kNoDrag = INT_MAX;

    explicit SplitterDrag(const SplitterRule& rule) : rule_(rule), layout_(rule.design) {}
    // A window that opens with its lists placed otherwise than the design
    // layout a double click brings back.
    SplitterDrag(const SplitterRule& rule, const SplitterLayout& opening) : rule_(rule), layout_(opening) {}
    // Follows the bar's events; place puts the lists and the bar where the layout says.
    void attach(SplitterBar* bar, std::function<void()> place);

    void press(Qt::MouseButton button, int x);
    void move(int x);
    void release(int x);
    void reset();
    // Forgets a drag in progress without moving anything.
    void forgetDrag() { dragX_ = kNoDrag; }

    const SplitterLayout& layout() const { return layout_; }
    int dragX() const { return dragX_; }

private:
    void placed() {
        if (place_) place_();
    }

    SplitterRule rule_;
    SplitterLayout layout_;
    int dragX_ = kNoDrag;
    SplitterBar* bar_ = nullptr;
    std::function<void()> place_;
};

}  // namespace vurn::platform
