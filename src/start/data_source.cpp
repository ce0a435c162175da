/*
 * Writes ODBC data sources for the current user. Each public function turns its arguments into an
 * ordered list of keys and values, and one shared writer creates the named section, adds the keys
 * and passes back the installer's message on failure.
 */
#include "start/data_source.h"

#include "db/connection.h"
#include "db/databases.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <odbcinst.h>

namespace vurn::start {
namespace {

using Attributes = QList<QPair<QString, QString>>;

QString installerError() {
    // Record 1 is the first error the installer kept; a fixed text stands in when it kept none.
    DWORD code = 0;
    char text[512] = {};
    WORD length = 0;
    if (SQLInstallerError(1, &code, text, sizeof text, &length) == SQL_NO_DATA) return QStringLiteral("ODBC installer error");
    return QString::fromUtf8(text);
}

bool writeUserDataSource(const QString& name, const QString& driver, const Attributes& attributes, QString* error) {
    // The installer's mode applies to the whole process, so it is saved here and put back on
    // success and failure alike.
    UWORD previous = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previous);
    SQLSetConfigMode(ODBC_USER_DSN);
    const QByteArray dsn = name.toUtf8();
    // Writing the source first removes an older one of the same name with all its keys.
    bool ok = SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData());
    for (const auto& [key, value] : attributes) {
        // The first failure ends the writing, but keys already written stay in the file.
        if (!ok) break;
        ok = SQLWritePrivateProfileString(dsn.constData(), key.toUtf8().constData(), value.toUtf8().constData(),
                                          "odbc.ini");
    }
    // The message is fetched before the mode is restored, since another installer call may clear
    // it.
    if (!ok && error) *error = installerError();
    SQLSetConfigMode(previous);
    return ok;
}

}  // namespace

bool CreateAccessDsn(const QString& path, const QString& name, QString* error) {
    return writeUserDataSource(name, kEmbeddedOdbcDriver,
                               {{QStringLiteral("Description"), QStringLiteral("Ketro软件")},
                                {QStringLiteral("Database"), path}},
                               error);
}

bool CreateSqlServerDsn(const QString& name, const QString& login, const QString& server, QString* error) {
    const db::PgParams p =
        db::PgParams::fromServerName(server, login.trimmed(), db::pgDatabaseName(db::CommonDatabaseName()));
    // An empty host and a port of 0 are written as localhost and 5432, so both keys always have a
    // usable value.
    return writeUserDataSource(name, kServerOdbcDriver,
                               {{QStringLiteral("Description"), name},
                                {QStringLiteral("Servername"), p.host.isEmpty() ? QStringLiteral("localhost") : p.host},
                                {QStringLiteral("Port"), QString::number(p.port > 0 ? p.port : 5432)},
                                {QStringLiteral("Database"), p.database},
                                {QStringLiteral("Username"), p.user}},
                               error);
}

}  // namespace vurn::start
