#include "db/native_handle.h"

#include "base/iso_date.h"
#include "db/whole_number.h"

#include <QAtomicInt>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace vurn::db {

namespace {

template <class Handle>
Handle* handleOf(const QSqlDatabase& db, const char* typeName, const QString& engine) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        throw DbError::fault(QStringLiteral("the %1 connection has no handle").arg(engine));
    Handle* h = *static_cast<Handle* const*>(handle.constData());
    if (!h) throw DbError::fault(QStringLiteral("the %1 connection has no handle").arg(engine));
    return h;
}

}  // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db) { return handleOf<sqlite3>(db, "sqlite3*", QStringLiteral("SQLite")); }

pg_conn* postgresHandle(const QSqlDatabase& db) {
    return handleOf<pg_conn>(db, "pg_conn*", QStringLiteral("PostgreSQL"));
}

void refuseOverflow(Engine engine, const QString& code, const QString& message) {
    const bool overflow = engine == Engine::Postgres
                              ? code == u"22003"  // numeric_value_out_of_range
                              : (code.toInt() & 0xff) == SQLITE_ERROR && message.trimmed() == u"integer overflow";
    if (overflow) throw MoneyOverflow();
}

void throwSqliteError(sqlite3* db, const QString& sql) {
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    refuseOverflow(Engine::Sqlite, QString::number(code), message);
    DbError::Kind kind = DbError::Kind::Other;
    if (code == SQLITE_CONSTRAINT && message.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        kind = DbError::Kind::DuplicateKey;
    else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        kind = DbError::Kind::InUse;
    throw DbError(message, sql, kind);
}

void throwPostgresError(pg_conn* conn, pg_result* result, const QString& sql) {
    QString message = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
    const QString state = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    if (result) PQclear(result);
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    refuseOverflow(Engine::Postgres, state, message);
    // The state on a line of its own at the end, as the Qt driver gives it.
    if (!state.isEmpty()) message += QStringLiteral("\n(%1)").arg(state);
    throw DbError::fromServer(message, sql,
                              PQstatus(conn) != CONNECTION_OK ? DbError::Kind::ConnectionLost : postgresErrorKind(state));
}

qint64 postgresFigure(const pg_result* result, int row, int column) {
    const char* text = PQgetvalue(result, row, column);
    const int size = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case 700:  // float4
    case 701:  // float8
        return realWholePart(text, size);
    default: return wholePart(text, size);
    }
}

