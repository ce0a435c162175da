#pragma once
// The operation log DLOGO of the current account set: one row per command
// with today's date, the operator and the action. It keeps itself small:
// once it holds more than 100 rows the next write empties it first.

#include "base/session.h"
#include "db/databases.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vurn {

// The log is emptied before a write that finds more than this many rows.
constexpr int kOperationLogLimit = 100;

// Appends one row (today's date, operator, action); the count, the emptying
// and the insert are one transaction. An empty operator is written as an
// empty text; an operator or action longer than its column is cut to it. Throws db::DbError (the account-set database not open, say).
void WriteOperationLog(db::Connection& accountSet, const QString& operatorName, const QString& action);
// The same for the session's operator on its account-set database.
void WriteOperationLog(const Session& s, db::Databases& d, const QString& action);

struct OperationLogRow {
    QDate date;
    QString operatorName;  // CZY
    QString action;        // MC
};

// Conditions of the log query: a blank text adds no condition, an invalid
// date no bound; texts match anywhere, ignoring case; both dates inclusive.
struct OperationLogFilter {
    QString operatorText;
    QString actionText;
    QDate from;
    QDate to;
};

// The rows that match, newest date first (rows of one day in no set order).
std::vector<OperationLogRow> ReadOperationLog(const db::Connection& accountSet, const OperationLogFilter& filter = {});

}  // namespace vurn
