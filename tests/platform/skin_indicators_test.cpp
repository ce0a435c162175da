// Every shipped skin draws the indicator of an unselected radio button and
// check box so that it can be seen against the window, enabled or not.
// With VURN_SKIN_SHOTS set to a folder, each skin's sample is also written
// there as a PNG to look at.
#include "platform/skins.h"
#include "platform/working_window.h"
#include "support/installation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vurn;

namespace {

// How far two colours are apart in brightness (0..255).
int brightnessGap(QRgb a, QRgb b) { return std::abs(qGray(a) - qGray(b)); }

// The pixels of the button's indicator that stand out from the window
// behind the button.
int visibleIndicatorPixels(QAbstractButton* b, QStyle::SubElement element, const QImage& shot) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QRect indicator = b->style()->subElementRect(element, &opt, b).translated(b->mapTo(b->window(), QPoint()));
    const QRgb background = shot.pixel(b->mapTo(b->window(), QPoint(b->width() - 2, 1)));
    int visible = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x)
            if (shot.valid(x, y) && brightnessGap(shot.pixel(x, y), background) >= 60) ++visible;
    return visible;
}

class SkinIndicatorsTest : public ::testing::TestWithParam<QString> {
protected:
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
};

TEST_P(SkinIndicatorsTest, UnselectedRadioButtonsAndCheckBoxesShow) {
    platform::WorkingWindow w;
    ASSERT_EQ(w.applySkin(GetParam()), GetParam());
    auto* layout = new QVBoxLayout(&w);
    auto* radio = new QRadioButton(QStringLiteral("允许库存出现负数"), &w);
    auto* selected = new QRadioButton(QStringLiteral("不允许库存出现负数"), &w);
    auto* check = new QCheckBox(QStringLiteral("显示零行"), &w);
    auto* disabledRadio = new QRadioButton(QStringLiteral("单机数据库"), &w);
    auto* disabledCheck = new QCheckBox(QStringLiteral("合格"), &w);
    for (QWidget* b : {static_cast<QWidget*>(radio), static_cast<QWidget*>(selected), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(disabledRadio), static_cast<QWidget*>(disabledCheck)})
        layout->addWidget(b);
    selected->setChecked(true);
    disabledRadio->setEnabled(false);
    disabledCheck->setEnabled(false);
    w.resize(260, 180);
    w.show();
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    if (const QString dir = qEnvironmentVariable("VURN_SKIN_SHOTS"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("indicators-%1.png").arg(GetParam())));

    // An outline of a dozen pixels is the least a user can make out.
    EXPECT_GE(visibleIndicatorPixels(radio, QStyle::SE_RadioButtonIndicator, shot), 12);
    EXPECT_GE(visibleIndicatorPixels(check, QStyle::SE_CheckBoxIndicator, shot), 12);
    EXPECT_GE(visibleIndicatorPixels(disabledRadio, QStyle::SE_RadioButtonIndicator, shot), 12);
    EXPECT_GE(visibleIndicatorPixels(disabledCheck, QStyle::SE_CheckBoxIndicator, shot), 12);
}

QStringList shippedSkins() {
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    return platform::availableSkins();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkinIndicatorsTest, ::testing::ValuesIn(shippedSkins()),
                         [](const ::testing::TestParamInfo<QString>& i) {
                             QString n = i.param;
                             n.remove(QStringLiteral(".vzk")).remove(u'-');
                             return n.toStdString();
                         });

}  // namespace
