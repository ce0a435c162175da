#pragma once
// The creation run of the database-creation tool: the common database with
// every table and view on a PostgreSQL server.

#include <QString>

#include <functional>

namespace vurn::createdb {

struct ServerLogin {
    QString server;    // "host", "host:port" or "(local)"
    QString user;
    QString password;  // as typed; used for this run only, never stored
};

// Called after each statement of the run (the database, then each table and
// view), so the window can advance its bar.
using ProgressStep = std::function<void()>;

// The texts a failed run shows, the server's reason under them.
inline const QString kServerUnreachableText = QStringLiteral("无法连接数据库！");
inline const QString kCreationFailedText = QStringLiteral("对不起，系统主库没有建立！");

// Creates the database, then its tables and views in one transaction.
// Returns an empty text on success, otherwise what failed in the tool's own
// words with the server's reason under it: the server could not be reached,
// or the creation failed. A run that fails after creating the database drops
// it again, so the next run starts clean; an existing database is left
// untouched.
QString CreateCommonDatabase(const ServerLogin& login, const ProgressStep& step = {});

// Statements a complete run executes: the database, the tables, the views.
int CreationStatementCount();

}  // namespace vurn::createdb
