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
    // The frame's title as it stands is the caption until one is shown.
    explicit FrameCaption(QGroupBox* frame);

    // Shows the caption. `top` is where the frame's first control under the
    // title stands (pixels in the frame); returns how far the controls move
    // down to lie under the caption's further lines, 0 when there are none.
    int show(const QString& caption, int top);

    // The whole caption.
    const QString& text() const { return text_; }
    // The caption's lines after the first (hidden when there are none).
    QLabel* rest() const { return rest_; }

private:
    QGroupBox* frame_;
    QLabel* rest_;
    QString text_;
};

}  // namespace vurn::charts
