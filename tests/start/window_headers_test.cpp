// A newcomer finds every window the menu opens by its name: each window class
// the menu table names has a header <Name>.h somewhere under src/.

#include "start/menu_commands.h"

#include <QDirIterator>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QSet<QString> headerNames() {
    QSet<QString> names;
    QDirIterator it(QStringLiteral(VURN_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        names.insert(it.fileInfo().completeBaseName());
    }
    return names;
}

}  // namespace

TEST(WindowHeaders, EveryMenuWindowHasAHeaderOfItsName) {
    const QSet<QString> headers = headerNames();
    ASSERT_TRUE(headers.contains(QStringLiteral("menu_commands"))) << "source tree not found";
    int windows = 0;
    for (const vurn::start::MenuEntry& e : vurn::start::MenuTable()) {
        if (e.window.isEmpty()) continue;
        ++windows;
        EXPECT_TRUE(headers.contains(e.window)) << e.name.toStdString() << ": " << e.window.toStdString() << ".h";
    }
    EXPECT_GT(windows, 0);
}
