#include "db/connection.h"

#include "base/iso_date.h"
#include "db/column_width.h"
#include "db/commit.h"
#include "db/native_handle.h"
#include "db/sqlite_fitted.h"
#include "db/sqlite_like.h"
#include "db/whole_number.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace vurn::db {
namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("vurn-%1").arg(counter.fetchAndAddRelaxed(1));
}

thread_local int writeTransactions = 0;

bool startsWithAny(const QString& code, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (code.startsWith(QLatin1String(p))) return true;
    return false;
}

DbError::Kind classify(const QSqlError& e, Engine engine, bool open) {
    if (!open) return DbError::Kind::ConnectionLost;
    const QString code = e.nativeErrorCode();
    if (engine == Engine::Postgres) return postgresErrorKind(code);
    // SQLite primary codes: 19 constraint, 5 busy, 6 locked; extended codes keep them in the low byte.
    const int n = code.toInt();
    if ((n & 0xff) == 19 && e.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        return DbError::Kind::DuplicateKey;
    if ((n & 0xff) == 5 || (n & 0xff) == 6) return DbError::Kind::InUse;
    return DbError::Kind::Other;
}

[[noreturn]] void fail(const QSqlError& e, const QString& sql, Engine engine, bool open) {
    if (open) refuseOverflow(engine, e.nativeErrorCode(), e.databaseText());
    if (engine == Engine::Postgres) throw DbError::fromServer(driverFailureText(e), sql, classify(e, engine, open));
    throw DbError(driverFailureText(e), sql, classify(e, engine, open));
}

// Drops a connection that did not open and reports why; the handle must go
// before the connection is removed.
[[noreturn]] void failOpen(Connection& c, QSqlDatabase& db, const QSqlError& e) {
    QString why = driverFailureText(e);
    db = QSqlDatabase();
    c.close();
    throw DbError(why);
}

}  // namespace

DbError::DbError(const QString& message, const QString& sql, Kind kind, Origin origin)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), kind_(kind), origin_(origin),
      faultNoted_(origin == Origin::Fault ? std::make_shared<std::atomic_bool>(false) : nullptr) {}

DbError DbError::sentence(const QString& text, const QString& sql) { return DbError(text, sql, Kind::Other, Origin::Program); }

DbError DbError::fault(const QString& what, const QString& sql) { return DbError(what, sql, Kind::Other, Origin::Fault); }

DbError DbError::fromServer(const QString& message, const QString& sql, Kind kind) {
    DbError e(message, sql, kind);
    e.fromServer_ = true;
    return e;
}

DbError DbError::unforeseen(const QString& reason, const QString& sql) {
    return DbError(reason, sql, Kind::Other, Origin::ProgramReason);
}

QString driverFailureText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

QString dataInUseText() { return QStringLiteral("对不起，数据正被其他用户使用，请稍后再试！"); }
QString connectionLostText() { return QStringLiteral("对不起，与数据库的联接已断开，请退出本系统后重新登录！"); }

QString unforeseenFailureText() { return QStringLiteral("对不起，数据库操作失败，本次操作没有完成！"); }

QString dataInUseReason() { return QStringLiteral("数据正被其他工作站使用"); }
QString connectionLostReason() { return QStringLiteral("与数据库的联接已断开"); }
QString unforeseenFailureReason() { return QStringLiteral("数据库操作失败"); }

namespace {
const QRegularExpression& lineBreak() {
    static const QRegularExpression re(QStringLiteral("[\\r\\n]"));
    return re;
}
}  // namespace

QString failureWords(const QString& message, bool fromServer) {
    // The server puts its severity before its words as one word, a colon and
    // two blanks in every language ("ERROR:  ", "错误:  "); its words may
    // themselves begin with a head, a colon and one blank
    // ("日期/时间值超出范围: "), or with any text a trigger raises, which stay.
    static const QRegularExpression severity(QStringLiteral("^[^\\s:]+:  +"));
    const QString text = message.trimmed();
    const qsizetype firstEnd = text.indexOf(lineBreak());
    QString words = firstEnd < 0 ? text : text.left(firstEnd);
    if (fromServer) words.remove(severity);
    return words.trimmed();
}

