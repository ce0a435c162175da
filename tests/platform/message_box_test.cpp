// The real message box of the dialogs seam stays within the screen: a text
// of a few lines shows in Qt's own box as before; a text taller than the
// screen (a delete refusal naming 24,000 records in use) shows in a box that
// fits the screen's available area, its buttons within reach and its text in
// a view that scrolls, with the icon, title, buttons and keys of Qt's box.
#include "platform/chinese_texts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vurn;

namespace {

const QString kHeading = QStringLiteral("对不起，选中的仓库不能删除：");

QString recordLine(int record) {
    return QStringLiteral("[%1 三号仓库] 仍被账套 [001 华东项目部] 的入库凭单、出库凭单使用")
        .arg(record, 5, 10, QLatin1Char('0'));
}

// A delete refusal as the disabled-records window writes it: the heading and
// a line per record in use, each after a "\r".
QString refusal(int records) {
    QString text = kHeading;
    for (int r = 1; r <= records; ++r) text += u'\r' + recordLine(r);
    return text;
}

// Runs `look` on the modal box the seam shows, from the box's own event
// loop, and then closes the box if `look` left it open, so a failed check
// never leaves the test waiting on it.
void whenShown(std::function<void(QDialog*)> look, int tries = 6000, int delayMs = 0) {
    QTimer::singleShot(delayMs, [look = std::move(look), tries]() mutable {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) {
            if (tries > 0) whenShown(std::move(look), tries - 1, 10);
            else ADD_FAILURE() << "no box was shown";
            return;
        }
        look(box);
        if (box->isVisible()) box->reject();
    });
}

QPushButton* buttonCaptioned(QWidget* box, const QString& caption) {
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Through the seam, as a window shows it: the box within the available
// area, its default button visible on the screen, and a text of 24,000
// lines in a read-only view that scrolls from the first line to the last,
// each "\r" a line break.
TEST(MessageBoxTest, AShortTextInQtsBoxALongOneInAScrollingBoxThatFitsTheScreen) {
    platform::installChineseTexts();
    const struct {
        int records;
        bool question;
    } cases[] = {{3, false}, {24000, false}, {24000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << (c.question ? " records, question" : " records"));
        const QString text = refusal(c.records);
        const QString caption = c.question ? QStringLiteral("是(&Y)") : QStringLiteral("确定");
        bool seen = false;
        whenShown([&](QDialog* box) {
            seen = true;
            const QRect area = box->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(box->frameGeometry())) << box->frameGeometry().height() << " px tall";
            QPushButton* answer = buttonCaptioned(box, caption);
            ASSERT_NE(answer, nullptr);
            EXPECT_TRUE(answer->isVisible());
            EXPECT_TRUE(answer->isDefault());
            EXPECT_TRUE(area.contains(globalRect(answer)));
            auto* view = box->findChild<QPlainTextEdit*>();
            if (c.records < 10) {
                auto* qt = qobject_cast<QMessageBox*>(box);
                ASSERT_NE(qt, nullptr);
                EXPECT_EQ(qt->text(), QString(text).replace(u'\r', u'\n'));
                EXPECT_EQ(view, nullptr);
            } else {
                ASSERT_NE(view, nullptr);
                EXPECT_TRUE(view->isVisible());
                EXPECT_TRUE(area.contains(globalRect(view)));
                EXPECT_TRUE(view->isReadOnly());
                EXPECT_TRUE(view->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                                   Qt::TextSelectableByKeyboard));
                const QTextDocument* doc = view->document();
                EXPECT_EQ(doc->blockCount(), c.records + 1);
                EXPECT_EQ(doc->firstBlock().text(), kHeading);
                EXPECT_EQ(doc->lastBlock().text(), recordLine(c.records));
                // The scroll range reaches every line, and its end shows the last.
                QScrollBar* bar = view->verticalScrollBar();
                EXPECT_GT(bar->maximum(), 0);
                EXPECT_GE(bar->maximum() + bar->pageStep(), doc->blockCount());
                bar->setValue(bar->maximum());
                const QPoint bottom(view->viewport()->width() / 2, view->viewport()->height() - 2);
                EXPECT_EQ(view->cursorForPosition(bottom).blockNumber(), c.records);
                // No label carries the text: laying it all out is what froze.
                for (const QLabel* l : box->findChildren<QLabel*>()) EXPECT_TRUE(l->text().isEmpty());
            }
            answer->click();
        });
        if (c.question) EXPECT_TRUE(platform::askYesNo(nullptr, text));
        else platform::information(nullptr, text);
        EXPECT_TRUE(seen);
    }
}

