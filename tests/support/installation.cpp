/*
 * Builds a throwaway program folder, with databases on SQLite or PostgreSQL, for one test and
 * removes it afterwards. The environment is changed first, then the system file is made, then the
 * common database, and last the connections in dbs are opened through the program's own open
 * functions. Account sets come later: a database is created, given its tables and then entered,
 * which points session and dbs at it. The free functions put rows, failing triggers and stock
 * settings into whichever engine the connection belongs to.
 */
#include "support/installation.h"

#include "db/schema.h"
#include "support/pg_params.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

namespace vurn::test {

// The old value is read before the body changes it. had_ is kept apart because qgetenv gives an
// empty array both for an unset variable and for an empty one.
ScopedEnv::ScopedEnv(const char* name, std::optional<QByteArray> value)
    : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value) qputenv(name, *value);
    else qunsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
}

// dir_ is declared before env_, so the folder exists before VURNMAT_HOME names it, and the
// variable is restored before the folder is deleted. QTemporaryDir replaces the XXXXXX with random
// characters.
ProgramFolderScope::ProgramFolderScope(const QString& name)
    : dir_(name.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(QDir::tempPath()).filePath(name + QStringLiteral("-XXXXXX")))),
      env_("VURNMAT_HOME", dir_.path().toUtf8()) {
    db::Connection c = db::Connection::openSqlite(db::SystemFilePath(), true);
    db::createSystemFileSchema(c);
}

// Host "db1" with port 5433 gives "db1:5433"; a port of 0 is left out, and an empty host becomes
// "(local)".
QString testServerName() {
    const db::PgParams p = pgParamsOf(pgConnectionString());
    QString host = p.host.isEmpty() ? QStringLiteral("(local)") : p.host;
    if (p.port > 0) host += u':' + QString::number(p.port);
    return host;
}

QString testServerUser() { return pgParamsOf(pgConnectionString()).user; }

Installation::Installation(db::Engine e, const QString& setCode, const QString& folderName)
    : engine_(e), folder_(folderName) {
    session.BackupPath = QDir(home()).filePath(QStringLiteral("BACKUP"));
    QDir().mkpath(session.BackupPath);
    if (server()) {
        // The prefix must be in place before the first database is named, since the destructor
        // finds what to drop by it.
        prefix_ = uniqueName(QStringLiteral("vt")) + u'_';
        db::setServerDatabasePrefix(prefix_);
        session.DbKind = QStringLiteral("1");
        session.ServerName = testServerName();
        session.ServerUser = testServerUser();
        createServerDatabase(db::CommonDatabaseName());
        db::Connection c = db::Connection::openPostgres(db::serverParams(session, db::CommonDatabaseName()));
        createCommonSchema(c);
    } else {
        session.DbKind = QStringLiteral("0");
    }
    if (!setCode.isEmpty()) {
        db::Connection set = newAccountSetDatabase(setCode);
        db::createAccountSetSchema(set);
    }
    const QString failure = server() ? db::OpenCommonSql(session, dbs) : db::OpenCommonJet(session, dbs);
    // A constructor cannot use ASSERT_*, which returns from its function, so the failure is
    // recorded and the object still comes into being.
    if (!failure.isEmpty()) ADD_FAILURE() << failure.toStdString();
}

Installation::~Installation() {
    // folder_ is declared after dbs and so destroyed before it; closing here lets go of the files
    // before their folder is deleted.
    dbs.CommonDatabase.close();
    dbs.AccountSetDatabase.close();
    if (!server()) return;
    // Every database under the prefix: those made here and those the
    // procedures under test made.
    try {
        db::Connection admin = pgAdmin();
        QStringList names;
        // starts_with takes the prefix literally, whereas LIKE would read its closing underscore
        // as a wildcard. The names are collected first, so no DROP runs while the result is still
        // being read.
        db::Statement st(admin, QStringLiteral("SELECT datname FROM pg_database WHERE starts_with(datname, ?)"));
        st.exec({prefix_});
        while (st.next()) names << st.text(0);
        for (const QString& n : names) admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    } catch (const db::DbError& e) {
        // An exception leaving a destructor would end the test program, so it becomes a test
        // failure; the first failing DROP skips the remaining ones.
        ADD_FAILURE() << "clean-up: " << e.message().toStdString();
    }
    db::setServerDatabasePrefix(QString());
}

db::Connection Installation::newAccountSetDatabase(const QString& code) {
    if (server()) {
        createServerDatabase(db::AccountSetDatabaseName(code));
        return openSet(code);
    }
    return db::Connection::openSqlite(db::AccountSetFilePath(code), true);
}

void Installation::createServerDatabase(const QString& name) {
    pgAdmin().exec(QStringLiteral("CREATE DATABASE %1").arg(db::pgDatabaseName(name)));
}

// The session gets its code before the open functions are handed it, and keeps it if they fail.
// ASSERT_TRUE leaves only this method, so the calling test runs on after a failure.
void Installation::enter(const QString& code) {
    session.CurSetCode = code;
    session.CurSetName = QStringLiteral("账套") + code;
    const QString failure = server() ? db::OpenAccountSetSql(session, dbs) : db::OpenAccountSetJet(session, dbs);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// With stored, a set must have been entered already. Rows are added, not replaced, and month 3 is
// written as "3", without a leading zero.
void Installation::setPeriod(int year, int month, bool stored) {
    session.CurYear = QString::number(year);
    session.CurMonth = QString::number(month);
    if (!stored) return;
    dbs.AccountSetDatabase.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {session.CurYear});
    dbs.AccountSetDatabase.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {session.CurMonth});
}