void execPostgresScript(const Connection& c, const QByteArray& sql) {
    pg_conn* pg = postgresHandle(c.qt());
    PGresult* r = PQexec(pg, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throwPostgresError(pg, r, QString::fromUtf8(sql));
    PQclear(r);
}

QString numberedParameters(const QString& sql) {
    return replacePlaceholders(sql, [](int i) { return QStringLiteral("$%1").arg(i + 1); });
}

PostgresRows::PostgresRows(pg_result* result, const QString& sql) : result_(result), sql_(sql) {}

PostgresRows::~PostgresRows() { PQclear(result_); }

bool PostgresRows::next() {
    if (row_ + 1 >= rows()) {
        row_ = rows();
        return false;
    }
    ++row_;
    return true;
}

int PostgresRows::rows() const { return PQntuples(result_); }

QString PostgresRows::command() const { return QString::fromUtf8(PQcmdStatus(result_)); }

int PostgresRows::indexOf(const QString& column) const {
    for (int i = 0; i < PQnfields(result_); ++i)
        if (QString::fromUtf8(PQfname(result_, i)).compare(column, Qt::CaseInsensitive) == 0) return i;
    throw DbError::fault(QStringLiteral("no column %1").arg(column), sql_);
}

int PostgresRows::cell(int i) const {
    if (row_ < 0 || row_ >= rows()) throw DbError::fault(QStringLiteral("no current row"), sql_);
    if (i < 0 || i >= PQnfields(result_)) throw DbError::fault(QStringLiteral("no column number %1").arg(i), sql_);
    return i;
}

bool PostgresRows::isNull(int i) const { return PQgetisnull(result_, row_, cell(i)) != 0; }

QString PostgresRows::text(int i) const {
    if (isNull(i)) return QString();
    return QString::fromUtf8(PQgetvalue(result_, row_, i), PQgetlength(result_, row_, i));
}

qint64 PostgresRows::integer(int i) const {
    if (isNull(i)) return 0;
    return postgresFigure(result_, row_, i);
}

QDate PostgresRows::date(int i) const {
    // The driver's session shows dates in ISO form.
    return isNull(i) ? QDate() : isoDateOf(PQgetvalue(result_, row_, i), std::size_t(PQgetlength(result_, row_, i)));
}

namespace {

Oid typeOid(const QString& type) {
    if (type == u"BIGINT") return 20;
    if (type == u"DATE") return 1082;
    if (type == u"TIMESTAMP") return 1114;
    return 25;  // TEXT
}


QByteArray newStatementName() {
    static QAtomicInt counter;
    return QByteArrayLiteral("vurn_batch_") + QByteArray::number(counter.fetchAndAddRelaxed(1));
}

}  // namespace

PostgresParameters::PostgresParameters(const std::vector<Value>& values) {
    texts.reserve(values.size());
    for (const Value& v : values) {
        const QString type = v.pgType();
        const QVariant bound = v.toVariant(Engine::Postgres);
        types.push_back(type.isEmpty() ? 0 : typeOid(type));
        if (type.isEmpty() || bound.isNull() || (bound.metaType().id() == QMetaType::QString && bound.toString().isNull())) {
            params.push_back(nullptr);
            continue;
        }
        texts.push_back(bound.toString().toUtf8());
        params.push_back(texts.back().constData());
    }
}

PostgresAnswers::PostgresAnswers(pg_conn* conn, int requests) : results_(size_t(std::max(requests, 0)), nullptr) {
    // Each request's answers end with a null; the synchronisation has none
    // after it, and may come early when fewer requests went out.
    for (int i = 0; i < requests && !synced_; ++i) {
        while (PGresult* r = PQgetResult(conn)) {
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                synced_ = true;
                break;
            }
            if (status == PGRES_FATAL_ERROR && !failure_) {
                failure_ = r;
                failedRequest_ = i;
            } else if ((status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && !results_[size_t(i)]) {
                results_[size_t(i)] = r;
            } else {
                PQclear(r);
            }
        }
    }
    while (!synced_) {
        PGresult* r = PQgetResult(conn);
        if (!r) break;
        synced_ = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
    }
}

PostgresAnswers::~PostgresAnswers() {
    for (PGresult* r : results_) PQclear(r);
    PQclear(failure_);
}

pg_result* PostgresAnswers::take(int i) {
    if (i < 0 || i >= int(results_.size())) return nullptr;
    return std::exchange(results_[size_t(i)], nullptr);
}

pg_result* PostgresAnswers::takeFailure() { return std::exchange(failure_, nullptr); }

PostgresBatch::PostgresBatch(const Connection& c) : c_(c) {}

PostgresBatch::~PostgresBatch() {
    try {
        if (prepared_.isEmpty() || !c_.isOpen()) return;
        pg_conn* pg = postgresHandle(c_.qt());
        if (pg != preparedOn_ || PQpipelineStatus(pg) != PQ_PIPELINE_OFF) return;
        for (const QByteArray& name : std::as_const(prepared_)) PQclear(PQexec(pg, ("DEALLOCATE " + name).constData()));
    } catch (const DbError&) {
        // The connection is gone, and its statements with it.
    }
}

pg_conn* PostgresBatch::handle() {
    pg_conn* pg = postgresHandle(c_.qt());
    // A connection opened afresh knows none of the statements prepared before.
    if (pg != preparedOn_) {
        prepared_.clear();
        preparedOn_ = pg;
    }
    return pg;
}

void PostgresBatch::add(const QString& sql, const std::vector<Value>& values) { queued_.push_back({sql, values}); }

PostgresRows& PostgresBatch::rows(int i) {
    if (i < 0 || i >= int(rows_.size()) || !rows_[size_t(i)]) throw DbError::fault(QStringLiteral("no result number %1").arg(i));
    return *rows_[size_t(i)];
}

void PostgresBatch::run() {
    const std::vector<Queued> queued = std::exchange(queued_, {});
    rows_.clear();
    rows_.resize(queued.size());
    sent_ = 0;
    refused_ = -1;
    pg_conn* pg = handle();
    if (queued.empty()) return;
    if (PQenterPipelineMode(pg) != 1) throwPostgresError(pg, nullptr, queued.front().sql);
    // What was sent, in order: a statement's preparation (index -1 - i) or
    // its run (i).
    std::vector<int> sent;
    std::vector<QByteArray> preparing(queued.size());
    bool sending = true;
    for (int i = 0; i < int(queued.size()) && sending; ++i) {
        const Queued& q = queued[size_t(i)];
        const PostgresParameters p(q.values);
        QByteArray name = prepared_.value(q.sql);
        if (name.isEmpty()) {
            name = newStatementName();
            sending = PQsendPrepare(pg, name.constData(), numberedParameters(q.sql).toUtf8().constData(),
                                    int(p.types.size()), p.types.data()) == 1;
            if (!sending) break;
            preparing[size_t(i)] = name;
            sent.push_back(-1 - i);
        }
        sending = PQsendQueryPrepared(pg, name.constData(), int(p.params.size()), p.params.data(), nullptr, nullptr, 0) == 1;
        if (sending) {
            sent.push_back(i);
            ++sent_;
        }
    }
    const bool synced = PQpipelineSync(pg) == 1;
    std::optional<PostgresAnswers> answers;
    if (synced) answers.emplace(pg, int(sent.size()));
    QString failedSql = queued.front().sql;
    for (int k = 0; answers && k < int(sent.size()); ++k) {
        const int what = sent[size_t(k)];
        const int i = what < 0 ? -1 - what : what;
        if (answers->failedRequest() == k) {
            failedSql = queued[size_t(i)].sql;
            // The client library's own failures (a connection gone) carry no state.
            if (PQresultErrorField(answers->failure(), PG_DIAG_SQLSTATE)) refused_ = i;
        }
        PGresult* kept = answers->take(k);
        if (what < 0) {
            // Only a preparation the server ran leaves the statement there.
            if (kept) prepared_.insert(queued[size_t(i)].sql, preparing[size_t(i)]);
            PQclear(kept);
        } else if (kept) {
            rows_[size_t(i)] = std::make_unique<PostgresRows>(kept, queued[size_t(i)].sql);
        }
    }
    PQexitPipelineMode(pg);
    if (!answers || !answers->synced() || answers->failure() || !sending)
        throwPostgresError(pg, answers ? answers->takeFailure() : nullptr, failedSql);
    for (const auto& r : rows_)
        if (!r) throwPostgresError(pg, nullptr, failedSql);
}

}  // namespace vurn::db
