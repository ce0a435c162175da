// The real dialogs of the seam speak Chinese: the standard buttons of a
// question and a message read 是, 否 and 确定, and the colour, file and
// print dialogs' own texts are Chinese too, from Qt's own translation where
// it has them and from the program's table where it does not.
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
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QGroupBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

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
    // Qt's own Chinese buttons, with their access keys.
    EXPECT_EQ(captions, QStringList({QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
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

// The folder dialog (choosing where a backup goes) on a machine whose own
// locale is English: its labels, column heads, the type of a folder and its
// date are Chinese.
TEST(ChineseTextsTest, TheFolderDialogsTextsAreChinese) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("BACKUP")));
    const QDateTime modified = QFileInfo(QDir(root.path()).filePath(QStringLiteral("BACKUP"))).lastModified();
    QStringList labels, heads, row;
    QString chosen = QStringLiteral("not answered");
    // The dialog runs its own event loop; the timer reads it from there once
    // the folder's row has been read from the disk.
    std::function<void(int)> look = [&](int tries) {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* m = view->model();
        if (m->rowCount(view->rootIndex()) == 0 && tries > 0) {
            QTimer::singleShot(20, [&, tries] { look(tries - 1); });
            return;
        }
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible()) labels << l->text();
        for (int c = 0; c < m->columnCount(); ++c) heads << m->headerData(c, Qt::Horizontal).toString();
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(0, c, view->rootIndex()).data().toString();
        d->reject();
    };
    QTimer::singleShot(0, [&] { look(500); });
    chosen = platform::dialogs().chooseExistingFolder(nullptr, QStringLiteral("选择备份路径"), root.path());
    EXPECT_EQ(chosen, QString());
    const QString all = labels.join(u'|') + u'#' + heads.join(u'|') + u'#' + row.join(u'|');
    EXPECT_TRUE(labels.contains(QStringLiteral("查找范围："))) << all.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("目录："))) << all.toStdString();
    EXPECT_EQ(heads, QStringList({QStringLiteral("名称"), QStringLiteral("体积"), QStringLiteral("类型"),
                                  QStringLiteral("修改日期")}));
    ASSERT_EQ(row.size(), 4) << all.toStdString();
    EXPECT_EQ(row[0], QStringLiteral("BACKUP"));
    EXPECT_EQ(row[2], QStringLiteral("文件夹"));
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    EXPECT_EQ(row[3], chinese.toString(modified, QLocale::ShortFormat));
    // No English anywhere the dialog speaks.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    for (const QString& t : labels + heads + row.mid(2)) EXPECT_FALSE(latin.match(t).hasMatch()) << t.toStdString();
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
