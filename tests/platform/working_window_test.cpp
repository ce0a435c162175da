// The Ctrl+letter keys of a working window, its error reports and the twips
// geometry.
#include "platform/geometry.h"
#include "platform/working_window.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vurn;
using platform::CtrlKeys;
using platform::WorkingWindow;

namespace {

// Key tests send real key events to a shown, active WorkingWindow holding two captioned buttons
// and a line edit, and count clicks with signal spies. The window maps Ctrl plus a letter to the
// button whose caption marks it, unless an explicit binding or block says otherwise; a letter it
// cannot use goes on to the focused control. The remaining tests need no such fixture: they check
// how the letter is read from a caption, how error texts are composed, and how twips become
// pixels.
class KeysTest : public ::testing::Test {
protected:
    KeysTest() {
        auto* layout = new QVBoxLayout(&window);
        print = new QPushButton(QStringLiteral("&P 打 印"), &window);
        quit = new QPushButton(QStringLiteral("&Q 退 出"), &window);
        edit = new QLineEdit(&window);
        layout->addWidget(print);
        layout->addWidget(quit);
        layout->addWidget(edit);
        window.show();
        // hasFocus() is true only inside the active window, so the focus checks depend on this.
        QApplication::setActiveWindow(&window);
    }

    // The window is already visible when a test calls this, so the new button is shown explicitly;
    // a button still hidden would not be pressed. The window owns it.
    QPushButton* addButton(const QString& caption) {
        auto* b = new QPushButton(caption, &window);
        window.layout()->addWidget(b);
        b->show();
        return b;
    }

    // Sends press and release straight to the target widget, with Ctrl and whatever further
    // modifiers the test adds.
    static void ctrl(QWidget* target, Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier) {
        QTest::keyClick(target, key, Qt::ControlModifier | extra);
    }

    // Declared before the window so that it is destroyed after it.
    test::ScriptedDialogs dialogs;
    WorkingWindow window;
    QPushButton* print;
    QPushButton* quit;
    QLineEdit* edit;
};

TEST_F(KeysTest, CtrlAndTheUnderlinedLetterPressesThatButton) {
    QSignalSpy printed(print, &QPushButton::clicked);
    QSignalSpy quitted(quit, &QPushButton::clicked);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 1);
    EXPECT_EQ(quitted.count(), 0);
    ctrl(print, Qt::Key_Q);  // whichever control has the key
    EXPECT_EQ(quitted.count(), 1);
}

TEST_F(KeysTest, OnlyCtrlAloneCounts) {
    QSignalSpy printed(print, &QPushButton::clicked);
    ctrl(&window, Qt::Key_P, Qt::ShiftModifier);
    ctrl(&window, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 0);
}

TEST_F(KeysTest, HiddenOrDisabledButtonIsNotPressed) {
    QSignalSpy printed(print, &QPushButton::clicked);
    // Hidden first, then visible but disabled: either state alone must stop the press. The last
    // press, with both lifted, shows that the spy and the letter do work.
    print->hide();
    ctrl(&window, Qt::Key_P);
    print->show();
    print->setEnabled(false);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 0);
    print->setEnabled(true);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 1);
}

TEST_F(KeysTest, TheVisibleEnabledOneOfTwoButtonsWithTheSameLetterIsPressed) {
    // Pages of a window often carry buttons with the same letter.
    QPushButton* other = addButton(QStringLiteral("&P 预 览"));
    QSignalSpy first(print, &QPushButton::clicked);
    QSignalSpy second(other, &QPushButton::clicked);
    print->setEnabled(false);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 1);
}

// A bound letter reaches the window's button, not the focused line edit's
// own editing key; the line edit's text and selection stay as they were.
TEST_F(KeysTest, WinsOverAFocusedLineEdit) {
    struct Case {
        Qt::Key key;
        const char* caption;
        // Cut and copy act only on a selection, so those cases need one for a stray editing key to
        // leave a trace.
        bool selectAllFirst;
    };
    const Case cases[] = {
        {Qt::Key_A, "&A 增 加", false},  // select all
        {Qt::Key_X, "&X 选 择", true},   // cut
        {Qt::Key_Z, "&Z 撤 销", false},  // undo
        {Qt::Key_Y, "&Y 确 认", false},  // redo
        {Qt::Key_C, "&C 取 消", true},   // copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QPushButton* button = addButton(QString::fromUtf8(c.caption));
        QSignalSpy clicked(button, &QPushButton::clicked);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("hello"));
        if (c.key == Qt::Key_Y) edit->undo();  // something to redo
        // Read after the undo, so in the redo case it is the undone text; a redo slipping through
        // would change it.
        const QString before = edit->text();
        if (c.selectAllFirst) edit->selectAll();
        // A marker text: a cut or copy reaching the line edit would replace it.
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        ctrl(edit, c.key);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(edit->hasSelectedText(), c.selectAllFirst);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        // Removed so that the next case starts with the fixture's own buttons and just one added.
        delete button;
    }
}

TEST_F(KeysTest, AnUnboundLetterStaysWithTheLineEdit) {
    edit->setText(QStringLiteral("hello"));
    // Nothing is selected beforehand, so the selection checked below can come only from Ctrl+A
    // reaching the line edit.
    edit->deselect();
    ctrl(edit, Qt::Key_A);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("hello"));
}

TEST_F(KeysTest, ADisabledButtonLeavesTheKeyToTheLineEdit) {
    QPushButton* add = addButton(QStringLiteral("&A 增 加"));
    // The letter A does belong to a button here, but one that cannot be pressed, so the window
    // must not swallow the key.
    add->setEnabled(false);
    edit->setText(QStringLiteral("hello"));
    edit->deselect();
    ctrl(edit, Qt::Key_A);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("hello"));
}

