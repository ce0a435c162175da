/*
 * Creates the common database on a PostgreSQL server in two stages: a first connection issues
 * CREATE DATABASE, a second one to the new database builds tables, views and indexes in one
 * transaction. Errors from either stage arrive in one handler, which uses the created flag to
 * decide whether to drop the database and the failed pointer to choose the message.
 */
#include "tools/createdb/create_common_database.h"

#include "base/failure_text.h"
#include "db/connection.h"
#include "db/databases.h"
#include "db/schema.h"

namespace vurn::createdb {

int CreationStatementCount() {
    // Indexes are left out because their loop does not advance the bar; 40 tables and 10 views
    // would give 1 + 40 + 10 = 51 steps.
    return 1 + int(db::commonTables().size()) + int(db::commonViews().size());
}

QString CreateCommonDatabase(const ServerLogin& login, const ProgressStep& step) {
    auto advance = [&] {
        if (step) step();
    };
    const QString name = db::pgDatabaseName(db::CommonDatabaseName());
    db::PgParams server = db::PgParams::fromServerName(login.server, login.user, QStringLiteral("postgres"));
    server.password = login.password;
    bool created = false;
    // Which failure the reason belongs to: reaching the server, or the creation.
    const QString* failed = &kServerUnreachableText;
    try {
        {
            db::Connection admin = db::Connection::openPostgres(server);
            failed = &kCreationFailedText;
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, so it runs on its
            // own. If the name is already taken this throws while created is still false, and the
            // existing database is not dropped.
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        }
        created = true;
        advance();
        db::PgParams target = server;
        target.database = name;
        failed = &kServerUnreachableText;
        db::Connection c = db::Connection::openPostgres(target);
        failed = &kCreationFailedText;
        db::Transaction tx(c);
        for (const auto& t : db::commonTables()) {
            c.exec(db::createTableSql(c.engine(), t));
            advance();
        }
        for (const auto& v : db::commonViews()) {
            c.exec(db::createViewSql(v));
            advance();
        }
        for (const auto& i : db::commonIndexes()) c.exec(db::createIndexSql(i));
        tx.commit();
        return QString();
    } catch (const db::DbError& e) {
        if (created) {
            // Leave no half-made database behind: the next run starts clean.
            try {
                // Goes through the postgres database again, since a session cannot drop the
                // database it is connected to.
                db::Connection admin = db::Connection::openPostgres(server);
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (const db::DbError&) {
            }
        }
        return failureText(*failed, e.reason());
    }
}

}  // namespace vurn::createdb
