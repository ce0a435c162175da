// A box the program fills with a name longer than itself (a picker's choice
// in a read-only name box) shows the name's beginning, before and after its
// window shows; a text being typed keeps the cursor where it is typed.
#include "platform/text_boxes.h"
#include "platform/working_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

const QString kName = QString::fromUtf8("中建材华北区域建筑材料供应链管理集团股份有限公司天津分公司");

// The first character the box shows at its left edge.
int firstShown(QLineEdit* box) {
    box->grab();  // the box scrolls its text as it draws it
    return box->cursorPositionAt(QPoint(box->contentsRect().left() + 3, box->height() / 2));
}

TEST(FilledBoxesTest, AFilledNameShowsItsBeginning) {
    platform::WorkingWindow w;
    w.resize(300, 120);
    auto* before = new QLineEdit(&w);  // filled as a stored voucher opens
    before->setReadOnly(true);
    before->setGeometry(10, 10, 120, 24);
    before->setText(kName);
    auto* picked = new QLineEdit(&w);  // filled by a picker once shown
    picked->setReadOnly(true);
    picked->setGeometry(10, 40, 120, 24);
    auto* typed = new QLineEdit(&w);
    typed->setGeometry(10, 70, 120, 24);
    auto* remarks = new QLineEdit(&w);
    remarks->setGeometry(150, 10, 120, 24);
    w.show();
    QApplication::setActiveWindow(&w);
    picked->setText(QStringLiteral("x"));
    picked->setText(kName);
    for (QLineEdit* box : {before, picked}) {
        EXPECT_EQ(box->cursorPosition(), 0);
        EXPECT_EQ(firstShown(box), 0);
    }

    // Typing, the end of the text shows where the cursor is.
    typed->setFocus();
    const QString remark = QStringLiteral("HRB400E-25X12000-SHOUGANG-TANGSHAN-2026");
    QTest::keyClicks(typed, remark);
    EXPECT_EQ(typed->cursorPosition(), remark.size());
    EXPECT_GT(firstShown(typed), 0);

    // Keys sent to a box that does not hold the focus go in where typed too.
    QTest::keyClicks(remarks, QStringLiteral("HRB400E"));
    EXPECT_EQ(remarks->text(), QStringLiteral("HRB400E"));
    // A text set there shows its beginning; a key typed after it goes where the user puts the cursor.
    remarks->setText(QStringLiteral("ABC"));
    EXPECT_EQ(remarks->cursorPosition(), 0);
}

}  // namespace
