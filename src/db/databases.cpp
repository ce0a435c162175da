/*
 * Works out where each database lives and opens the program's two long-lived connections. The four
 * Open functions run through openInto, which turns a DbError into message text, while
 * openCommonConnection called directly lets it through. The server prefix is shared state read
 * each time server parameters are built, so a change affects later opens only.
 */
#include "db/databases.h"

#include "base/failure_text.h"
#include "base/program_folder.h"
#include "db/schema.h"


namespace vurn::db {
namespace {
QString& serverPrefix() {
    static QString p;
    return p;
}
}  // namespace

QString SystemFilePath() { return programPath(QStringLiteral("DATA/SYSTEM/LOGO.vzd")); }

QString AccountSetFilePath(const QString& setCode) {
    // The single arg() fills both places: code "001" gives DATA/001/VurnCL2003-001.vzd.
    return programPath(QStringLiteral("DATA/%1/VurnCL2003-%1.vzd").arg(setCode));
}

QString CommonDatabaseName() { return QStringLiteral("VurnCL2003ZT"); }
QString AccountSetDatabaseName(const QString& setCode) { return QStringLiteral("VurnCL2003") + setCode; }
// The prefix is joined before lowering, so "T1_" and "VurnCL2003ZT" give "t1_vurncl2003zt".
QString pgDatabaseName(const QString& name) { return (serverPrefix() + name).toLower(); }
void setServerDatabasePrefix(const QString& prefix) { serverPrefix() = prefix; }

PgParams serverParams(const Session& s, const QString& databaseName) {
    return PgParams::fromServerName(s.ServerName, s.ServerUser, pgDatabaseName(databaseName));
}

QString connectionFailureText(const QString& reason) {
    return failureText(QStringLiteral("无法连接数据库！"), reason) + QStringLiteral("\r请退出！");
}

Connection openCommonConnection(const Session& s, bool server) {
    Connection c = server ? Connection::openPostgres(serverParams(s, CommonDatabaseName()))
                          : Connection::openSqlite(SystemFilePath());
    createPerConnectionTables(c);
    return c;
}

namespace {
template <typename Open>
QString openInto(Connection& target, Open open) {
    // Dropping the old connection first matters: if open() throws, the assignment below never
    // happens and the target stays unopened instead of keeping the previous database.
    target = Connection();
    try {
        target = open();
        return QString();
    } catch (const DbError& e) {
        // Only DbError becomes text; any other exception reaches the caller.
        return connectionFailureText(e.reason());
    }
}
}  // namespace

QString OpenCommonSql(const Session& s, Databases& d) {
    return openInto(d.CommonDatabase, [&] { return openCommonConnection(s, true); });
}

QString OpenCommonJet(const Session& s, Databases& d) {
    return openInto(d.CommonDatabase, [&] { return openCommonConnection(s, false); });
}

QString OpenAccountSetSql(const Session& s, Databases& d) {
    return openInto(d.AccountSetDatabase, [&] {
        return Connection::openPostgres(serverParams(s, AccountSetDatabaseName(s.CurSetCode)));
    });
}

QString OpenAccountSetJet(const Session& s, Databases& d) {
    return openInto(d.AccountSetDatabase, [&] { return Connection::openSqlite(AccountSetFilePath(s.CurSetCode)); });
}

}  // namespace vurn::db
