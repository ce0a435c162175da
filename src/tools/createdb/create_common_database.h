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

// Creates the database, then its tables and views in one transaction.
// Returns an empty text on success, otherwise the server's description of
// the failure. A run that fails after creating the database drops it again,
// so the next run starts clean; an existing database is left untouched.
QString CreateCommonDatabase(const ServerLogin& login, const ProgressStep& step = {});

// Statements a complete run executes: the database, the tables, the views.
int CreationStatementCount();

}  // namespace vurn::createdb
