/*
 * Draws a wizard's step list and builds and reads its ticked lists. The constructor creates a
 * caption and two stacked markers for each step under one shared index, and showStep switches the
 * markers by that index. No step number is stored: currentStep reads it back from the markers, so
 * their hidden state is the only record.
 */
#include "reports/dialogs/step_panel.h"

#include "platform/geometry.h"
#include "platform/image_list.h"

#include <QPainter>
#include <QPixmap>

namespace vurn::reports {

namespace step_panel_layout {

// Twips of the panel's rows.
constexpr int kTop = 240;
constexpr int kPitch = 420;
constexpr int kMarkLeft = 120;
constexpr int kMarkSize = 240;
// 120 + 240 + 90 puts captions at 450 twips, leaving 2100 - 450 - 90 = 1560 for their width.
constexpr int kCaptionLeft = kMarkLeft + kMarkSize + 90;
constexpr int kCaptionHeight = 255;

}  // namespace step_panel_layout

namespace spl = step_panel_layout;

StepPanel::StepPanel(const QStringList& captions, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    const QPixmap passed = passedPicture(), current = currentPicture();
    for (int i = 0; i < int(captions.size()); ++i) {
        // Step 2, for example, starts at 240 + 2 * 420 = 1080 twips.
        const int top = spl::kTop + i * spl::kPitch;
        auto* caption = Caption.add(i, new QLabel(captions[i], this));
        platform::placeTwips(caption, spl::kCaptionLeft, top, kWidthTwips - spl::kCaptionLeft - 90, spl::kCaptionHeight);
        // The two markers share one place; at most one of them shows.
        for (auto* marks : {&Image1, &Image2}) {
            auto* mark = marks->add(i, new QLabel(this));
            mark->setPixmap(marks == &Image1 ? passed : current);
            mark->setScaledContents(true);
            platform::placeTwips(mark, spl::kMarkLeft, top, spl::kMarkSize, spl::kMarkSize);
        }
    }
    showStep(0);
}

// A step equal to stepCount() marks every step as passed and none as current; a negative step
// hides all markers.
void StepPanel::showStep(int step) {
    for (int i : Caption.indexes()) {
        Image1(i)->setVisible(i < step);
        Image2(i)->setVisible(i == step);
    }
}

int StepPanel::currentStep() const {
    for (int i : Image2.indexes())
        if (!Image2(i)->isHidden()) return i;
    return -1;
}

QPixmap StepPanel::passedPicture() { return platform::markIcon(platform::Mark::Done).pixmap(16, 16); }

QPixmap StepPanel::currentPicture() {
    // A blue arrow pointing at the caption.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x99), 1));
    p.setBrush(QColor(0x2e, 0x75, 0xd6));
    p.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(8.5, 5.5), QPointF(8.5, 2), QPointF(14.5, 8), QPointF(8.5, 14),
                             QPointF(8.5, 10.5), QPointF(2.5, 10.5)}));
    return pm;
}

platform::ListView* newTickedList(QWidget* parent, const QString& codeHeading, int codeWidth,
                                  const QString& nameHeading, int nameWidth) {
    auto* list = new platform::ListView(parent);
    // tickedLines reads the code from column 0 and the name from column 1, so the code column must
    // be added first.
    list->addColumn(codeHeading, codeWidth);
    list->addColumn(nameHeading, nameWidth);
    list->setSmallIcons(platform::ImageList{platform::markIcon(platform::Mark::Item)});
    list->setCheckBoxes(true);
    return list;
}

std::vector<TickedLine> tickedLines(const platform::ListView& list, int most) {
    std::vector<TickedLine> out;
    for (int l = 1; l <= list.lineCount() && (most < 0 || int(out.size()) < most); ++l)
        if (list.isLineChecked(l)) out.push_back({list.text(l, 0), list.text(l, 1)});
    return out;
}

}  // namespace vurn::reports
