#pragma once
// The windows' twip sizes were drawn for the program's 9-point font and a
// plain look; a skin's padding or a wider glyph can leave a caption cut or a
// label lying under the box beside it. Before a window shows, its controls
// are settled: a label that reaches under its neighbour ends where the
// neighbour starts, and a caption that does not fit widens its control into
// free space beside it (right first, then left), never over another control.

#include <QRect>
#include <QString>
#include <QStyle>

class QAbstractButton;
class QFontMetrics;
class QTreeView;
class QWidget;

namespace vurn::platform {

// Settles every control of the window (children of frames included).
void fitControlsToTexts(QWidget* window);

// A small "…" button beside a box: no skin padding, the box's height.
void settleDotsButton(QAbstractButton* button);

// The text a control with an access key shows: "&" marks the letter, "&&"
// is one "&".
QString withoutMnemonic(const QString& text);
// Whole pixels a text takes: Qt cuts or elides a text whose exact width
// passes its room by a fraction.
int textAdvance(const QFontMetrics& fm, const QString& text);
// The widest line of a text of several lines.
int widestLine(const QFontMetrics& fm, const QString& text);
// Figures, dates, codes and voucher numbers: a digit and no Chinese
// character. They must show whole.
bool isFigureText(const QString& text);

// The room a button's style leaves for its caption (contents: the push
// button's, check box's or radio button's contents element), and the width
// its shown caption (and picture) needs there; 0 without a caption.
QRect buttonContentsRect(const QAbstractButton* button, QStyle::SubElement contents);
int buttonCaptionWidth(const QAbstractButton* button, QStyle::SubElement contents);

// Widens each shown column of a list to its widest text (check box and
// picture included); never narrows one.
void widenColumnsToTexts(QTreeView* view);

}  // namespace vurn::platform
