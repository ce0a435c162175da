// The real dialogs of the seam speak Chinese: the standard buttons of a
// question and a message read 是, 否 and 确定, and the colour, file and
// print dialogs' own texts are Chinese too.
#include "platform/chinese_texts.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QColorDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

TEST(ChineseTextsTest, AQuestionsButtonsReadYesAndNoInChinese) {
    QStringList captions;
    bool answered = false;
    // The question runs its own event loop; the timer looks at it from there.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton* no = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            captions << b->text();
            if (box->buttonRole(b) == QMessageBox::NoRole) no = b;
        }
        answered = true;
        if (no) no->click();
        else box->reject();
    });
    const bool yes = platform::askYesNo(nullptr, QStringLiteral("您确认要退出本系统吗？"));
    ASSERT_TRUE(answered);
    EXPECT_FALSE(yes);
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral("否"), QStringLiteral("是")}));
}

TEST(ChineseTextsTest, AMessagesButtonReadsOk) {
    QStringList captions;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        box->accept();
    });
    platform::information(nullptr, QStringLiteral("数据备份完毕！"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("确定")}));
}

TEST(ChineseTextsTest, TheColourFileAndPrintDialogsTextsAreChinese) {
    platform::installChineseTexts();
    QColorDialog d;
    d.setOption(QColorDialog::DontUseNativeDialog);
    QStringList captions;
    for (QPushButton* b : d.findChildren<QPushButton*>()) captions << b->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("确定"))) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("取消"))) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("添加到自定义颜色(&A)"))) << captions.join(u'|').toStdString();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    QPrinter printer;
    QPrintDialog print(&printer);
    QStringList groups;
    for (QGroupBox* g : print.findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_TRUE(groups.contains(QStringLiteral("打印机"))) << groups.join(u'|').toStdString();
    // A text the table does not hold stays as Qt has it.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "no such text"), QStringLiteral("no such text"));
}

// The date boxes' pop-up calendar names the month and the days in Chinese,
// on a machine whose own locale is English.
TEST(ChineseTextsTest, TheDateBoxesCalendarNamesMonthsAndDaysInChinese) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::installChineseTexts();
    QDateEdit box(QDate(2026, 11, 2));
    box.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box.setCalendarPopup(true);
    QCalendarWidget* calendar = box.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("十一月"));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList heads;
    for (int c = 0; c < days->model()->columnCount(); ++c)
        heads << days->model()->index(0, c).data().toString();
    EXPECT_TRUE(heads.contains(QStringLiteral("周一"))) << heads.join(u'|').toStdString();
    EXPECT_TRUE(heads.contains(QStringLiteral("周日"))) << heads.join(u'|').toStdString();
    // The month menu too.
    QStringList months;
    if (QMenu* menu = month->menu())
        for (QAction* a : menu->actions()) months << a->text();
    EXPECT_TRUE(months.contains(QStringLiteral("一月"))) << months.join(u'|').toStdString();
    EXPECT_FALSE(months.contains(QStringLiteral("November")));
    EXPECT_EQ(box.text(), QStringLiteral("2026-11-02"));
    QLocale::setDefault(before);
}

}  // namespace
