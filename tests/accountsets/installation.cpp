/*
 * Builds a complete throwaway installation for one test on either engine and removes it again. The
 * constructor creates the common database and opens it in d; createSet then adds sets through it,
 * and enter opens one of them as the current set. All database names and paths depend on the
 * server prefix and on VURNMAT_HOME, which hold for the whole process, so two installations must
 * not be alive at once. Free helpers make a table's statements fail on demand and check file
 * permissions.
 */
#include "installation.h"

#include "accountsets/creation.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vurn::test {

Installation::Installation(db::Engine e) : engine_(e) {
    qputenv("VURNMAT_HOME", home_.path().toUtf8());
    s.BackupPath = QDir(home_.path()).filePath(QStringLiteral("BACKUP"));
    QDir().mkpath(s.BackupPath);
    if (server()) {
        // The prefix has to be in force before the first database name is formed; the destructor
        // finds what to drop by it.
        prefix_ = uniqueName(QStringLiteral("as")) + u'_';
        db::setServerDatabasePrefix(prefix_);
        const auto p = db::PgParams::fromConnectionString(pgConnectionString());
        s.DbKind = QStringLiteral("1");
        // The port is joined on only when one is given: host "db" with port 5433 becomes
        // "db:5433", with port 0 just "db".
        s.ServerName = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
        s.ServerUser = p.user;
        pgAdmin().exec(QStringLiteral("CREATE DATABASE ") + db::pgDatabaseName(db::CommonDatabaseName()));
        {
            db::Connection c = db::Connection::openPostgres(db::serverParams(s, db::CommonDatabaseName()));
            db::createCommonSchema(c);
        }
        const QString failure = db::OpenCommonSql(s, d);
        // ASSERT_* returns from the function and cannot be used in a constructor, so the failure
        // is only recorded.
        if (!failure.isEmpty()) ADD_FAILURE() << failure.toStdString();
    } else {
        s.DbKind = QStringLiteral("0");
        {
            db::Connection c = db::Connection::openSqlite(db::SystemFilePath(), true);
            db::createSystemFileSchema(c);
        }
        const QString failure = db::OpenCommonJet(s, d);
        if (!failure.isEmpty()) ADD_FAILURE() << failure.toStdString();
    }
}

Installation::~Installation() {
    // The connections close before their databases are dropped or their files are deleted with
    // home_.
    d.CommonDatabase.close();
    d.AccountSetDatabase.close();
    if (server()) {
        // An exception leaving a destructor would end the whole test program, so a failed clean-up
        // is reported as a test failure instead.
        try {
            db::Connection admin = pgAdmin();
            QStringList names;
            // starts_with compares literally; in a LIKE pattern the underscore that ends the
            // prefix would match any character.
            db::Statement st(admin, QStringLiteral("SELECT datname FROM pg_database WHERE starts_with(datname, ?)"));
            st.exec({prefix_});
            while (st.next()) names << st.text(0);
            // FORCE ends sessions a test left open, which would otherwise block the drop.
            for (const QString& n : names)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << "clean-up: " << e.message().toStdString();
        }
        db::setServerDatabasePrefix(QString());
    }
    qunsetenv("VURNMAT_HOME");
}

bool privateToOwner(const QString& path) {
    const auto p = QFile::permissions(path);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A missing file counts as not private. Mode 0600 passes, 0640 fails on the group's read bit.
    return QFileInfo::exists(path) && (p & QFileDevice::ReadOwner) && !(p & others);
}

// The trigger works row by row, so an UPDATE or DELETE that matches no row still succeeds. Its
// name depends on the table alone, so a table can refuse one event at a time.
void refuse(const db::Connection& c, const QString& table, const QString& event) {
    const QString name = QStringLiteral("refuse_") + table.toLower();
    if (c.isPostgres()) {
        c.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2 refused'; END $$ "
                              "LANGUAGE plpgsql")
                   .arg(name, table));
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                   .arg(name, event, table));
    } else {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%3 refused'); END")
                   .arg(name, event, table));
    }
}

void allow(const db::Connection& c, const QString& table) {
    const QString name = QStringLiteral("refuse_") + table.toLower();
    if (c.isPostgres()) c.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    else c.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
}

accountsets::AccountSetParams Installation::params(const QString& name, const QString& password) {
    accountsets::AccountSetParams p;
    p.code = accountsets::NextAccountSetCode(d.CommonDatabase);
    p.name = name;
    p.password = password;
    p.currency = QStringLiteral("人民币");
    // Creation refuses a factor that is not above zero.
    p.exchangeFactor = QStringLiteral("1.000");
    return p;
}

QString Installation::createSet(const QString& name, const QString& password) {
    const auto p = params(name, password);
    const auto r = accountsets::CreateAccountSet(s, d, p);
    // EXPECT rather than ASSERT, as the function returns a value; the code comes back even when
    // creation failed.
    EXPECT_EQ(r.outcome, accountsets::CreationOutcome::Created) << r.message.toStdString();
    return p.code;
}

void Installation::enter(const QString& code) {
    // The opening call receives only the session, so the code must be there first. The name is
    // made up from the code, not the one given to createSet.
    s.CurSetCode = code;
    s.CurSetName = QStringLiteral("账套") + code;
    const QString failure = server() ? db::OpenAccountSetSql(s, d) : db::OpenAccountSetJet(s, d);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

db::Connection Installation::openSet(const QString& code) const {
    if (server()) return db::Connection::openPostgres(db::serverParams(s, db::AccountSetDatabaseName(code)));
    return db::Connection::openSqlite(db::AccountSetFilePath(code));
}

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

}  // namespace vurn::test
