// Date boxes of the working windows: a click into the year, the month or the
// day, then digits, changes that part; the pop-up calendar shows its six
// weeks whole in every skin.
#include "platform/date_boxes.h"
#include "platform/skins.h"
#include "platform/working_window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

// A working window with a date box, shown, the focus in another box.
struct DateWindow {
    platform::WorkingWindow window;
    QDateEdit* box = new QDateEdit(QDate(2026, 11, 2), &window);
    QLineEdit* other = new QLineEdit(&window);

    explicit DateWindow(const QString& skin = QString()) {
        if (!skin.isEmpty())
            window.setStyleSheet(platform::readSkinFile(QDir(QStringLiteral(VURN_SOURCE_DIR "/skins")).filePath(skin)));
        window.resize(300, 120);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
        box->setGeometry(10, 10, 140, 26);
        other->setGeometry(10, 60, 140, 26);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }

    QLineEdit* edit() const { return box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

    // Clicks the box's text just after its character at `position`.
    void clickAt(int position) {
        QLineEdit* e = edit();
        int x = 0;
        while (x < e->width() && e->cursorPositionAt(QPoint(x, e->height() / 2)) <= position) ++x;
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x - 1, e->height() / 2));
    }
};

TEST(DateBoxesTest, DigitsTypedAfterAClickGoIntoThePartClicked) {
    struct Case {
        int position;  // a character of "2026-11-02"
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {8, "15", QDate(2026, 11, 15)},  // the day
        {9, "7", QDate(2026, 11, 7)},    // its last digit
        {5, "03", QDate(2026, 3, 2)},    // the month
        {1, "2025", QDate(2025, 11, 2)},  // the year
    };
    for (const Case& c : cases) {
        DateWindow w;
        w.clickAt(c.position);
        QTest::keyClicks(w.box, QLatin1String(c.typed));
        EXPECT_EQ(w.box->date().toString(Qt::ISODate).toStdString(), c.expected.toString(Qt::ISODate).toStdString())
            << c.position << " " << c.typed;
    }

    // The arrow keys change the part clicked too, and a second click moves to
    // another part: the digits go there.
    DateWindow w;
    w.clickAt(5);
    QTest::keyClick(w.box, Qt::Key_Up);
    EXPECT_EQ(w.box->date().toString(Qt::ISODate).toStdString(), "2026-12-02");
    w.clickAt(8);
    QTest::keyClicks(w.box, QStringLiteral("24"));
    EXPECT_EQ(w.box->date().toString(Qt::ISODate).toStdString(), "2026-12-24");

    // A drag over the text keeps what it selected.
    QLineEdit* e = w.edit();
    e->setSelection(0, 7);
    QTest::mouseRelease(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
    EXPECT_EQ(e->selectedText(), QStringLiteral("2026-12"));
}

// The calendar opened from the box's arrow holds all its rows, the day
// names and six weeks, whole in its view, in every skin.
TEST(DateBoxesTest, TheCalendarShowsSixWeeksWholeInEverySkin) {
    const QStringList skins =
        QDir(QStringLiteral(VURN_SOURCE_DIR "/skins")).entryList({QStringLiteral("*.vzk")}, QDir::Files);
    ASSERT_FALSE(skins.isEmpty());
    for (const QString& skin : skins) {
        DateWindow w(skin);
        QStyleOptionComboBox opt;
        opt.initFrom(w.box);
        opt.editable = true;
        opt.frame = w.box->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect arrow = w.box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, w.box);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, arrow.center());
        QWidget* popup = w.box->calendarWidget()->window();
        ASSERT_TRUE(popup->isVisible()) << skin.toStdString();
        auto* view = w.box->calendarWidget()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 7);
        for (int r = 0; r < 7; ++r) {
            const QRect cell = view->visualRect(view->model()->index(r, 0));
            EXPECT_LE(cell.bottom(), view->viewport()->height() - 1) << skin.toStdString() << " row " << r;
            EXPECT_GE(cell.height(), view->fontMetrics().height()) << skin.toStdString() << " row " << r;
        }
        popup->hide();
    }
}

}  // namespace
