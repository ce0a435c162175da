/*
 * Maps logical set names to server database names and drops databases by such names, both through
 * one identifier check.
 */
#include "accountsets/server_database.h"

#include "db/databases.h"

#include <QRegularExpression>

namespace vurn::accountsets {
namespace {
void requirePlainIdentifier(const QString& name) {
    // One leading character plus up to 62 more gives 63, PostgreSQL's default identifier limit;
    // the server would cut a longer name short.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch()) throw db::DbError::sentence(QStringLiteral("数据库名称 %1 不正确").arg(name));
}
}  // namespace

QString serverDatabaseName(const QString& logicalName) {
    const QString name = db::pgDatabaseName(logicalName);
    requirePlainIdentifier(name);
    return name;
}

void dropServerDatabase(const db::Connection& server, const QString& serverName, bool force) {
    requirePlainIdentifier(serverName);
    // PostgreSQL refuses DROP DATABASE inside a transaction block.
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1%2").arg(serverName, force ? QStringLiteral(" WITH (FORCE)") : QString()));
}

}  // namespace vurn::accountsets
