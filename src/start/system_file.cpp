/*
 * Creates the system file and reads from it the database mode, the server data and the run-time
 * settings. At start-up EnsureSystemFile has to come first, since the readers expect the file and
 * its tables; ReadDatabaseMode then decides whether the server data is needed. LoadSystemSettings
 * reads settings and mode together, fills the session and opens the common database, returning
 * failures as text where the other readers throw.
 */
#include "start/system_file.h"

#include "base/program_folder.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace vurn::start {

using db::Connection;
using db::DbError;
using db::Statement;

namespace {

Connection openSystemFile() { return Connection::openSqlite(db::SystemFilePath()); }

// The settings of the first SYSINI row, read completely before any is
// applied: texts trimmed, an empty skin the default one. A missing row or a
// text column holding NULL fails.
common::SystemSettings readSettings(const Connection& c) {
    const std::optional<common::StoredSettings> row = common::ReadSystemSettings(c, common::SettingsRow::First);
    if (!row) throw DbError::sentence(QStringLiteral("系统参数表SYSINI中没有记录"));
    if (!row->nullTexts.isEmpty())
        throw DbError::sentence(QStringLiteral("系统参数表SYSINI的字段%1没有值").arg(row->nullTexts.first()));
    common::SystemSettings s = row->values;
    // The list holds pointers so that the trimming changes the fields of s itself; a skin name of
    // blanks only thus becomes empty and gets the default below.
    for (QString* t : {&s.backupPath, &s.gridColor1, &s.gridColor2, &s.gridColor3, &s.skinFile}) *t = t->trimmed();
    if (s.skinFile.isEmpty()) s.skinFile = kDefaultSkinFile;
    return s;
}

bool readServerFlag(const Connection& c) {
    Statement st(c, QStringLiteral("SELECT ASQL FROM DBSQL"));
    st.exec();
    // An error here, whereas ReadDatabaseMode takes the same empty table for a first run.
    if (!st.next()) throw DbError::sentence(QStringLiteral("数据库模式表DBSQL中没有记录"));
    return st.flag(0);
}

void apply(Session& s, const common::SystemSettings& v) {
    s.CustomBackupPath = v.customBackupPath;
    s.BackupPath = v.backupPath;
    s.ShowZeroRows = v.showZeroRows;
    s.CustomColors = v.customColors;
    s.GridColor1 = v.gridColor1;
    s.GridColor2 = v.gridColor2;
    s.GridColor3 = v.gridColor3;
    s.AutoStart = v.autoStart;
    s.AutoResolution = v.autoResolution;
    s.SkinFile = v.skinFile;
}

}  // namespace

bool EnsureSystemFile() {
    const QString path = db::SystemFilePath();
    if (QFile::exists(path)) return false;
    // Account sets without their system file: the installation is damaged,
    // and a fresh first run would hide its sets.
    const QDir data(programPath(QStringLiteral("DATA")));
    // Hidden entries count as well. A DATA folder that does not exist gives an empty list, so a
    // new installation passes.
    const QStringList entries = data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(QStringLiteral("SYSTEM"), Qt::CaseInsensitive) != 0)
            throw DbError::sentence(QStringLiteral("系统文件 %1 不存在").arg(QDir::toNativeSeparators(path)));

    // Built under a temporary name and renamed when complete: a start cut
    // short never leaves a half-made file that reads as damaged ever after.
    const QString building =
        path + QStringLiteral(".new-%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'));
    try {
        // The connection lives only inside this block, so it is gone before the file is renamed or
        // removed.
        Connection c = Connection::openSqlite(building, true);
        db::createSystemFileSchema(c);
    } catch (const DbError&) {
        QFile::remove(building);
        // SQLite may leave these companion files beside the database under its name plus a suffix.
        for (const char* sidecar : {"-journal", "-wal", "-shm"}) QFile::remove(building + QLatin1String(sidecar));
        throw;
    }
    // QFile::rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        // Another start may have put its file there first; that one is used and this copy is
        // dropped.
        if (QFile::exists(path)) return false;
        throw DbError::sentence(QStringLiteral("无法建立系统文件 %1").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

bool HasServerData() {
    Connection c = openSystemFile();
    // An empty table counts 0 and gives false, which lets StartupTick return to the first run
    // instead of calling ReadServerData, which would throw.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM DBINI")).toLongLong() > 0;
}

QString LoadSystemSettings(Session& s, db::Databases& d) {
    bool server = false;
    try {
        Connection c = openSystemFile();
        const common::SystemSettings settings = readSettings(c);
        // Both reads must finish before apply, so that an error in either leaves the session
        // unchanged.
        server = readServerFlag(c);
        apply(s, settings);
    } catch (const DbError& e) {
        return db::connectionFailureText(e.reason());
    }
    const QString failure = server ? db::OpenCommonSql(s, d) : db::OpenCommonJet(s, d);
    // The settings applied above stay in the session even when the common database does not open;
    // only DbKind is held back.
    if (!failure.isEmpty()) return failure;
    s.DbKind = server ? QStringLiteral("1") : QStringLiteral("0");
    return s.DbKind;
}

bool IsDatabaseModeResult(const QString& result) {
    return result == QLatin1String("1") || result == QLatin1String("0");
}

DatabaseMode ReadDatabaseMode() {
    Connection c = openSystemFile();
    Statement st(c, QStringLiteral("SELECT ASQL FROM DBSQL"));
    st.exec();
    if (!st.next()) return DatabaseMode::FirstRun;
    return st.flag(0) ? DatabaseMode::Server : DatabaseMode::Embedded;
}

void ReadServerData(Session& s) {
    Connection c = openSystemFile();
    Statement st(c, QStringLiteral("SELECT SERVER, UID FROM DBINI ORDER BY ID"));
    st.exec();
    if (!st.next()) throw DbError::sentence(QStringLiteral("服务器参数表DBINI中没有记录"));
    // SaveServerData stores the name as typed but files the password under the trimmed one, so "
    // srv " must become "srv" here for the two to match.
    s.ServerName = st.text("SERVER").trimmed();
    s.ServerUser = st.text("UID").trimmed();
}

}  // namespace vurn::start
