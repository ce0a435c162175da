/*
 * Opens the system file, checks and reads its SYSINI table, and runs the settings window on the
 * result until the user is done. OpenSettingsTool reports problems as text in failure;
 * RunSettingsTool shows that text and returns 1 before any event loop starts.
 */
#include "tools/settings/settings_tool.h"

#include "admin/FrmSYSINI.h"
#include "db/databases.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace vurn::settingstool {

SettingsToolStart OpenSettingsTool() {
    SettingsToolStart start;
    const QString path = db::SystemFilePath();
    if (!QFile::exists(path)) {
        start.failure = QStringLiteral("对不起，系统文件 [%1] 不存在，无法进行系统参数设置！").arg(QDir::toNativeSeparators(path));
        return start;
    }
    try {
        auto c = std::make_shared<db::Connection>(db::Connection::openSqlite(path));
        if (!c->tableExists(QStringLiteral("SYSINI"))) {
            start.failure = QStringLiteral("对不起，系统文件中没有系统参数表 [SYSINI]，无法进行系统参数设置！");
            return start;
        }
        if (const auto row = common::ReadSystemSettings(*c, common::SettingsRow::Last)) start.values = row->values;
        // Handed over last, so systemFile stays null whenever failure has been filled in,
        // including when reading the settings throws.
        start.systemFile = std::move(c);
    } catch (const db::DbError& e) {
        start.failure = db::connectionFailureText(e.reason());
    }
    return start;
}

int RunSettingsTool() {
    SettingsToolStart start = OpenSettingsTool();
    if (!start.failure.isEmpty()) {
        platform::information(nullptr, start.failure);
        return 1;
    }
    // The save callback captures this shared pointer by value, which keeps the connection open for
    // as long as the window can still write through it.
    std::shared_ptr<db::Connection> file = start.systemFile;
    admin::FrmSYSINI window(start.values, admin::FrmSYSINI::Role::SettingsTool,
                            [file](const common::SystemSettings& s) { common::ReplaceSystemSettings(*file, s); });
    // Quit, the close box, a completed save or restore: each ends the tool.
    QObject::connect(&window, &QDialog::finished, qApp, [] { QCoreApplication::exit(0); });
    window.show();
    return QCoreApplication::exec();
}

}  // namespace vurn::settingstool
