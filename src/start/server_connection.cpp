/*
 * Tries out, stores or gives up the server data typed during set-up. TestServerConnection turns a
 * DbError into a result, while saving and abandoning let it through to the caller. SaveServerData
 * commits the server and login first and files the password afterwards, so a failure of the second
 * step leaves the first in force.
 */
#include "start/server_connection.h"

#include "db/connection.h"
#include "db/databases.h"
#include "start/pgpass.h"

namespace vurn::start {

using db::Connection;

db::PgParams ServerTestParams(const QString& server, const QString& login, const QString& password) {
    db::PgParams p =
        db::PgParams::fromServerName(server.trimmed(), login.trimmed(), db::pgDatabaseName(db::CommonDatabaseName()));
    // Handed over directly, so the test does not depend on SaveServerData having filed the
    // password.
    p.password = password.trimmed();
    p.connectTimeoutSeconds = kServerTestTimeoutSeconds;
    return p;
}

ServerTestResult TestServerConnection(const QString& server, const QString& login, const QString& password) {
    ServerTestResult r;
    try {
        Connection c = Connection::openPostgres(ServerTestParams(server, login, password));
        c.close();
        r.ok = true;
        r.message = kServerTestSucceededText;
    } catch (const db::DbError& e) {
        r.message = kServerTestFailedText;
        r.reason = e.message();
    }
    return r;
}

QString messageOf(ServerSaveResult r) {
    switch (r) {
    case ServerSaveResult::Saved: return kServerSavedText;
    case ServerSaveResult::ServerMissing: return kServerMissingText;
    case ServerSaveResult::LoginMissing: return kLoginMissingText;
    // No fixed text here: the reason is in the *error that SaveServerData filled.
    case ServerSaveResult::PasswordFileFailed: return QString();
    }
    return QString();
}

ServerSaveResult SaveServerData(const QString& server, const QString& login, const QString& password, QString* error) {
    if (server.trimmed().isEmpty()) return ServerSaveResult::ServerMissing;
    if (login.trimmed().isEmpty()) return ServerSaveResult::LoginMissing;

    {
        Connection c = Connection::openSqlite(db::SystemFilePath());
        db::Transaction tx(c);
        // Clearing first leaves exactly one row; both statements share the transaction, so the old
        // row is not given up without its successor.
        c.exec(QStringLiteral("DELETE FROM DBINI"));
        // The password column stays empty: the password goes to PostgreSQL's own file.
        c.exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, ?)"), {server, login, QStringLiteral("")});
        tx.commit();
    }

    // Only host, port and user are used from here, so the database name can be empty.
    const db::PgParams p = db::PgParams::fromServerName(server.trimmed(), login.trimmed(), QString());
    // Without a host and port the entry's key becomes localhost:*:*:login, where * matches any
    // port and any database.
    const QString host = p.host.isEmpty() ? QStringLiteral("localhost") : p.host;
    const QString port = p.port > 0 ? QString::number(p.port) : QStringLiteral("*");
    // Any database of the server: the common one and every account set's.
    if (!StorePgPassword(host, port, QStringLiteral("*"), p.user, password.trimmed(), error))
        return ServerSaveResult::PasswordFileFailed;
    return ServerSaveResult::Saved;
}

void AbandonServerSetup() {
    Connection c = Connection::openSqlite(db::SystemFilePath());
    // With no row left, ReadDatabaseMode returns FirstRun; DBINI is not touched.
    c.exec(QStringLiteral("DELETE FROM DBSQL"));
}

}  // namespace vurn::start
