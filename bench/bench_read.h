#pragma once
// The floor a report or query is measured against: one hand-written
// statement read bare, every row fetched and some of its values touched so
// that nothing is left unread.

#include "db/connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <vector>

namespace vurn::bench {

// Reads the statement with its values bound and returns the rows read. The
// last `lastNumbers` columns are read as numbers; 0 reads every column as text.
inline qint64 readBare(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values = {},
                       int lastNumbers = 2) {
    QSqlQuery q(c.qt());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i].toVariant(c.engine()));
    q.exec();
    const int columns = q.record().count();
    qint64 rows = 0, touched = 0;
    while (q.next()) {
        ++rows;
        if (lastNumbers == 0) {
            for (int i = 0; i < columns; ++i) touched += q.value(i).toString().size();
        } else {
            for (int i = columns - lastNumbers; i < columns; ++i) touched += q.value(i).toLongLong();
        }
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

}  // namespace vurn::bench
