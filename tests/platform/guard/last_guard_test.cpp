// The programs' application object: an exception that leaves an event
// handler is shown as a message and the program goes on. It runs in a test
// program of its own, since the guard is the application object itself.

#include "platform/guarded_application.h"

#include "base/money.h"
#include "db/connection.h"
#include "support/scripted_dialogs.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace last_guard_test {

using namespace vurn;

TEST(LastGuard, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<platform::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    test::ScriptedDialogs dialogs;
    const db::DbError dbError(QStringLiteral("statement failed"));
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString text;
    };
    const Case cases[] = {
        {"money overflow", [] { (void)(Money::fromRaw(std::numeric_limits<std::int64_t>::max()) + Money::of("1")); },
         QStringLiteral("数量或金额超出范围")},
        {"database failure", [&] { throw dbError; }, dbError.userText()},
        {"anything else", [] { throw std::runtime_error("broken"); },
         QStringLiteral("对不起，程序执行时发生错误，本次操作已经取消！\r原因：broken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        QPushButton button;
        int clicks = 0;
        bool failNext = true;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            if (std::exchange(failNext, false)) c.fail();
        });
        button.show();
        // From a click's handler, through the signal, to the event loop.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{c.text});
        // The button and the program go on.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(dialogs.texts().size(), 1);
    }
}

TEST(LastGuard, AnEventLoopOutlivesAnExceptionFromATimer) {
    test::ScriptedDialogs dialogs;
    QEventLoop loop;
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("timer"); });
    QTimer::singleShot(10, [&] {
        after = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(after);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

}  // namespace last_guard_test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vurn::platform::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