TEST_F(KeysTest, ButtonsOfAnotherWindowOpenedFromThisOneAreNotPressed) {
    // The dialog is a child object of the window, so its button is among the window's descendants
    // as well. The letter has to stay with buttons of the window itself.
    QDialog child(&window);
    auto* childPrint = new QPushButton(QStringLiteral("&P 打 印"), &child);
    QSignalSpy childPrinted(childPrint, &QPushButton::clicked);
    QSignalSpy printed(print, &QPushButton::clicked);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 1);
    EXPECT_EQ(childPrinted.count(), 0);
}

TEST_F(KeysTest, SwitchedOffTheWindowMapsNoKeys) {
    QSignalSpy printed(print, &QPushButton::clicked);
    window.keys().setEnabled(false);
    ctrl(&window, Qt::Key_P);
    EXPECT_EQ(printed.count(), 0);
}

TEST_F(KeysTest, ExplicitBindingsOverrideTheCaptions) {
    // "Y (not D) presses Delete"; Ctrl+N puts the focus into a box.
    QPushButton* del = addButton(QStringLiteral("&D 删 除"));
    QSignalSpy deleted(del, &QPushButton::clicked);
    window.keys().bind(u'Y', del);
    // Binding Y does not release D, which the caption still claims; the block does that.
    window.keys().block(u'D');
    window.keys().bindFocus(u'N', edit);
    int actions = 0;
    // A binding may also run a function. This one refers to a local counter, so K must not be
    // pressed once the test body has ended.
    window.keys().bind(u'K', [&actions] { ++actions; });

    ctrl(&window, Qt::Key_D);
    EXPECT_EQ(deleted.count(), 0);
    ctrl(&window, Qt::Key_Y);
    EXPECT_EQ(deleted.count(), 1);
    ctrl(&window, Qt::Key_K);
    EXPECT_EQ(actions, 1);

    // Focus is moved away first, so that finding it in the box proves the key put it there.
    print->setFocus();
    ctrl(&window, Qt::Key_N);
    EXPECT_TRUE(edit->hasFocus());
    // A target that cannot take the focus: nothing happens.
    print->setFocus();
    edit->setEnabled(false);
    // press() is called directly to see its result: false says that the letter had no effect.
    EXPECT_FALSE(window.keys().press(u'N'));
    EXPECT_TRUE(print->hasFocus());
}

TEST(CtrlKeysMnemonic, UnderlinedLetterOfACaption) {
    // The letter comes back in upper case wherever the mark stands, so "&e" gives E. A doubled
    // "&&" is a literal ampersand, and a lone "&" at the end marks nothing; both give a null
    // character.
    EXPECT_EQ(CtrlKeys::mnemonic(QStringLiteral("&P 打 印")), QChar(u'P'));
    EXPECT_EQ(CtrlKeys::mnemonic(QStringLiteral("&e 系统运行时的参数设置")), QChar(u'E'));
    EXPECT_EQ(CtrlKeys::mnemonic(QStringLiteral("基本信息(&B)")), QChar(u'B'));
    EXPECT_TRUE(CtrlKeys::mnemonic(QStringLiteral("A && B")).isNull());
    EXPECT_TRUE(CtrlKeys::mnemonic(QStringLiteral("测试连接")).isNull());
    EXPECT_TRUE(CtrlKeys::mnemonic(QStringLiteral("&")).isNull());
}

TEST(WorkingWindowErrors, DescriptionAloneOrNumberBlanksAndDescription) {
    test::ScriptedDialogs dialogs;
    WorkingWindow window;
    window.showError(QStringLiteral("连接中断"));
    window.showError(3021, QStringLiteral("无当前记录"));
    // The last argument is the number of blanks between number and description; without it there
    // are two, as in the 3021 message.
    window.showError(53, QStringLiteral("文件未找到"), 1);
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_EQ(dialogs.texts()[0], QStringLiteral("连接中断"));
    EXPECT_EQ(dialogs.texts()[1], QStringLiteral("3021  无当前记录"));
    EXPECT_EQ(dialogs.texts()[2], QStringLiteral("53 文件未找到"));
    EXPECT_EQ(dialogs.messages()[1].buttons, platform::Buttons::Ok);
}

TEST(Twips, FifteenTwipsMakeAPixel) {
    // Results round to the nearest pixel: 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53 gives 1, and 1764 /
    // 15 = 117.6 gives 118.
    EXPECT_EQ(platform::twips(0), 0);
    EXPECT_EQ(platform::twips(7), 0);
    EXPECT_EQ(platform::twips(8), 1);
    EXPECT_EQ(platform::twips(15), 1);
    EXPECT_EQ(platform::twips(1764), 118);
    EXPECT_EQ(platform::twips(8100), 540);

    QWidget parent;
    auto* child = new QWidget(&parent);
    platform::placeTwips(child, 150, 270, 1635, 5625);
    // Position and size are each divided by 15: 150 to 10, 270 to 18, 1635 to 109, 5625 to 375.
    EXPECT_EQ(child->geometry(), QRect(10, 18, 109, 375));

    WorkingWindow window;
    window.setFixedTwipsSize(4680, 2685);
    // 4680 / 15 = 312 and 2685 / 15 = 179. Minimum and maximum being equal is what keeps the user
    // from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(312, 179));
    EXPECT_EQ(window.maximumSize(), QSize(312, 179));
}

}  // namespace
