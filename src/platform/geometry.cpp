/*
 * Turns lengths in twips into whole pixels and applies them to widgets; the sizes and positions go
 * through twips(), so one rounding rule holds for them.
 */
#include "platform/geometry.h"

#include "platform/program_font.h"

#include <QWidget>

namespace vurn::platform {

QFont programFont() {
    QFont font;
    font.setFamilies(programFamilies());
    font.setPointSize(9);
    return font;
}

int twips(int value) {
    // Round half away from zero so 7 twips stay 0 and 8 become 1 pixel.
    return value >= 0 ? (value + 7) / 15 : -((-value + 7) / 15);
}

QSize twipsSize(int width, int height) { return {twips(width), twips(height)}; }

QRect twipsRect(int left, int top, int width, int height) {
    // Position and size are rounded separately: left 8 and width 8 end at pixel 2, though 16 twips
    // alone round to 1.
    return {twips(left), twips(top), twips(width), twips(height)};
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

void fixTwipsSize(QWidget* window, int width, int height) { window->setFixedSize(twipsSize(width, height)); }

}  // namespace vurn::platform