// Every length fits, around the height where Qt's box gives way to the
// scrolling one too: refusals of 1 to 60 records, a line of no break, and
// lines of Latin words (wrapped at blanks).
TEST(MessageBoxTest, ABoxOfAnyLengthFitsTheScreen) {
    platform::installChineseTexts();
    QStringList texts;
    for (int records = 1; records <= 60; ++records) texts << refusal(records);
    texts << QString(20000, QChar(u'仓'));
    QString words;
    for (int i = 0; i < 40; ++i) words += QStringLiteral("Warehouse %1 is still used by the stock book ").arg(i).repeated(3) + u'\r';
    texts << words;
    // In the platform's font and in the program's.
    const QFont platformFont = QApplication::font();
    for (const QFont& font : {platformFont, platform::programFont()}) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        bool sawQts = false, sawScrolling = false;
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << text.size() << " characters, " << text.count(u'\r') + 1 << " lines");
            const std::unique_ptr<QDialog> box =
                platform::messageBox(nullptr, text, platform::Icon::Information, platform::Buttons::Ok, QString());
            box->show();
            const QRect area = box->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(box->frameGeometry())) << box->frameGeometry().height() << " px tall";
            QPushButton* ok = buttonCaptioned(box.get(), QStringLiteral("确定"));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(area.contains(globalRect(ok)));
            (qobject_cast<QMessageBox*>(box.get()) ? sawQts : sawScrolling) = true;
            box->hide();
        }
        EXPECT_TRUE(sawQts);
        EXPECT_TRUE(sawScrolling);
    }
    QApplication::setFont(platformFont);
}

// The scrolling box is Qt's box but for the text: the same title, icon,
// captions in the same order, default button, and answers to Enter and Esc.
TEST(MessageBoxTest, TheScrollingBoxHasQtsTitleIconButtonsAndKeys) {
    platform::installChineseTexts();
    using platform::Buttons;
    using platform::Icon;
    const struct {
        Icon icon;
        Buttons buttons;
        const char* title;
    } cases[] = {
        {Icon::Information, Buttons::Ok, ""},        {Icon::Warning, Buttons::Ok, ""},
        {Icon::Critical, Buttons::Ok, "操作提示"},   {Icon::None, Buttons::Ok, ""},
        {Icon::Question, Buttons::YesNo, ""},        {Icon::Question, Buttons::YesNoCancel, ""},
        {Icon::Warning, Buttons::OkCancel, ""},      {Icon::Critical, Buttons::RetryCancel, ""},
    };
    const QString longText = refusal(24000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.icon) << '/' << int(c.buttons) << ' ' << c.title);
        const QString title = QString::fromUtf8(c.title);
        const std::unique_ptr<QDialog> plainBox = platform::messageBox(nullptr, refusal(3), c.icon, c.buttons, title);
        const std::unique_ptr<QDialog> tall = platform::messageBox(nullptr, longText, c.icon, c.buttons, title);
        auto* plain = qobject_cast<QMessageBox*>(plainBox.get());
        ASSERT_NE(plain, nullptr);
        ASSERT_EQ(qobject_cast<QMessageBox*>(tall.get()), nullptr);
        plain->show();
        tall->show();

        EXPECT_EQ(tall->windowTitle(), plain->windowTitle());
        EXPECT_EQ(tall->windowTitle(), title.isEmpty() ? platform::programTitle() : title);
        QImage icon;
        for (const QLabel* l : tall->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) icon = l->pixmap().toImage();
        EXPECT_EQ(icon, plain->iconPixmap().toImage());
        EXPECT_EQ(icon.isNull(), c.icon == Icon::None);

        // Captions from left to right, and the default one.
        const auto buttonsOf = [](QDialog* box, QString* defaultCaption) {
            QList<QPushButton*> row = box->findChildren<QPushButton*>();
            std::sort(row.begin(), row.end(),
                      [](QPushButton* a, QPushButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
            QStringList captions;
            for (QPushButton* b : row) {
                captions << b->text();
                if (b->isDefault()) *defaultCaption = b->text();
            }
            return captions;
        };
        QString plainDefault, tallDefault;
        EXPECT_EQ(buttonsOf(tall.get(), &tallDefault), buttonsOf(plain, &plainDefault));
        EXPECT_EQ(tallDefault, plainDefault);
        EXPECT_FALSE(tallDefault.isEmpty());

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
            plain->show();
            tall->show();
            QTest::keyClick(plain, key);
            QTest::keyClick(tall.get(), key);
            EXPECT_FALSE(plain->isVisible());
            EXPECT_FALSE(tall->isVisible());
            ASSERT_NE(plain->clickedButton(), nullptr);
            EXPECT_EQ(platform::answerOf(tall->result()), platform::answerOf(plain->standardButton(plain->clickedButton())));
        }
    }
}

}  // namespace
