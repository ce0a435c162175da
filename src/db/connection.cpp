#include "db/connection.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace vurn::db {
namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("vurn-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString describe(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// Drops a connection that did not open and reports why; the handle must go
// before the connection is removed.
[[noreturn]] void failOpen(Connection& c, QSqlDatabase& db, const QSqlError& e) {
    QString why = describe(e);
    db = QSqlDatabase();
    c.close();
    throw DbError(why);
}

}  // namespace

DbError::DbError(const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql) {}

QVariant Value::toVariant(Engine e) const {
    switch (kind_) {
    case Kind::Null: return QVariant(QMetaType(QMetaType::QString));
    case Kind::Text:
    case Kind::Int: return v_;
    case Kind::Date:
        if (e == Engine::Sqlite) return v_.toDate().toString(Qt::ISODate);
        return v_;
    case Kind::Timestamp:
        // One text form in both engines, without zone or fraction.
        return v_.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QVariant();
}

PgParams PgParams::fromConnectionString(const QString& text) {
    PgParams p;
    static const QRegularExpression kv(QStringLiteral(R"((\w+)\s*=\s*('([^']*)'|\S*))"));
    auto it = kv.globalMatch(text);
    while (it.hasNext()) {
        auto m = it.next();
        QString key = m.captured(1).toLower();
        QString val = m.captured(3).isNull() ? m.captured(2) : m.captured(3);
        if (key == u"host" || key == u"hostaddr") p.host = val;
        else if (key == u"port") p.port = val.toInt();
        else if (key == u"user") p.user = val;
        else if (key == u"password") p.password = val;
        else if (key == u"dbname") p.database = val;
    }
    return p;
}

PgParams PgParams::fromServerName(const QString& server, const QString& user, const QString& database) {
    PgParams p;
    QString s = server.trimmed();
    if (s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) != 0 && !s.isEmpty()) {
        int colon = s.lastIndexOf(u':');
        bool ok = false;
        int port = colon > 0 ? s.mid(colon + 1).toInt(&ok) : 0;
        if (ok) {
            p.host = s.left(colon);
            p.port = port;
        } else {
            p.host = s;
        }
    }
    p.user = user;
    p.database = database;
    return p;
}

Connection::~Connection() { close(); }

Connection::Connection(Connection&& o) noexcept : name_(std::move(o.name_)), engine_(o.engine_), txDepth_(o.txDepth_) {
    o.name_.clear();
    o.txDepth_ = 0;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        close();
        name_ = std::move(o.name_);
        engine_ = o.engine_;
        txDepth_ = o.txDepth_;
        o.name_.clear();
        o.txDepth_ = 0;
    }
    return *this;
}

void Connection::close() {
    if (name_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    txDepth_ = 0;
}

Connection Connection::openSqlite(const QString& path, bool create) {
    QFileInfo fi(path);
    if (!fi.exists()) {
        if (!create) throw DbError(QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(path)));
        QDir().mkpath(fi.absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw DbError(f.errorString());
        f.close();
        // The program's files hold the books: readable and writable by their owner only.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    Connection c;
    c.name_ = nextConnectionName();
    c.engine_ = Engine::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) failOpen(c, db, db.lastError());
    // Refuse files that are not databases at once, not at the first statement.
    QSqlError notADatabase;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) notADatabase = q.lastError();
    }
    if (notADatabase.isValid()) failOpen(c, db, notADatabase);
    return c;
}

Connection Connection::openPostgres(const PgParams& p) {
    Connection c;
    c.name_ = nextConnectionName();
    c.engine_ = Engine::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c.name_);
    if (!p.host.isEmpty()) db.setHostName(p.host);
    if (p.port > 0) db.setPort(p.port);
    db.setUserName(p.user);
    if (!p.password.isEmpty()) db.setPassword(p.password);
    db.setDatabaseName(p.database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open()) failOpen(c, db, db.lastError());
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    return c;
}

bool Connection::isOpen() const {
    if (name_.isEmpty()) return false;
    return QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::qt() const {
    if (name_.isEmpty()) throw DbError(QStringLiteral("数据库没有打开"));
    return QSqlDatabase::database(name_, false);
}

QString Connection::databaseName() const { return name_.isEmpty() ? QString() : qt().databaseName(); }

int Connection::exec(const QString& sql, std::initializer_list<Value> values) const {
    Statement s(*this, sql);
    for (const auto& v : values) s.bind(v);
    s.exec();
    return s.rowsAffected();
}

int Connection::exec(const QString& sql, const std::vector<Value>& values) const {
    Statement s(*this, sql);
    for (const auto& v : values) s.bind(v);
    s.exec();
    return s.rowsAffected();
}

QVariant Connection::scalar(const QString& sql, std::initializer_list<Value> values) const {
    Statement s(*this, sql, values);
    if (!s.next()) return QVariant();
    return s.value(0);
}

qint64 Connection::insertReturningId(const QString& sql, std::initializer_list<Value> values) const {
    Statement s(*this, sql + QStringLiteral(" RETURNING ID"), values);
    if (!s.next()) throw DbError(QStringLiteral("no row inserted"), sql);
    return s.integer(0);
}

bool Connection::tableExists(const QString& name) const {
    if (engine_ == Engine::Postgres) {
        // Temporary tables count too: they shadow the shared ones.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE LOWER(table_name)=LOWER(?) "
                                     "AND (table_schema = current_schema() OR table_schema LIKE 'pg_temp%')"),
                      {name})
                   .toLongLong() > 0;
    }
    return scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                 "UNION ALL SELECT name FROM sqlite_temp_master WHERE type IN ('table','view')) "
                                 "WHERE LOWER(name)=LOWER(?)"),
                  {name})
               .toLongLong() > 0;
}

