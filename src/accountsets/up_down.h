#pragma once
// An up-down control: two small arrow buttons beside a box that shows its
// value. Each click moves the value by one step within its range (no
// wrapping at the limits) and reports the new value.

#include <QWidget>

class QToolButton;

namespace vurn::accountsets {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);  // kept within the range; emits nothing
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setSingleStep(int step) { step_ = step; }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // As a click on an arrow.
    void stepUp();
    void stepDown();

signals:
    // After an arrow click, with the value the click left (also at a limit).
    void clicked(int value);

private:
    void step(int by);

    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0;
    int min_ = 0;
    int max_ = 100;
    int step_ = 1;
};

}  // namespace vurn::accountsets
