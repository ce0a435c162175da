/*
 * Tests the connection layer in two halves: statements, bound values, nested transactions and LIKE
 * clauses on a scratch table per engine, then the opening of database files and servers by the
 * names a session gives. The engine tests get a fresh table T and one connection from their
 * fixture, the file tests an empty program folder that VURNMAT_HOME points to. That variable, the
 * working directory and the server database prefix belong to the whole process, so a test that
 * changes one clears or restores it at its end. The open functions return an empty string on
 * success and a text to show on failure.
 */
#include "db/connection.h"
#include "db/databases.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "support/test_support.h"
#include "support/pg_params.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;

namespace {

class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        // Only the last two columns differ by engine: DATE and TIMESTAMP on PostgreSQL, TEXT
        // otherwise, so dates are also tested where they are stored as text.
        c_.exec(QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(50), AMOUNT BIGINT, FLAG SMALLINT, DAY %1, AT %2)")
                    .arg(GetParam() == Engine::Postgres ? "DATE" : "TEXT", GetParam() == Engine::Postgres ? "TIMESTAMP" : "TEXT"));
    }
    int count() const { return c_.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }
    // Members are destroyed in reverse order, so with scratch_ declared first the connection goes
    // before the scratch database does.
    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
};

TEST_P(EngineTest, ValuesRoundTripThroughBoundParameters) {
    const QString quoteAndSemicolon = QStringLiteral("O'Neil'); DROP TABLE T; --水泥");
    c_.exec(QStringLiteral("INSERT INTO T(ID, NAME, AMOUNT, FLAG, DAY, AT) VALUES(?, ?, ?, ?, ?, ?)"),
            {1, quoteAndSemicolon, Money::of("-1234.5678"), Flag{true}, QDate(2026, 12, 31),
             QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))});
    // Missing values are given in two ways: Null{}, and a default QDate or QDateTime, which is
    // invalid and has no day to store.
    c_.exec(QStringLiteral("INSERT INTO T(ID, NAME, AMOUNT, FLAG, DAY, AT) VALUES(?, ?, ?, ?, ?, ?)"),
            {2, Null{}, Null{}, Null{}, QDate(), QDateTime()});

    Statement q(c_, QStringLiteral("SELECT ID, NAME, AMOUNT, FLAG, DAY, AT FROM T ORDER BY ID"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("NAME"), quoteAndSemicolon);
    // PostgreSQL folds unquoted column names to lower case and SQLite keeps them as written, so
    // the lookup by name has to ignore case: AMOUNT and amount are one column.
    EXPECT_EQ(q.money("amount"), Money::of("-1234.5678"));
    EXPECT_TRUE(q.flag("FLAG"));
    EXPECT_EQ(q.date("DAY"), QDate(2026, 12, 31));
    EXPECT_EQ(q.text("DAY"), QStringLiteral("2026-12-31"));
    EXPECT_EQ(q.timestamp("AT"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(q.next());
    // NULL reads as empty, zero, false and an invalid date; the row is not lost.
    EXPECT_TRUE(q.isNull("NAME"));
    EXPECT_EQ(q.text("NAME"), QString());
    EXPECT_EQ(q.money("AMOUNT"), Money());
    EXPECT_FALSE(q.flag("FLAG"));
    EXPECT_FALSE(q.date("DAY").isValid());
    EXPECT_FALSE(q.next());

    // A SUM comes back exact, whatever type the engine gives it.
    c_.exec(QStringLiteral("INSERT INTO T(ID, AMOUNT) VALUES(3, ?)"), {Money::fromRaw(900719925474099)});
    // SUM skips row 2's NULL, leaving rows 1 and 3. PostgreSQL widens a SUM over BIGINT to numeric
    // while SQLite keeps an integer, and money() has to read either.
    Statement s(c_, QStringLiteral("SELECT SUM(AMOUNT) FROM T"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.money(0), Money::fromRaw(900719925474099) + Money::of("-1234.5678"));
}

TEST_P(EngineTest, StatementsNestOnOneConnection) {
    for (int i = 1; i <= 50; ++i) c_.exec(QStringLiteral("INSERT INTO T(ID, NAME) VALUES(?, ?)"), {i, QStringLiteral("n%1").arg(i)});
    int outer = 0;
    // This statement stays open on T while the rows it yields are updated. FLAG is neither
    // selected nor sorted on, so the updates must not drop or repeat a row: the count has to end
    // at 50.
    Statement all(c_, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    all.exec();
    while (all.next()) {
        ++outer;
        // A lookup and a write while the outer rows are being read.
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID=?"), {all.integer(0)}).toString(),
                  QStringLiteral("n%1").arg(all.integer(0)));
        c_.exec(QStringLiteral("UPDATE T SET FLAG=1 WHERE ID=?"), {all.integer(0)});
    }
    EXPECT_EQ(outer, 50);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE FLAG=1")).toInt(), 50);
}

TEST_P(EngineTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO T(ID) VALUES(1)"));
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO T(ID) VALUES(1)"));
        {
            Transaction inner(c_);
            c_.exec(QStringLiteral("INSERT INTO T(ID) VALUES(2)"));
        }  // the inner part alone is undone
        {
            Transaction inner(c_);
            c_.exec(QStringLiteral("INSERT INTO T(ID) VALUES(3)"));
            inner.commit();
        }
        tx.commit();
    }
    // Rows 1 and 3 remain: 2 went with the uncommitted inner transaction, while 3 was kept by its
    // own commit and then by the outer one.
    EXPECT_EQ(count(), 2);
    // A failing statement inside a transaction throws and the guard undoes the rest.
    try {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO T(ID) VALUES(4)"));
        // The throw skips the commit, and tx is destroyed on the way out of the try block, before
        // the handler runs. The count after the handler therefore sees row 4 already undone and
        // stays at 2.
        c_.exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE(ID) VALUES(5)"));
        tx.commit();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.sql().contains("NO_SUCH_TABLE"));
    }
    EXPECT_EQ(count(), 2);
}

TEST_P(EngineTest, LikeMatchesTypedTextLiterally) {
    int id = 0;
    for (const char* n : {"50%水泥", "500水泥", "a_b", "axb", "Steel", "back\\slash"})
        c_.exec(QStringLiteral("INSERT INTO T(ID, NAME) VALUES(?, ?)"), {++id, n});
    auto matches = [&](const QString& pattern) {
        QStringList out;
        Statement q(c_, QStringLiteral("SELECT NAME FROM T WHERE ") + dialect::likeClause(c_.engine(), "NAME") + " ORDER BY ID");
        q.exec({pattern});
        while (q.next()) out << q.text(0);
        return out;
    };
    // Left as a wildcard, the percent sign would also find 500水泥, and the underscore on the next
    // line would find all six names.
    EXPECT_EQ(matches(dialect::containsPattern("50%")), QStringList{"50%水泥"});
    EXPECT_EQ(matches(dialect::containsPattern("_")), QStringList{"a_b"});
    EXPECT_EQ(matches(dialect::startsWithPattern("steel")), QStringList{"Steel"});
    EXPECT_EQ(matches(dialect::containsPattern("k\\s")), QStringList{"back\\slash"});
    EXPECT_EQ(matches(dialect::containsPattern("")).size(), 6);
}

TEST_P(EngineTest, LikeIgnoresTheCaseOfEveryLetterAlikeOnBothEngines) {
    int id = 0;
    for (const char* n : {"ＡＢＣ合同", "abc合同", "Äpfel", "äpfel", "Straße", "GROẞ", "ΣΟΦΙΑ", "𝐀x", "ax", "100%ÄÖ",
                          "Ä_Ö"})
        c_.exec(QStringLiteral("INSERT INTO T(ID, NAME) VALUES(?, ?)"), {++id, n});
    c_.exec(QStringLiteral("INSERT INTO T(ID, NAME) VALUES(?, NULL)"), {++id});
    auto matches = [&](const QString& pattern) {
        QStringList out;
        Statement q(c_, QStringLiteral("SELECT NAME FROM T WHERE ") + dialect::likeClause(c_.engine(), "NAME") + " ORDER BY ID");
        q.exec({pattern});
        while (q.next()) out << q.text(0);
        return out;
    };
    struct Case {
        QString pattern;
        QStringList found;
    };
    // Expected names stand in ID order: ä finds rows 3, 4, 10 and 11. The last two patterns are
    // passed raw, with no percent sign, so they must cover the whole name. 𝐀 takes two 16-bit
    // units in UTF-16; counted by units, 𝐀x would be three long and would answer to the pattern
    // with two underscores.
    const Case cases[] = {
        {dialect::containsPattern("ａｂｃ"), {"ＡＢＣ合同"}},  // full-width letters are not ASCII ones
        {dialect::containsPattern("ＡＢＣ"), {"ＡＢＣ合同"}},
        {dialect::containsPattern("ABC"), {"abc合同"}},
        {dialect::containsPattern("ä"), {"Äpfel", "äpfel", "100%ÄÖ", "Ä_Ö"}},
        {dialect::startsWithPattern("ÄPFEL"), {"Äpfel", "äpfel"}},
        {dialect::containsPattern("σοφια"), {"ΣΟΦΙΑ"}},
        {dialect::containsPattern("ß"), {"Straße", "GROẞ"}},  // one letter for one: no "ss"
        {dialect::containsPattern("STRASSE"), {}},
        // Typed wildcards stay literal beside letters of any case.
        {dialect::containsPattern("%äö"), {"100%ÄÖ"}},
        {dialect::containsPattern("ä_ö"), {"Ä_Ö"}},
        // A pattern's own "_" stands for one character, even beyond 16 bits.
        {QStringLiteral("_X"), {"𝐀x", "ax"}},
        {QStringLiteral("__X"), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(matches(c.pattern), c.found) << c.pattern.toStdString();
    EXPECT_EQ(matches(dialect::containsPattern("")).size(), 11);  // NULL matches nothing
}

TEST_P(EngineTest, YearAndMonthOfADate) {
    c_.exec(QStringLiteral("INSERT INTO T(ID, DAY) VALUES(1, ?)"), {QDate(2026, 3, 9)});
    Statement q(c_, QStringLiteral("SELECT %1, %2 FROM T").arg(dialect::yearOf(c_.engine(), "DAY"), dialect::monthOf(c_.engine(), "DAY")));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 2026);
    EXPECT_EQ(q.integer(1), 3);
    // Dates compare in order in both engines.
    EXPECT_EQ(c_.scalar("SELECT COUNT(*) FROM T WHERE DAY>=? AND DAY<=?", {QDate(2026, 3, 9), QDate(2026, 3, 10)}).toInt(), 1);
    // The same day is not later than itself: the stored and the bound date must compare as equal,
    // with no time of day or differing text form to tip the balance.
    EXPECT_EQ(c_.scalar("SELECT COUNT(*) FROM T WHERE DAY>?", {QDate(2026, 3, 9)}).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// The port is split off at the colon. Where none is given it is -1 and not a default number, so a
// caller can tell the difference.
TEST(ServerNames, ParseAsTyped) {
    auto p = PgParams::fromServerName("db.example:6543", "sa", "x");
    EXPECT_EQ(p.host, "db.example");
    EXPECT_EQ(p.port, 6543);
    EXPECT_EQ(p.user, "sa");
    p = PgParams::fromServerName("(local)", "u", "x");
    EXPECT_TRUE(p.host.isEmpty());
    EXPECT_EQ(p.port, -1);
    p = PgParams::fromServerName("10.0.0.5", "u", "x");
    EXPECT_EQ(p.host, "10.0.0.5");
    EXPECT_EQ(p.port, -1);
    p = test::pgParamsOf("host=127.0.0.1 port=5433 user=postgres dbname='a b'");
    EXPECT_EQ(p.host, "127.0.0.1");
    EXPECT_EQ(p.port, 5433);
    EXPECT_EQ(p.database, "a b");
}

// GoogleTest builds a new fixture for each test, so each starts with its own empty folder, removed
// again when dir_ is destroyed.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("VURNMAT_HOME", dir_.path().toUtf8()); }
    void TearDown() override { qunsetenv("VURNMAT_HOME"); }
    QTemporaryDir dir_;
};

TEST_F(ProgramFolderTest, FileNamesUnderTheProgramFolder) {
    EXPECT_EQ(SystemFilePath(), QDir(dir_.path()).filePath("DATA/SYSTEM/LOGO.vzd"));
    EXPECT_EQ(AccountSetFilePath("12"), QDir(dir_.path()).filePath("DATA/12/VurnCL2003-12.vzd"));
    EXPECT_EQ(AccountSetDatabaseName("12"), "VurnCL200312");
    EXPECT_EQ(CommonDatabaseName(), "VurnCL2003ZT");
    // PostgreSQL folds unquoted names to lower case, and ServerOpen creates its databases
    // unquoted, so the name used to connect has to be lower case already.
    EXPECT_EQ(pgDatabaseName(AccountSetDatabaseName("12")), "vurncl200312");
}

TEST_F(ProgramFolderTest, FailedOpenGivesTheThreeLineTextAndLeavesTheConnectionUnopened) {
    Session s;
    s.CurSetCode = "12";
    Databases d;
    QString text = OpenAccountSetJet(s, d);
    QStringList lines = text.split(u'\r');
    // The lines are parted by a carriage return alone, so a line feed in the reason must not get
    // through.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_EQ(lines[0], QStringLiteral("无法连接数据库！"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("原因："))) << lines[1].toStdString();
    EXPECT_GT(lines[1].size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("请退出！"));
    EXPECT_FALSE(d.AccountSetDatabase.isOpen());

    // A file that is not a database is refused at the open.
    QDir().mkpath(QDir(dir_.path()).filePath("DATA/SYSTEM"));
    // SQLite can open a file without reading it and notices bad content only at the first read, so
    // the open function has to read something before it reports success.
    QFile f(SystemFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just text that is long enough to be read as a header");
    f.close();
    EXPECT_TRUE(OpenCommonJet(s, d).startsWith(QStringLiteral("无法连接数据库！\r原因：")));
    EXPECT_FALSE(d.CommonDatabase.isOpen());
}

TEST_F(ProgramFolderTest, EmbeddedFilesOpenAndAreOwnerOnly) {
    {
        // The second argument lets the file be made. The program folder is still empty at this
        // point, so DATA/SYSTEM has to come into being as well.
        Connection sys = Connection::openSqlite(SystemFilePath(), true);
        createSystemFileSchema(sys);
    }
    EXPECT_EQ(QFile(SystemFilePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    Session s;
    s.CurSetCode = "12";
    Databases d;
    EXPECT_EQ(OpenCommonJet(s, d), QString());
    EXPECT_TRUE(d.CommonDatabase.isOpen());
    EXPECT_TRUE(d.CommonDatabase.tableExists("DY_DJT"));
    {
        Connection set = Connection::openSqlite(AccountSetFilePath("12"), true);
        createAccountSetSchema(set);
    }
    EXPECT_EQ(OpenAccountSetJet(s, d), QString());
    EXPECT_TRUE(d.AccountSetDatabase.tableExists("RKDT"));
}

TEST_F(ProgramFolderTest, AFileOpenedReadOnlyIsReadWhileItsWriterGoesOn) {
    EXPECT_THROW(Connection::openSqliteReadOnly(AccountSetFilePath("12")), DbError);
    EXPECT_FALSE(QFile::exists(AccountSetFilePath("12")));  // nothing is made
    Connection writer = Connection::openSqlite(AccountSetFilePath("12"), true);
    writer.exec("CREATE TABLE T (ID INTEGER)");
    writer.exec("INSERT INTO T VALUES (1)");
    Connection reader = Connection::openSqliteReadOnly(AccountSetFilePath("12"));
    EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
    EXPECT_THROW(reader.exec("INSERT INTO T VALUES (2)"), DbError);
    EXPECT_THROW(reader.exec("DELETE FROM T"), DbError);
    writer.exec("INSERT INTO T VALUES (3)");
    // These are rows 1 and 3: the reader's insert and delete were refused, and the row written
    // after it opened is visible, so it holds no old snapshot between statements.
    EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM T").toInt(), 2);
}

// A connection reads a name beginning "file:" as a URI (the common file is
// attached beside a set's own by one), yet the path of a file it opens is
// the file's plain path: one that begins "file:", or holds '?', '#', '%' or
// '&', opens the file of that very name, for writing.
TEST_F(ProgramFolderTest, APathOpensAsThePlainPathItIsWhateverItHolds) {
    // Read as a URI, the part from the question mark on would be options and mode=ro would forbid
    // writing, the hash would begin a fragment, and %41 would turn into the letter A.
    const QString odd = QStringLiteral("file:a?mode=ro&b#c%41 名.vzd");
    const struct {
        const char* how;
        QString path;  // from the program folder
        bool relative;
    } cases[] = {
        {"relative, beginning file:", odd, true},
        {"full", odd, false},
        {"in a folder beginning file:", QStringLiteral("file:x?mode=memory/a.vzd"), false},
    };
    const QString was = QDir::currentPath();
    // The relative case resolves against the working directory, so that has to be the program
    // folder for the full path below to name the same file.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const QString full = QDir(dir_.path()).filePath(c.path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        try {
            Connection writer = Connection::openSqlite(c.relative ? c.path : full, true);
            writer.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
            writer.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // The file is read back by its full path in both the relative and the full cases, so one
        // that landed elsewhere or under a shortened name is not found.
        EXPECT_EQ(Connection::openSqliteReadOnly(full).scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
        // The first two cases use the same file; left in place, it would make the second CREATE
        // TABLE fail.
        QFile::remove(full);
    }
    // Put back before the fixture removes the folder the process is standing in.
    QDir::setCurrent(was);
}

TEST(ServerOpen, CommonAndAccountSetOnPostgres) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    auto admin = test::pgAdmin();
    const QString prefix = test::uniqueName("t") + "_";
    // The prefix lives outside this test, so it is set before the names are derived and cleared at
    // the end; other tests expect names without it.
    setServerDatabasePrefix(prefix);
    const QString common = pgDatabaseName(CommonDatabaseName());
    const QString set = pgDatabaseName(AccountSetDatabaseName("12"));
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(common));
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(set));
    auto p = test::pgParamsOf(test::pgConnectionString());
    Session s;
    s.DbKind = "1";
    s.ServerName = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
    s.ServerUser = p.user;
    s.CurSetCode = "12";
    {
        Connection c = Connection::openPostgres(serverParams(s, CommonDatabaseName()));
        test::createCommonSchema(c);
    }
    {
        Databases d;
        EXPECT_EQ(OpenCommonSql(s, d), QString());
        EXPECT_EQ(OpenAccountSetSql(s, d), QString());
        EXPECT_TRUE(d.AccountSetDatabase.isOpen());
        EXPECT_EQ(d.AccountSetDatabase.databaseName(), set);
        // A wrong login reports the server's reason.
        Session wrong = s;
        // CommonDatabase is still open from the first login. The failed attempt must leave it
        // closed, not holding the earlier connection, and line breaks in the server's message must
        // not add to the three lines.
        wrong.ServerUser = "no_such_login_vurn";
        QString text = OpenCommonSql(wrong, d);
        EXPECT_TRUE(text.startsWith(QStringLiteral("无法连接数据库！\r原因："))) << text.toStdString();
        EXPECT_EQ(text.split(u'\r').size(), 3);
        EXPECT_FALSE(text.contains(u'\n'));
        EXPECT_FALSE(d.CommonDatabase.isOpen());
    }
    setServerDatabasePrefix(QString());
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(common));
    admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(set));
}

}  // namespace
