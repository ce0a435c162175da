#pragma once
// The floor of a streamed result: a statement's rows read forward through
// the engine's own client interface, the fastest streaming read either
// offers, each value's place and length fetched and nothing kept.
// PostgreSQL: a cursor in a transaction of its own, fetched in batches of
// `batchRows` (a million rows held whole would not fit the memory a report
// may take); SQLite: the statement stepped row by row.

#include "db/connection.h"
#include "db/native_handle.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace vurn::bench {

// A row of a native read: the value of a column as its UTF-8 bytes (NULL
// as no bytes).
class NativeRow {
public:
    virtual ~NativeRow() = default;
    virtual int columns() const = 0;
    virtual bool isNull(int i) const = 0;
    virtual const char* text(int i) const = 0;
    virtual int size(int i) const = 0;
};

// Reads the statement with its values bound and returns the rows read;
// `each`, when given, sees every row (outside the timing: to check rows).
inline qint64 streamNative(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values,
                           const std::function<void(const NativeRow&)>& each = {}, int batchRows = 5000) {
    qint64 rows = 0, touched = 0;
    auto touch = [&](const NativeRow& r) {
        ++rows;
        if (each) {
            each(r);
            return;
        }
        for (int i = 0; i < r.columns(); ++i) touched += r.isNull(i) ? 0 : r.size(i) + (r.text(i) != nullptr);
    };
    if (c.isPostgres()) {
        struct Row : NativeRow {
            PGresult* r = nullptr;
            int row = 0;
            int columns() const override { return PQnfields(r); }
            bool isNull(int i) const override { return PQgetisnull(r, row, i) != 0; }
            const char* text(int i) const override { return PQgetvalue(r, row, i); }
            int size(int i) const override { return PQgetlength(r, row, i); }
        } row;
        pg_conn* pg = db::postgresHandle(c.qt());
        auto check = [&](PGresult* r, ExecStatusType want) {
            if (PQresultStatus(r) != want) {
                PQclear(PQexec(pg, "ROLLBACK"));
                db::throwPostgresError(pg, r, sql);
            }
            return r;
        };
        PQclear(check(PQexec(pg, "BEGIN; SET LOCAL cursor_tuple_fraction = 1"), PGRES_COMMAND_OK));
        const db::PostgresParameters p(values);
        const QByteArray declare = "DECLARE vurn_floor NO SCROLL CURSOR FOR " + db::numberedParameters(sql).toUtf8();
        PQclear(check(PQexecParams(pg, declare.constData(), int(p.params.size()), p.types.data(), p.params.data(),
                                   nullptr, nullptr, 0),
                      PGRES_COMMAND_OK));
        const QByteArray fetch = "FETCH " + QByteArray::number(batchRows) + " FROM vurn_floor";
        for (;;) {
            row.r = check(PQexec(pg, fetch.constData()), PGRES_TUPLES_OK);
            const int n = PQntuples(row.r);
            for (row.row = 0; row.row < n; ++row.row) touch(row);
            PQclear(row.r);
            if (n < batchRows) break;
        }
        PQclear(PQexec(pg, "COMMIT"));
    } else {
        struct Row : NativeRow {
            sqlite3_stmt* s = nullptr;
            int columns() const override { return sqlite3_column_count(s); }
            bool isNull(int i) const override { return sqlite3_column_type(s, i) == SQLITE_NULL; }
            const char* text(int i) const override { return reinterpret_cast<const char*>(sqlite3_column_text(s, i)); }
            int size(int i) const override { return sqlite3_column_bytes(s, i); }
        } row;
        sqlite3* db = db::sqliteHandle(c.qt());
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &row.s, nullptr) != SQLITE_OK)
            db::throwSqliteError(db, sql);
        std::vector<QByteArray> bound;
        bound.reserve(values.size());
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant v = values[size_t(i)].toVariant(db::Engine::Sqlite);
            if (v.isNull()) sqlite3_bind_null(row.s, i + 1);
            else if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
                sqlite3_bind_int64(row.s, i + 1, v.toLongLong());
            else {
                bound.push_back(v.toString().toUtf8());
                sqlite3_bind_text(row.s, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(row.s)) == SQLITE_ROW) touch(row);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(row.s);
            db::throwSqliteError(db, sql);
        }
        sqlite3_finalize(row.s);
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

}  // namespace vurn::bench
