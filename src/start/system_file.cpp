#include "start/system_file.h"

#include "base/program_folder.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>

namespace vurn::start {

using db::Connection;
using db::DbError;
using db::Statement;

namespace {

Connection openSystemFile() { return Connection::openSqlite(db::SystemFilePath()); }

// The settings of one SYSINI row, read completely before any is applied.
struct Settings {
    bool custom = false;
    QString backupPath;
    bool showZeroRows = false;
    bool customColors = false;
    QString colors[3];
    bool autoStart = false;
    bool autoResolution = false;
    QString skin;
};

QString requiredText(const Statement& st, const char* column) {
    const QString name = QString::fromLatin1(column);
    if (st.isNull(name))
        throw DbError(QStringLiteral("系统参数表SYSINI的字段%1没有值").arg(name));
    return st.text(name).trimmed();
}

Settings readSettings(const Connection& c) {
    Statement st(c, QStringLiteral("SELECT MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG FROM SYSINI ORDER BY ID"), {});
    if (!st.next()) throw DbError(QStringLiteral("系统参数表SYSINI中没有记录"));
    Settings s;
    // A flag reads true only when set; NULL reads false.
    s.custom = st.flag("MR");
    s.backupPath = requiredText(st, "SPATH");
    s.showZeroRows = st.flag("BB");
    s.customColors = st.flag("CBIT");
    s.colors[0] = requiredText(st, "C1");
    s.colors[1] = requiredText(st, "C2");
    s.colors[2] = requiredText(st, "C3");
    s.autoStart = st.flag("KJ");
    s.autoResolution = st.flag("FB");
    s.skin = requiredText(st, "FG");
    if (s.skin.isEmpty()) s.skin = kDefaultSkinFile;
    return s;
}

bool readServerFlag(const Connection& c) {
    Statement st(c, QStringLiteral("SELECT ASQL FROM DBSQL"), {});
    if (!st.next()) throw DbError(QStringLiteral("数据库模式表DBSQL中没有记录"));
    return st.flag(0);
}

void apply(Session& s, const Settings& v) {
    s.CustomBackupPath = v.custom;
    s.BackupPath = v.backupPath;
    s.ShowZeroRows = v.showZeroRows;
    s.CustomColors = v.customColors;
    s.GridColor1 = v.colors[0];
    s.GridColor2 = v.colors[1];
    s.GridColor3 = v.colors[2];
    s.AutoStart = v.autoStart;
    s.AutoResolution = v.autoResolution;
    s.SkinFile = v.skin;
}

}  // namespace

QString DefaultBackupPath() {
    return QDir::toNativeSeparators(QDir(ProgramFolder()).filePath(QStringLiteral("BACKUP"))) + QDir::separator();
}

bool EnsureSystemFile() {
    const QString path = db::SystemFilePath();
    if (QFile::exists(path)) return false;
    try {
        Connection c = Connection::openSqlite(path, true);
        db::createSystemFileSchema(c);
    } catch (const DbError&) {
        // A half-made file would read as damaged at every later start.
        QFile::remove(path);
        throw;
    }
    return true;
}

QString LoadSystemSettings(Session& s, db::Databases& d) {
    bool server = false;
    try {
        Connection c = openSystemFile();
        const Settings settings = readSettings(c);
        server = readServerFlag(c);
        apply(s, settings);
    } catch (const DbError& e) {
        return db::connectionFailureText(e.message());
    }
    const QString failure = server ? db::OpenCommonSql(s, d) : db::OpenCommonJet(s, d);
    if (!failure.isEmpty()) return failure;
    s.DbKind = server ? QStringLiteral("1") : QStringLiteral("0");
    return s.DbKind;
}

bool IsDatabaseModeResult(const QString& result) {
    return result == QLatin1String("1") || result == QLatin1String("0");
}

DatabaseMode ReadDatabaseMode() {
    Connection c = openSystemFile();
    Statement st(c, QStringLiteral("SELECT ASQL FROM DBSQL"), {});
    if (!st.next()) return DatabaseMode::FirstRun;
    return st.flag(0) ? DatabaseMode::Server : DatabaseMode::Embedded;
}

void ReadServerData(Session& s) {
    Connection c = openSystemFile();
    Statement st(c, QStringLiteral("SELECT SERVER, UID FROM DBINI ORDER BY ID"), {});
    if (!st.next()) throw DbError(QStringLiteral("服务器参数表DBINI中没有记录"));
    s.ServerName = st.text("SERVER").trimmed();
    s.ServerUser = st.text("UID").trimmed();
}

}  // namespace vurn::start
