/*
 * Draws the two-row legend for records in use and disabled, and supplies the icon list behind it,
 * so that lists using the same icons match the legend.
 */
#include "masterdata/places/place_legend.h"

#include "platform/geometry.h"

namespace vurn::masterdata {

platform::ImageList placeListIcons() {
    return {platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Disabled)};
}

void addPlaceLegend(QWidget* window, platform::ControlArray<QLabel>& Label1, int left, int top, const QString& inUse,
                    const QString& disabled) {
    const platform::ImageList icons = placeListIcons();
    const QString texts[] = {inUse, disabled};
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(window);
        picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
        // Pictures count from 1 and labels from 0, so row 0 takes picture 1, the in-use mark.
        picture->setPixmap(icons.at(i + 1).pixmap(16, 16));
        // Rows are 300 apart: with a top of 240 the second picture sits at 540 and its text at
        // 570.
        platform::placeTwips(picture, left, top + i * 300, 240, 240);
        Label1.add(i, new QLabel(texts[i], window));
        platform::placeTwips(Label1(i), left + 270, top + 30 + i * 300, 1300, 240);
    }
}

QString placeRestoreHint() { return QStringLiteral("如果需要启用，请到[系统管理]中进行启用！"); }

}  // namespace vurn::masterdata
