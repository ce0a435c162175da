#include "db/engine_upkeep.h"

#include "db/native_handle.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vurn::db {

namespace {

qint64 sqlErrorNumber(const QSqlError& e) {
    bool ok = false;
    const qint64 n = e.nativeErrorCode().toLongLong(&ok);
    return ok ? n : qint64(e.type());
}

SqliteCopyFailure failureOf(const QSqlError& e, bool sourceUnopened) {
    return {sourceUnopened, sqlErrorNumber(e), driverFailureText(e)};
}

}  // namespace

std::optional<SqliteCopyFailure> copySqliteDatabase(const QString& source, const QString& target) {
    static QAtomicInt counter;
    const QString connectionName = QStringLiteral("vurn-file-copy-%1").arg(counter.fetchAndAddRelaxed(1));
    std::optional<SqliteCopyFailure> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(source);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kDefaultLockWaitMs));
        if (!db.open()) {
            failure = failureOf(db.lastError(), true);
        } else {
            // VACUUM INTO reads one snapshot, so writers beside it never
            // leave the copy half old and half new.
            QSqlQuery q(db);
            if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
                failure = failureOf(q.lastError(), false);
            } else {
                q.addBindValue(target);
                if (!q.exec()) failure = failureOf(q.lastError(), false);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return failure;
}

qint64 otherSessionsOn(const Connection& c, const QString& serverDatabaseName) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname=? AND pid<>pg_backend_pid()"),
                {serverDatabaseName})
        .toLongLong();
}

qint64 serverSessionId(const Connection& c) { return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }

bool cancelServerStatement(const Connection& c, qint64 sessionId) {
    return c.scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {sessionId}).toBool();
}

}  // namespace vurn::db
