/*
 * Writes the operation log and queries it back. Both write overloads end in the one that takes a
 * connection, which locks DLOGO, counts, empties the table if needed and inserts before a single
 * commit. Reading builds its WHERE clause from the filter fields that are set and passes the time
 * bounds on as given, to be compared with stored whole seconds.
 */
#include "common/operation_log.h"

#include "db/column_width.h"
#include "db/dialect.h"

#include <QStringList>

namespace vurn {

using db::Connection;
using db::Statement;
using db::Value;

namespace {
// Held to the column's width: PostgreSQL would refuse a longer text (and with
// it the command being logged) where SQLite keeps it.
QString logText(const char* column, const QString& t) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, QStringLiteral("DLOGO"), QLatin1String(column),
                             t.isNull() ? QStringLiteral("") : t);
}
}  // namespace

QDateTime operationLogNow() {
    // Whole seconds: the stored text and the bound values compare alike.
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void WriteOperationLog(Connection& accountSet, const QString& operatorName, const QString& action) {
    // The transaction must be open before the lock is taken, so that the lock covers the count,
    // the delete and the insert together.
    db::Transaction tx(accountSet);
    // Two workstations on one set would otherwise both empty or both pass the limit.
    db::dialect::lockTableForWrite(accountSet, QStringLiteral("DLOGO"));
    const qint64 count = accountSet.scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO")).toLongLong();
    // The test is strictly greater: 100 rows become 101, and the write that finds 101 deletes them
    // all and leaves only its own row.
    if (count > kOperationLogLimit) accountSet.exec(QStringLiteral("DELETE FROM DLOGO"));
    accountSet.exec(QStringLiteral("INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)"),
                    {operationLogNow(), logText("CZY", operatorName), logText("MC", action)});
    tx.commit();
}

void WriteOperationLog(const Session& s, db::Databases& d, const QString& action) {
    WriteOperationLog(d.AccountSetDatabase, s.OperatorName, action);
}

std::vector<OperationLogRow> ReadOperationLog(const Connection& accountSet, const OperationLogFilter& filter) {
    QStringList conditions;
    // Each condition is added together with its value, so the question marks in the joined text
    // and the bound values keep the same order.
    std::vector<Value> values;
    // Trimming serves only this test; the pattern is built from the text as typed.
    if (!filter.operatorText.trimmed().isEmpty()) {
        conditions << db::dialect::likeClause(accountSet.engine(), QStringLiteral("CZY"));
        values.push_back(db::dialect::containsPattern(filter.operatorText));
    }
    if (!filter.actionText.trimmed().isEmpty()) {
        conditions << db::dialect::likeClause(accountSet.engine(), QStringLiteral("MC"));
        values.push_back(db::dialect::containsPattern(filter.actionText));
    }
    if (filter.from.isValid()) {
        conditions << QStringLiteral("RQ >= ?");
        values.push_back(filter.from);
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("RQ <= ?");
        values.push_back(filter.to);
    }
    QString sql = QStringLiteral("SELECT RQ, CZY, MC FROM DLOGO");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY RQ DESC");

    Statement st(accountSet, sql);
    st.exec(values);
    std::vector<OperationLogRow> rows;
    while (st.next()) rows.push_back({st.timestamp(0), st.text(1), st.text(2)});
    return rows;
}

}  // namespace vurn