QStringList Connection::columnNames(const QString& table) const {
    QStringList out;
    QSqlRecord r = qt().record(engine_ == Engine::Postgres ? table.toLower() : table);
    if (r.isEmpty() && engine_ == Engine::Postgres) {
        // QSqlDatabase::record does not see temporary relations; ask the catalogue.
        Statement s(*this,
                    QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass(LOWER(?)) "
                                   "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
                    {table});
        while (s.next()) out << s.text(0).toUpper();
        return out;
    }
    for (int i = 0; i < r.count(); ++i) out << r.fieldName(i).toUpper();
    return out;
}

Statement::Statement(const Connection& c, const QString& sql) : engine_(c.engine()), sql_(sql), q_(c.qt()) {
    // PostgreSQL reads forward-only results row by row, and a second statement
    // on the connection would cut the first one's rows short; reading the
    // whole result lets callers nest statements safely.
    q_.setForwardOnly(engine_ == Engine::Sqlite);
    q_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

Statement::Statement(const Connection& c, const QString& sql, std::initializer_list<Value> values) : Statement(c, sql) {
    for (const auto& v : values) bind(v);
    exec();
}

Statement& Statement::bind(const Value& v) {
    values_.push_back(v.toVariant(engine_));
    return *this;
}

Statement& Statement::exec() {
    // A statement without values runs as it stands: the server cannot prepare
    // DDL or transaction control.
    bool ok;
    if (values_.isEmpty()) {
        ok = q_.exec(sql_);
    } else {
        ok = q_.prepare(sql_);
        if (ok) {
            for (const auto& v : values_) q_.addBindValue(v);
            ok = q_.exec();
        }
    }
    if (!ok) throw DbError(describe(q_.lastError()), sql_);
    return *this;
}

bool Statement::next() { return q_.isActive() && q_.isSelect() && q_.next(); }

int Statement::columnCount() const { return q_.record().count(); }
QString Statement::columnName(int i) const { return q_.record().fieldName(i).toUpper(); }

int Statement::indexOf(const QString& column) const {
    int i = q_.record().indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("没有字段 %1").arg(column), sql_);
    return i;
}

bool Statement::isNull(int i) const { return q_.isNull(i); }
QVariant Statement::value(int i) const { return q_.value(i); }

QString Statement::text(int i) const {
    QVariant v = q_.value(i);
    if (v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

Money Statement::money(int i) const {
    QVariant v = q_.value(i);
    if (v.isNull()) return Money();
    if (v.metaType().id() == QMetaType::QString) {
        // SUM over a bigint comes back as NUMERIC text; read it exactly.
        QString s = v.toString();
        int dot = s.indexOf(u'.');
        if (dot >= 0) s.truncate(dot);
        return Money::fromRaw(s.toLongLong());
    }
    return Money::fromRaw(v.toLongLong());
}

qint64 Statement::integer(int i) const {
    QVariant v = q_.value(i);
    if (v.isNull()) return 0;
    if (v.metaType().id() == QMetaType::QString) return v.toString().section(u'.', 0, 0).toLongLong();
    return v.toLongLong();
}

bool Statement::flag(int i) const { return integer(i) != 0; }

QDate Statement::date(int i) const {
    QVariant v = q_.value(i);
    if (v.isNull()) return QDate();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime Statement::timestamp(int i) const {
    QVariant v = q_.value(i);
    if (v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    QString s = v.toString();
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) t = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return t;
}

Transaction::Transaction(Connection& c) : c_(c), level_(c.txDepth_) {
    if (level_ == 0) {
        // SQLite: take the write lock at once, so a read-then-write (numbering)
        // cannot be overtaken by another writer.
        c_.exec(c_.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        c_.exec(QStringLiteral("SAVEPOINT vurn_sp%1").arg(level_));
    }
    ++c_.txDepth_;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (level_ == 0) c_.exec(QStringLiteral("ROLLBACK"));
        else c_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vurn_sp%1").arg(level_));
    } catch (const DbError&) {
        // The connection may be gone; nothing more can be undone.
    }
    c_.txDepth_ = level_;
}

void Transaction::commit() {
    if (done_) return;
    if (level_ == 0) c_.exec(QStringLiteral("COMMIT"));
    else c_.exec(QStringLiteral("RELEASE SAVEPOINT vurn_sp%1").arg(level_));
    done_ = true;
    c_.txDepth_ = level_;
}

}  // namespace vurn::db