// The set is tried only once the common database is open, and is the one named in s, not in this
// installation's own session.
QString Installation::openDatabases(Session& s, db::Databases& d) const {
    QString failure = server() ? db::OpenCommonSql(s, d) : db::OpenCommonJet(s, d);
    if (failure.isEmpty()) failure = server() ? db::OpenAccountSetSql(s, d) : db::OpenAccountSetJet(s, d);
    return failure;
}

db::Connection Installation::openSet(const QString& code) const {
    if (server()) return db::Connection::openPostgres(db::serverParams(session, db::AccountSetDatabaseName(code)));
    return db::Connection::openSqlite(db::AccountSetFilePath(code));
}

void Installation::dropConnection(db::Connection& c) const { loseConnection(c); }

QString Installation::serverName(const QString& code) const {
    return db::pgDatabaseName(db::AccountSetDatabaseName(code));
}

bool Installation::setDatabaseExists(const QString& code) const {
    if (server())
        return pgAdmin()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname=?"), {serverName(code)})
                   .toLongLong() > 0;
    return QFileInfo::exists(db::AccountSetFilePath(code));
}

// Mode 0600 or 0400 passes, 0640 fails on ReadGroup, and a missing file gives false.
bool privateToOwner(const QString& path) {
    const auto p = QFile::permissions(path);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (p & QFileDevice::ReadOwner) && !(p & others);
}

// Trigger and function are named after the table, so a table holds one refusal at a time until
// allow() removes it. The triggers fire per row: a statement that touches no row still succeeds.
// On PostgreSQL the words must hold no percent sign, which RAISE reads as a placeholder.
void refuse(const db::Connection& c, const QString& table, const QString& event, const QString& words) {
    // Table and event names and the words come from the tests' own fixed texts.
    const QString name = QStringLiteral("refuse_") + table.toLower();
    const QString said = words.isEmpty() ? table + QStringLiteral(" refused") : words;
    if (c.isPostgres()) {
        c.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2'; END $$ "
                              "LANGUAGE plpgsql")
                   .arg(name, said));
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                   .arg(name, event, table));
    } else {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                   .arg(name, event, table, said));
    }
}

void allow(const db::Connection& c, const QString& table) {
    const QString name = QStringLiteral("refuse_") + table.toLower();
    if (c.isPostgres()) {
        // The trigger goes first, because PostgreSQL will not drop a function that a trigger still
        // uses.
        c.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        // So the table can be refused again in the same test.
        c.exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
    } else {
        c.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
    }
}

// Columns are taken in the table's order and their joined names key the statement: two rows with
// BH,MC and one with BH,KC prepare two statements. A misspelt column is silently skipped, and a
// row needs at least one column the table has.
void insertRows(const db::Connection& c, db::DatabaseKind kind, const QString& table, const std::vector<Row>& rows) {
    const db::TableDef* t = db::findTable(kind, table);
    EXPECT_NE(t, nullptr) << table.toStdString();
    if (!t) return;
    std::map<QString, std::unique_ptr<db::Statement>> statements;
    for (const Row& row : rows) {
        QStringList names, marks;
        std::vector<db::Value> values;
        for (const db::ColumnDef& col : t->columns) {
            const auto it = row.find(col.name);
            if (it == row.end()) continue;
            names << col.name;
            marks << QStringLiteral("?");
            values.push_back(it->second);
        }
        std::unique_ptr<db::Statement>& st = statements[names.join(',')];
        if (!st)
            st = std::make_unique<db::Statement>(
                c, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, names.join(','), marks.join(',')));
        st->exec(values);
    }
}

qint64 insertRow(const db::Connection& c, db::DatabaseKind kind, const QString& table, const Row& row) {
    // Checked here as well, since insertRows returns nothing to tell an unknown table by and the
    // SELECT below would then fail.
    if (!db::findTable(kind, table)) {
        ADD_FAILURE() << table.toStdString();
        return 0;
    }
    insertRows(c, kind, table, {row});
    // This is the new row's ID only while IDs rise and nobody else inserts in between.
    return c.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table)).toLongLong();
}

void forbidNegativeStock(const db::Connection& common, int setCode, bool forbid, const QString& name) {
    // KC holds the permission, so forbid = true stores a false flag.
    const db::Value allowed = db::Flag{!forbid};
    if (common.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT WHERE BH = ?"), {setCode}).toLongLong() == 0)
        insertRow(common, db::DatabaseKind::Common, QStringLiteral("ZT"),
                  {{QStringLiteral("BH"), setCode}, {QStringLiteral("MC"), name},
                   {QStringLiteral("KC"), allowed}});
    else
        common.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = ?"), {allowed, setCode});
}

void AccountSetTest::SetUp() {
    InstallationTest::SetUp();
    db::Connection set = inst->newAccountSetDatabase(setCode());
    db::createAccountSetSchema(set);
    // Closed so that enter() opens the set afresh, as a login would.
    set.close();
    inst->enter(setCode());
}

}  // namespace vurn::test
