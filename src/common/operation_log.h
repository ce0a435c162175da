#pragma once
// The operation log DLOGO of the current account set: one row per command
// with the date and time of day (to the second), the operator and the action. It keeps itself small:
// once it holds more than 100 rows the next write empties it first.

#include "base/session.h"
#include "db/databases.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace vurn {

// The time a row written now holds (whole seconds).
QDateTime operationLogNow();

// The log is emptied before a write that finds more than this many rows.
constexpr int kOperationLogLimit = 100;

// Appends one row (now, operator, action); the count, the emptying
// and the insert are one transaction. An empty operator is written as an
// empty text; an operator or action longer than its column is cut to it. Throws db::DbError (the account-set database not open, say).
void WriteOperationLog(db::Connection& accountSet, const QString& operatorName, const QString& action);
// The same for the session's operator on its account-set database.
void WriteOperationLog(const Session& s, db::Databases& d, const QString& action);

struct OperationLogRow {
    QDateTime time;  // RQ
    QString operatorName;  // CZY
    QString action;        // MC
};

// Conditions of the log query: a blank text adds no condition, an invalid
// time no bound; a text matches anywhere as typed (blanks kept), ignoring
// letter case, its wildcards plain characters; both bounds inclusive.
struct OperationLogFilter {
    QString operatorText;
    QString actionText;
    QDateTime from;
    QDateTime to;
};

// The rows that match, newest first.
std::vector<OperationLogRow> ReadOperationLog(const db::Connection& accountSet, const OperationLogFilter& filter = {});

}  // namespace vurn
