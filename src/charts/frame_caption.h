#pragma once
// A result frame's caption shown whole. One the frame's width holds is the
// frame's title; a longer one keeps its first line as the title and goes on
// in lines under it (a label the skins colour as the title), each broken at
// a blank where one lies in it (never just after an opening bracket),
// otherwise between two characters. The frame's controls under the title
// move down under those lines.

#include <QString>

class QGroupBox;
class QLabel;

namespace vurn::charts {

class FrameCaption {
public:
    explicit FrameCaption(QGroupBox* frame);

    // Shows the caption. `top` is where the frame's first control under the
    // title stands (pixels in the frame); returns how far the controls move
    // down to lie under the caption's further lines, 0 when there are none.
    int show(const QString& caption, int top);

private:
    QGroupBox* frame_;
    QLabel* rest_;  // the caption's lines after the first, hidden when there are none
};

}  // namespace vurn::charts
