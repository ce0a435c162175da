#include "accountsets/backup.h"

#include "accountsets/account_sets.h"
#include "accountsets/server_database.h"
#include "base/program_folder.h"
#include "db/databases.h"
#include "db/engine_upkeep.h"
#include "db/pg_dump_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <system_error>

namespace vurn::accountsets {
namespace {

// A failed step: the number and description the user is shown.
struct Failure {
    qint64 number;
    QString description;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The database's own words come after the program's.
QString copyFailedText(const QString& source, const QString& reason) {
    QString t = QStringLiteral("无法复制数据库文件：") + native(source);
    if (!reason.isEmpty()) t += QStringLiteral("（") + reason + QStringLiteral("）");
    return t;
}

// "VurnCL2003-1-2026-05-12.vzd" -> "VurnCL2003-1-2026-05-12TMP.vzd": the copy
// is made under this name and takes the final name only when complete.
QString temporaryPath(const QString& finalPath) {
    const QFileInfo fi(finalPath);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("TMP.") + fi.suffix());
}

// An empty file readable and writable by its owner only, for the copy to fill:
// the backups hold the books as much as the databases do. A failure names the
// backup file the user knows, not the temporary one.
void makePrivateEmptyFile(const QString& path, const QString& shownPath) {
    QFile::remove(path);  // left by an earlier run that failed
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString folder = QFileInfo(shownPath).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw Failure{qint64(f.error()), QStringLiteral("备份文件夹不存在：") + native(folder)};
        throw Failure{qint64(f.error()), QStringLiteral("无法建立备份文件：") + native(shownPath)};
    }
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Replaces the final file by the finished copy in one step.
void moveIntoPlace(const QString& temporary, const QString& finalPath) {
    std::error_code ec;
    std::filesystem::rename(temporary.toStdString(), finalPath.toStdString(), ec);
    if (ec) throw Failure{ec.value(), QStringLiteral("无法保存备份文件：") + native(finalPath)};
}

// A consistent copy of an SQLite database while other connections use it.
void copySqlite(const QString& source, const QString& target) {
    const std::optional<db::SqliteCopyFailure> failure = db::copySqliteDatabase(source, target);
    if (!failure) return;
    if (failure->sourceUnopened) throw Failure{failure->number, QStringLiteral("无法打开数据库文件：") + native(source)};
    throw Failure{failure->number, copyFailedText(source, failure->reason)};
}

QString pgDumpProgram() {
    QString found = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!found.isEmpty()) return found;
    // Debian keeps the versioned clients out of PATH when the wrapper is missing.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList dirs = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : dirs) {
        const QString candidate = versions.filePath(v + QStringLiteral("/bin/pg_dump"));
        if (QFileInfo(candidate).isExecutable()) return candidate;
    }
    return QStringLiteral("pg_dump");
}

// pg_dump of one server database into the target file, run with an argument
// list (no shell). --no-password: the password file answers or nothing does.
// It waits for a table another workstation holds as long as any other
// statement of the program does, and for the server to answer its opening as
// long as the program's own connections do; past either it fails, so the
// program never waits for it without end.
void dumpServerDatabase(const Session& s, const QString& logicalName, const QString& target) {
    const db::PgParams p = db::serverParams(s, logicalName);
    QString name;
    try {
        name = serverDatabaseName(logicalName);
    } catch (const db::DbError& e) {
        throw Failure{0, e.userText()};
    }
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--lock-wait-timeout=%1").arg(db::kDefaultLockWaitMs),
                     QStringLiteral("--file=") + target};
    if (!p.host.isEmpty()) args << QStringLiteral("--host=") + p.host;
    if (p.port > 0) args << QStringLiteral("--port=") + QString::number(p.port);
    if (!p.user.isEmpty()) args << QStringLiteral("--username=") + p.user;
    args << QStringLiteral("--dbname=") + name;

    QProcess proc;
    proc.setProgram(pgDumpProgram());
    proc.setArguments(args);
    proc.setStandardInputFile(QProcess::nullDevice());
    // pg_dump speaks the desktop's language, as the program's own failed
    // connections do; its lines are read in that language (db::pgDumpWords).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(p.connectTimeoutSeconds));
    env.remove(QStringLiteral("PG_COLOR"));  // no colour codes among its words
    proc.setProcessEnvironment(env);
    proc.start();
    if (!proc.waitForStarted(-1))
        throw Failure{qint64(proc.error()), QStringLiteral("无法启动备份程序：") + native(proc.program())};
    proc.waitForFinished(-1);
    if (proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0) return;
    const QString err = db::pgDumpFailureReason(QString::fromLocal8Bit(proc.readAllStandardError()),
                                                db::pgDumpWords(db::pgDumpMajorVersion(proc.program(), env)),
                                                [&] { return db::serverStatementTimeoutWords(p); });
    const QString reason = err.isEmpty() ? QString() : QStringLiteral("（") + err + QStringLiteral("）");
    if (proc.exitStatus() != QProcess::NormalExit)
        throw Failure{qint64(proc.error()), QStringLiteral("备份程序意外中止：") + name + reason};
    throw Failure{proc.exitCode(), QStringLiteral("无法备份数据库：") + name + reason};
}

}  // namespace

QString BackupErrorText(qint64 number, const QString& description) {
    return QString::number(number) + QStringLiteral("  ") + description;
}

QString BackupFolder(const Session& s) {
    const QString path = s.BackupPath.trimmed();
    return path.isEmpty() ? programPath(QStringLiteral("BACKUP")) : path;
}

QStringList BackupFilePaths(const Session& s, const QDate& today) {
    const QDir folder(BackupFolder(s));
    const QString code = s.CurSetCode;
    if (s.isServerMode())
        return {folder.filePath(db::AccountSetDatabaseName(code) + QStringLiteral(".vzs")),
                folder.filePath(db::CommonDatabaseName() + QStringLiteral(".vzs"))};
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    return {folder.filePath(QStringLiteral("VurnCL2003-%1-%2.vzd").arg(code, date)),
            folder.filePath(QStringLiteral("LOGO-%1.vzd").arg(date))};
}

BackupResult BackupAccountSet(const Session& s, const QDate& today) {
    if (!IsValidSetCode(s.CurSetCode))
        return {BackupOutcome::Failed, BackupErrorText(0, QStringLiteral("账套编号 [%1] 不正确").arg(s.CurSetCode)), {}};
    const QStringList targets = BackupFilePaths(s, today);
    // The account set first, then the common database.
    QStringList done;
    for (int i = 0; i < targets.size(); ++i) {
        const QString& target = targets[i];
        const QString temporary = temporaryPath(target);
        try {
            makePrivateEmptyFile(temporary, target);
            try {
                if (s.isServerMode()) {
                    dumpServerDatabase(s, i == 0 ? db::AccountSetDatabaseName(s.CurSetCode) : db::CommonDatabaseName(),
                                       temporary);
                } else {
                    copySqlite(i == 0 ? db::AccountSetFilePath(s.CurSetCode) : db::SystemFilePath(), temporary);
                }
                moveIntoPlace(temporary, target);
            } catch (...) {
                QFile::remove(temporary);
                throw;
            }
        } catch (const Failure& f) {
            return {BackupOutcome::Failed, BackupErrorText(f.number, f.description), done};
        }
        done << target;
    }
    return {BackupOutcome::Done, QString::fromUtf8(kBackupDoneText), done};
}

}  // namespace vurn::accountsets