QString statementFailureReason(const QString& message, bool fromServer) {
    static const QRegularExpression sqlState(QStringLiteral("^\\([0-9A-Z]{5}\\)$"));
    QString reason = failureWords(message, fromServer);
    const QString text = message.trimmed();
    const qsizetype lastBreak = text.lastIndexOf(lineBreak());
    if (lastBreak >= 0) {
        const QString last = text.mid(lastBreak + 1).trimmed();
        if (sqlState.match(last).hasMatch()) reason += u' ' + last;
    }
    return reason;
}

void DbError::noteFault() const {
    if (origin_ != Origin::Fault || faultNoted_->exchange(true)) return;
    // The note is the program's own text, and a statement holds only
    // placeholders: no value reaches the log.
    QString note = QStringLiteral("Vurnmat: a fault of the program: ") + message_;
    if (!sql_.trimmed().isEmpty()) note += QStringLiteral(" | statement: ") + sql_.simplified();
    std::fputs((note + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

QString DbError::userText(const QString& duplicateText) const {
    noteFault();
    switch (kind_) {
    case Kind::DuplicateKey:
        if (!duplicateText.isEmpty()) return duplicateText;
        break;
    case Kind::InUse: return dataInUseText();
    case Kind::ConnectionLost: return connectionLostText();
    case Kind::Other: break;
    }
    // Only the program's own sentence stands; the engine may speak any
    // language, Chinese too, and its words may carry the statement.
    return origin_ == Origin::Program && !message_.trimmed().isEmpty() ? message_ : unforeseenFailureText();
}

QString DbError::reason() const {
    noteFault();
    switch (kind_) {
    case Kind::InUse: return dataInUseReason();
    case Kind::ConnectionLost: return connectionLostReason();
    case Kind::DuplicateKey:
    case Kind::Other: break;
    }
    QString words;
    switch (origin_) {
    case Origin::Program:
    case Origin::ProgramReason: words = message_; break;
    // A failure outside any statement (a connection that does not open) is
    // told whole: each address tried gives a line, and the last may hold why.
    case Origin::Engine: words = sql_.isEmpty() ? message_ : statementFailureReason(message_, fromServer_); break;
    case Origin::Fault: break;
    }
    return words.trimmed().isEmpty() ? unforeseenFailureReason() : words;
}

bool writeTransactionOpen() { return writeTransactions > 0; }

DbError::Kind postgresErrorKind(const QString& code) {
    if (code == u"23505") return DbError::Kind::DuplicateKey;
    // lock_timeout, lock not available, deadlock, serialization failure
    if (code == u"55P03" || code == u"40P01" || code == u"40001") return DbError::Kind::InUse;
    // The server ended the session, or the client lost it (no state at all).
    if (code.isEmpty() || startsWithAny(code, {"08", "57P"})) return DbError::Kind::ConnectionLost;
    return DbError::Kind::Other;
}

Value::Value(const QString& s) : kind_(Kind::Text), v_(withoutUnstoredCharacters(s)) {}

QString Value::pgType() const {
    switch (kind_) {
    case Kind::Null: return QString();
    case Kind::Text: return QStringLiteral("TEXT");
    case Kind::Int: return QStringLiteral("BIGINT");
    case Kind::Date: return QStringLiteral("DATE");
    case Kind::Timestamp: return QStringLiteral("TIMESTAMP");
    }
    return QString();
}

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

Connection::Connection(Connection&& o) noexcept
    : name_(std::move(o.name_)), engine_(o.engine_), txDepth_(o.txDepth_), cursorCount_(o.cursorCount_),
      freeCursorSlots_(std::move(o.freeCursorSlots_)), cursorSlots_(o.cursorSlots_), statements_(std::move(o.statements_)) {
    o.name_.clear();
    o.txDepth_ = 0;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        close();
        name_ = std::move(o.name_);
        engine_ = o.engine_;
        txDepth_ = o.txDepth_;
        cursorCount_ = o.cursorCount_;
        freeCursorSlots_ = std::move(o.freeCursorSlots_);
        cursorSlots_ = o.cursorSlots_;
        statements_ = std::move(o.statements_);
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

Connection Connection::openSqlite(const QString& path, bool create) { return openSqliteFile(path, create, false); }

Connection Connection::openSqliteReadOnly(const QString& path) { return openSqliteFile(path, false, true); }

Connection Connection::openSqliteFile(const QString& path, bool create, bool readOnly) {
    QFileInfo fi(path);
    if (!fi.exists()) {
        if (!create) throw DbError::sentence(QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(path)));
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
    // The connection reads a name beginning "file:" as a URI, so that a file
    // attached beside its own is named by one (db/attached_file.h), however
    // the library is built. Only such a name is read so: a path that begins
    // so opens by its full path, which begins with the root.
    db.setDatabaseName(path.startsWith(QLatin1String("file:")) ? fi.absoluteFilePath() : path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(kDefaultLockWaitMs) +
                         (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!db.open()) failOpen(c, db, db.lastError());
    // Refuse files that are not databases at once, not at the first statement.
    QSqlError notADatabase;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) notADatabase = q.lastError();
    }
    if (notADatabase.isValid()) failOpen(c, db, notADatabase);
    try {
        registerSqliteLike(db);
        registerSqliteFitted(db);
    } catch (const DbError&) {
        db = QSqlDatabase();
        c.close();
        throw;
    }
    {
        // The page cache SQLite keeps by default (2 MB) is far smaller than a
        // year's voucher lines and their indexes, so a report's index lookups
        // would go to the file again and again. 64 MB of cache per connection
        // and reads through a 256 MB memory map (address space, shared with
        // the system's file cache, not private memory) keep the working set
        // at hand on any desktop; neither changes what a commit writes.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        q.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    }
    if (!readOnly) {
        // Write-ahead logging: readers never wait for a writer, and a commit
        // appends to the log without a flush of its own (the log is flushed
        // at each checkpoint). A crash at any point still leaves the file as
        // of some commit, never half of one.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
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
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(p.connectTimeoutSeconds));
    if (!db.open()) failOpen(c, db, db.lastError());
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    c.setLockWait(kDefaultLockWaitMs);
    return c;
}

bool Connection::isOpen() const {
    if (name_.isEmpty()) return false;
    return QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::qt() const {
    if (name_.isEmpty()) throw DbError(QStringLiteral("数据库没有打开"), QString(), DbError::Kind::ConnectionLost);
    return QSqlDatabase::database(name_, false);
}

QString Connection::databaseName() const { return name_.isEmpty() ? QString() : qt().databaseName(); }

int Connection::exec(const QString& sql, std::initializer_list<Value> values) const {
    return exec(sql, std::vector<Value>(values));
}

int Connection::exec(const QString& sql, const std::vector<Value>& values) const {
    Statement s(*this, sql);
    s.exec(values);
    return s.rowsAffected();
}

QVariant Connection::scalar(const QString& sql, std::initializer_list<Value> values) const {
    Statement s(*this, sql);
    s.exec(values);
    if (!s.next()) return QVariant();
    return s.value(0);
}

qint64 Connection::insertReturningId(const QString& sql, std::initializer_list<Value> values) const {
    return insertReturningId(sql, std::vector<Value>(values));
}

qint64 Connection::insertReturningId(const QString& sql, const std::vector<Value>& values) const {
    Statement s(*this, sql + QStringLiteral(" RETURNING ID"));
    s.exec(values);
    if (!s.next()) throw DbError::fault(QStringLiteral("no row inserted"), sql);
    return s.integer(0);
}

void Connection::setLockWait(int milliseconds) const {
    if (engine_ == Engine::Postgres) {
        scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {QString::number(milliseconds)});
    } else {
        // A pragma takes no parameters; the number is the program's own.
        scalar(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
    }
}

QStringList Connection::indexNames(const QString& table) const {
    Statement s(*this, engine_ == Engine::Postgres
                           ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = LOWER(?) "
                                            "AND schemaname = current_schema() ORDER BY indexname")
                           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                            "AND LOWER(tbl_name) = LOWER(?) ORDER BY name"));
    s.exec({table});
    QStringList out;
    while (s.next()) out << s.text(0).toUpper();
    return out;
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
        Statement s(*this, QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass(LOWER(?)) "
                                          "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
        s.exec({table});
        while (s.next()) out << s.text(0).toUpper();
        return out;
    }
    for (int i = 0; i < r.count(); ++i) out << r.fieldName(i).toUpper();
    return out;
}

namespace {

constexpr int kBatchRows = 2000;

}  // namespace

QString replacePlaceholders(const QString& sql, const std::function<QString(int)>& standIn) {
    QString out;
    out.reserve(sql.size() + 64);
    QChar quote;
    int n = 0;
    for (QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += standIn(n++);
            continue;
        }
        out += ch;
    }
    return out;
}

Statement::Statement(const Connection& c, const QString& sql, Mode mode)
    : conn_(&c), engine_(c.engine()), sql_(sql), mode_(mode), q_(c.qt()) {
    // PostgreSQL reads forward-only results row by row, and a second statement
    // on the connection would cut the first one's rows short; reading the
    // whole result (or a batch of a cursor) lets callers nest statements safely.
    q_.setForwardOnly(engine_ == Engine::Sqlite);
    q_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    conn_->statements_.push_back(this);
}

Statement::~Statement() {
    closeCursor();
    auto& live = conn_->statements_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Statement& Statement::exec(std::initializer_list<Value> values) { return exec(std::vector<Value>(values)); }

Statement& Statement::exec(const std::vector<Value>& values) {
    ran_ = false;
    holding_ = false;
    heldRows_.clear();
    heldAt_ = -1;
    if (mode_ == Mode::Streaming && engine_ == Engine::Postgres) {
        closeCursor();
        try {
            openCursor(values);
        } catch (...) {
            // The read's own transaction ends with it: the connection is not
            // left in a failed transaction while the statement lives on.
            closeCursor();
            throw;
        }
        ran_ = true;
        return *this;
    }
    // A statement without values runs as it stands: the server cannot prepare
    // DDL or transaction control.
    bool ok;
    if (values.empty()) {
        ok = q_.exec(sql_);
        prepared_ = false;
    } else {
        if (!prepared_) {
            if (!q_.prepare(sql_)) fail(q_.lastError(), sql_, engine_, conn_->isOpen());
            prepared_ = true;
        }
        for (int i = 0; i < int(values.size()); ++i) q_.bindValue(i, values[size_t(i)].toVariant(engine_));
        ok = q_.exec();
    }
    if (!ok) fail(q_.lastError(), sql_, engine_, conn_->isOpen());
    ran_ = true;
    execDepth_ = conn_->txDepth_;
    return *this;
}

void Statement::openCursor(const std::vector<Value>& values) {
    const Connection& c = *conn_;
    // A cursor lives inside a transaction; a read that finds none opens its own.
    if (c.txDepth_ == 0) ownTx_.reset(new Transaction(c, false));
    cursor_ = QStringLiteral("vurn_cur%1").arg(++c.cursorCount_);
    cursorDepth_ = c.txDepth_;
    cursorDone_ = false;
    // Every reader reads every row: the plan is made for the whole result,
    // not for its first rows.
    QStringList sets{QString::fromLatin1(kPlanWholeResults)};
    std::vector<Value> bound;
    QString prefix;
    if (!values.empty()) {
        // A cursor's declaration takes no parameters through the driver, so the
        // values go in through bound settings of this transaction, which the
        // query reads back with their types.
        if (c.freeCursorSlots_.empty()) {
            cursorSlot_ = c.cursorSlots_++;
        } else {
            cursorSlot_ = c.freeCursorSlots_.back();
            c.freeCursorSlots_.pop_back();
        }
        prefix = QStringLiteral("vurn.s%1_").arg(cursorSlot_);
        for (int i = 0; i < int(values.size()); ++i) {
            if (values[size_t(i)].pgType().isEmpty()) continue;
            sets << QStringLiteral("set_config(?, ?, true)");
            bound.emplace_back(prefix + QString::number(i));
            bound.emplace_back(values[size_t(i)].toVariant(Engine::Postgres).toString());
        }
    }
    Statement setter(c, QStringLiteral("SELECT ") + sets.join(QStringLiteral(", ")));
    setter.exec(bound);
    QString select = sql_;
    if (!values.empty()) {
        select = replacePlaceholders(sql_, [&](int i) {
            if (i >= int(values.size())) return QStringLiteral("NULL");
            const QString type = values[size_t(i)].pgType();
            if (type.isEmpty()) return QStringLiteral("NULL");
            // A scalar subquery is read once per run, not once per row.
            return QStringLiteral("(SELECT CAST(current_setting('%1%2') AS %3))").arg(prefix).arg(i).arg(type);
        });
    }
    if (!q_.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(cursor_) + select))
        fail(q_.lastError(), sql_, engine_, conn_->isOpen());
    fetchBatch();
}

bool Statement::fetchBatch() {
    if (!q_.exec(QStringLiteral("FETCH %1 FROM %2").arg(kBatchRows).arg(cursor_)))
        fail(q_.lastError(), sql_, engine_, conn_->isOpen());
    const int rows = q_.size();
    if (rows < kBatchRows) cursorDone_ = true;
    return rows > 0;
}

void Statement::closeCursor() noexcept {
    if (cursor_.isEmpty()) return;
    const QString name = std::exchange(cursor_, QString());
    if (cursorSlot_ >= 0) conn_->freeCursorSlots_.push_back(std::exchange(cursorSlot_, -1));
    try {
        if (ownTx_) {
            // Statements run on the connection while the rows were read belong
            // to this transaction too: keep them.
            ownTx_->commit();
            ownTx_.reset();
        } else if (conn_->txDepth_ >= cursorDepth_) {
            // Still inside the transaction that holds it (a savepoint rolled
            // back since has closed it already).
            QSqlQuery close(conn_->qt());
            close.exec(QStringLiteral("CLOSE %1").arg(name));
        }
    } catch (const DbError&) {
        ownTx_.reset();
    }
}

void Statement::requireRun() const {
    if (!ran_) throw DbError::fault(QStringLiteral("the statement has not run"), sql_);
}

bool Statement::next() {
    requireRun();
    if (holding_) {
        if (heldAt_ + 1 < qsizetype(heldRows_.size())) {
            ++heldAt_;
            return true;
        }
        heldAt_ = qsizetype(heldRows_.size());
        return false;
    }
    if (!q_.isActive() || !q_.isSelect()) return false;
    if (q_.next()) return true;
    // SQLite fails a row while stepping to it: never a quietly short read.
    if (q_.lastError().isValid()) fail(q_.lastError(), sql_, engine_, conn_->isOpen());
    if (cursor_.isEmpty()) return false;
    if (!cursorDone_ && fetchBatch() && q_.next()) return true;
    closeCursor();
    return false;
}

int Statement::rowsAffected() const {
    requireRun();
    return q_.numRowsAffected();
}

Statement& Statement::readAsMoney(const QStringList& columns) {
    for (const QString& c : columns) moneyNames_ << c.toUpper();
    columnsKnown_ = false;
    return *this;
}

void Statement::learnColumns() const {
    if (columnsKnown_) return;
    requireRun();
    const QSqlRecord r = holding_ ? heldColumns_ : q_.record();
    columns_.clear();
    columnCount_ = r.count();
    moneyColumn_.assign(size_t(columnCount_), false);
    for (int i = 0; i < columnCount_; ++i) {
        const QString name = r.fieldName(i).toUpper();
        if (!columns_.contains(name)) columns_.insert(name, i);
        moneyColumn_[size_t(i)] = moneyNames_.contains(name);
    }
    for (const QString& name : moneyNames_)
        if (!columns_.contains(name)) throw DbError::fault(QStringLiteral("no column %1").arg(name), sql_);
    columnsKnown_ = true;
}

int Statement::columnCount() const {
    learnColumns();
    return columnCount_;
}

QString Statement::columnName(int i) const {
    requireRun();
    return (holding_ ? heldColumns_ : q_.record()).fieldName(i).toUpper();
}

int Statement::indexOf(const QString& column) const {
    learnColumns();
    const auto it = columns_.constFind(column.toUpper());
    if (it == columns_.constEnd()) throw DbError::fault(QStringLiteral("no column %1").arg(column), sql_);
    return *it;
}

QVariant Statement::cell(int i) const {
    requireRun();
    if (holding_) {
        if (heldAt_ < 0 || heldAt_ >= qsizetype(heldRows_.size())) return QVariant();
        const auto& row = heldRows_[size_t(heldAt_)];
        return i >= 0 && i < int(row.size()) ? row[size_t(i)] : QVariant();
    }
    return q_.value(i);
}

bool Statement::isNull(int i) const {
    requireRun();
    if (holding_) return cell(i).isNull();
    return q_.isNull(i);
}

void Statement::holdRest() {
    heldColumns_ = q_.record();
    const int n = heldColumns_.count();
    auto row = [&] {
        std::vector<QVariant> v;
        v.reserve(size_t(n));
        for (int i = 0; i < n; ++i) v.push_back(q_.value(i));
        return v;
    };
    heldRows_.clear();
    heldAt_ = -1;
    if (q_.isValid()) {
        heldRows_.push_back(row());
        heldAt_ = 0;
    }
    while (q_.next()) heldRows_.push_back(row());
    const QSqlError e = q_.lastError();
    q_.finish();
    holding_ = true;
    if (e.isValid()) {
        // Never a quietly short read: the statement must be run again.
        ran_ = false;
        fail(e, sql_, engine_, conn_->isOpen());
    }
}
QVariant Statement::value(int i) const { return cell(i); }

QString Statement::text(int i) const {
    QVariant v = cell(i);
    if (v.isNull()) return QString();
    learnColumns();
    if (i >= 0 && i < int(moneyColumn_.size()) && moneyColumn_[size_t(i)]) return money(i).toPlainString();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

Money Statement::money(int i) const { return Money::fromRaw(integer(i)); }

qint64 Statement::integer(int i) const {
    QVariant v = cell(i);
    if (v.isNull()) return 0;
    switch (v.metaType().id()) {
    // SUM over a bigint comes back as NUMERIC text; read it exactly.
    case QMetaType::QString: return wholePart(v.toString());
    case QMetaType::Double:
    case QMetaType::Float: return realWholePart(v.toDouble());
    default: return v.toLongLong();
    }
}

bool Statement::flag(int i) const { return integer(i) != 0; }

QDate Statement::date(int i) const {
    QVariant v = cell(i);
    if (v.isNull()) return QDate();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return isoDateOf(v.toString());
}

QDateTime Statement::timestamp(int i) const {
    QVariant v = cell(i);
    if (v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    QString s = v.toString();
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) t = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return t;
}

Transaction::Transaction(const Connection& c, bool writes)
    : c_(c), level_(c.txDepth_), writes_(writes) {
    if (level_ == 0 && !c_.isPostgres()) {
        // A read run outside any transaction and not read to its end holds a
        // read lock on the file; beside it BEGIN IMMEDIATE cannot wait for
        // another workstation's writer and fails at once. Its remaining rows
        // are taken into memory and the read ended first; it reads on as before.
        const std::vector<Statement*> live = c_.statements_;
        for (Statement* s : live)
            if (s->execDepth_ == 0 && !s->holding_ && s->q_.isActive() && s->q_.isSelect() &&
                s->q_.at() != QSql::AfterLastRow)
                s->holdRest();
    }
    if (level_ == 0) {
        // SQLite: take the write lock at once, so a read-then-write (numbering)
        // cannot be overtaken by another writer.
        c_.exec(c_.isPostgres() || !writes_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        c_.exec(QStringLiteral("SAVEPOINT vurn_sp%1").arg(level_));
    }
    ++c_.txDepth_;
    if (writes_) ++writeTransactions;
}

Transaction::Transaction(Connection& c, BegunByCaller) : c_(c), level_(c.txDepth_), writes_(true) {
    if (!c_.isPostgres() || level_ != 0)
        throw DbError::fault(QStringLiteral("a transaction begun by its caller must be a PostgreSQL top-level one"));
    ++c_.txDepth_;
    ++writeTransactions;
}

Transaction::Transaction(const Connection& c, ReadsBegunByCaller) : c_(c), level_(c.txDepth_), writes_(false) {
    if (!c_.isPostgres() || level_ != 0)
        throw DbError::fault(QStringLiteral("a transaction begun by its caller must be a PostgreSQL top-level one"));
    ++c_.txDepth_;
}

Transaction::Transaction(const Connection& c, PlannedReads) : c_(c), level_(c.txDepth_), writes_(false) {
    if (!c_.isPostgres()) throw DbError::fault(QStringLiteral("reads are planned for whole results on PostgreSQL only"));
    const QByteArray begin = level_ == 0 ? QByteArrayLiteral("BEGIN") : "SAVEPOINT vurn_sp" + QByteArray::number(level_);
    execPostgresScript(c_, begin + "; SELECT " + kPlanWholeResults);
    ++c_.txDepth_;
}

void Transaction::committedByCaller() {
    if (done_) return;
    done_ = true;
    c_.txDepth_ = level_;
    if (writes_) --writeTransactions;
}

void Transaction::end(const QString& topLevel, const QString& savepoint) {
    done_ = true;
    c_.txDepth_ = level_;
    if (writes_) --writeTransactions;
    if (level_ == 0 && !c_.isPostgres()) {
        // A SQLite read left unfinished inside the transaction keeps its read
        // lock past the commit; a writer of another workstation then waits
        // for it while this one waits for that writer at its next BEGIN.
        for (Statement* s : c_.statements_) {
            if (s->execDepth_ > 0 && s->q_.isActive()) s->q_.finish();
            if (s->execDepth_ > 0) s->execDepth_ = -1;
        }
    }
    c_.exec(level_ == 0 ? topLevel : savepoint.arg(level_));
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        end(QStringLiteral("ROLLBACK"), QStringLiteral("ROLLBACK TO SAVEPOINT vurn_sp%1"));
    } catch (const DbError&) {
        // The connection may be gone; nothing more can be undone.
    }
}

void Transaction::commit() {
    if (done_) return;
    if (level_ > 0) {
        end(QString(), QStringLiteral("RELEASE SAVEPOINT vurn_sp%1"));
        return;
    }
    // What a failed commit leaves on the server is decided in db/commit.h.
    commitTopLevel(c_, [this] { end(QStringLiteral("COMMIT"), QString()); });
}

}  // namespace vurn::db
