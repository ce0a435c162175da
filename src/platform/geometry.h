#pragma once
// Window and control geometry given in twips, the unit of the fixed-size
// dialogs' designs: fifteen twips make one pixel.

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace vurn::platform {

// The program's font (platform/program_font.h): the twip sizes of the
// windows were made for 9 points. Its families are the installed ones of
// Micro Hei's copy and DejaVu Sans; without both, the system's font.
QFont programFont();

// Twips to pixels, rounded to the nearest pixel.
int twips(int value);
QSize twipsSize(int width, int height);
QRect twipsRect(int left, int top, int width, int height);

// Places a control inside its parent: left, top, width, height in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);
// Gives a window a fixed client area of width x height twips.
void fixTwipsSize(QWidget* window, int width, int height);

}  // namespace vurn::platform
