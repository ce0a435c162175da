// Controls settle to their captions when a working window shows: labels end
// before the box beside them, captions and figures widen into free room but
// never over a neighbour, "…" buttons take their box's height.
#include "platform/geometry.h"
#include "platform/text_fit.h"
#include "platform/working_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

// Each test places controls at fixed positions in a 400 by 200 window, shows it, and compares the
// settled geometry with the drawn one. The fit depends on measured text, so the fixture sets the
// program font before a test adds its controls. Most expectations follow from show(); one test
// changes texts afterwards, because a box also has to react to those.
class TextFitTest : public ::testing::Test {
protected:
    TextFitTest() {
        window.setFont(platform::programFont());
        window.setFixedSize(400, 200);
    }
    platform::WorkingWindow window;
};

TEST_F(TextFitTest, ALabelDrawnUnderItsBoxEndsWhereTheBoxStarts) {
    auto* label = new QLabel(QStringLiteral("编号(&N)："), &window);
    auto* box = new QLineEdit(&window);
    // The buddy ties the label to the box it names.
    label->setBuddy(box);
    label->setGeometry(10, 10, 150, 18);  // reaches under the box
    box->setGeometry(90, 8, 120, 22);
    window.show();
    // The label starts at 10 and the box at 90, so 90 - 10 = 80 pixels remain; position and height
    // stay as drawn.
    EXPECT_EQ(label->geometry(), QRect(10, 10, 80, 18));
    EXPECT_EQ(box->geometry(), QRect(90, 8, 120, 22));
}

TEST_F(TextFitTest, ACaptionWidensIntoFreeRoomAndNeverOverANeighbour) {
    auto* free = new QPushButton(QStringLiteral("&F 各种凭单全部下账"), &window);
    free->setGeometry(10, 10, 40, 30);
    auto* boxed = new QPushButton(QStringLiteral("&Q 各种凭单全部下账"), &window);
    boxed->setGeometry(10, 60, 40, 30);
    auto* left = new QLineEdit(&window);
    // This box covers x 0 to 8 and the button 10 to 49, while the next box starts at 51. One free
    // pixel on each side is not room to widen into.
    left->setGeometry(0, 60, 9, 30);
    auto* right = new QLineEdit(&window);
    right->setGeometry(51, 60, 50, 30);
    window.show();
    EXPECT_EQ(free->pos(), QPoint(10, 10));
    EXPECT_GT(free->width(), 40);
    // The text is measured without its "&", which marks the shortcut letter and is not drawn.
    EXPECT_GE(free->width(), free->fontMetrics().horizontalAdvance(QStringLiteral("F 各种凭单全部下账")));
    EXPECT_EQ(boxed->geometry(), QRect(10, 60, 40, 30));  // hemmed in on both sides
}

TEST_F(TextFitTest, ABoxWidensToAFigureItIsGivenLaterButNotToAName) {
    auto* number = new QLineEdit(&window);
    number->setGeometry(10, 10, 60, 22);
    auto* name = new QLineEdit(&window);
    name->setGeometry(10, 50, 60, 22);
    window.show();
    // Set after show(), so the box has to follow a change of text and not just the first layout.
    number->setText(QStringLiteral("L120261200001"));
    EXPECT_GE(number->width(), number->fontMetrics().horizontalAdvance(number->text()) + 5);
    EXPECT_EQ(number->x(), 10);
    name->setText(QString::fromUtf8("唐山钢铁集团建材销售有限公司"));
    // The name is wider than 60 pixels too, but it is not a figure, so the box keeps its drawn
    // width.
    EXPECT_EQ(name->width(), 60);
}

TEST_F(TextFitTest, DotsButtonsTakeTheHeightOfTheBoxBesideThem) {
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 10, 100, 19);
    auto* dots = new QPushButton(QStringLiteral("…"), &window);
    dots->setGeometry(110, 6, 19, 28);
    // Under this sheet a button would want 18 + 2 * 4 = 26 pixels of height, and its side padding
    // of 2 * 12 = 24 exceeds the 19 pixels of width. The fit has to prevail over both.
    window.setStyleSheet(QStringLiteral("QPushButton { padding: 4px 12px; min-height: 18px; }"));
    window.show();
    // Top and height come from the box, 10 and 19 instead of 6 and 28; left edge and width stay.
    EXPECT_EQ(dots->geometry(), QRect(110, 10, 19, 19));
    EXPECT_GE(dots->contentsRect().width(), dots->fontMetrics().horizontalAdvance(QStringLiteral("…")));
}

}  // namespace
