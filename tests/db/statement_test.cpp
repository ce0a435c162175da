// Prepared statements run many times, streaming reads, failure kinds, stock
// row locks across workstations, and the dialog seam's guard.
#include "db/connection.h"
#include "db/native_handle.h"
#include "db/row_reader.h"
#include "db/streamed_read.h"
#include "db/schema.h"
#include "db/stock_locks.h"
#include "platform/dialogs.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace vurn;
using namespace vurn::db;

namespace {

// The IDs of the locked rows, from one use of the stock engine's locks.
std::map<StockKey, qint64> lockStockRows(const Connection& c, const std::vector<StockKey>& keys) {
    StockRowLocks locks(c);
    std::map<StockKey, qint64> ids;
    for (const auto& [key, row] : locks.lock(keys)) ids.emplace(key, row.id);
    return ids;
}

class StatementTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        createAccountSetSchema(c_);
    }
    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
};

DbError::Kind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return DbError::Kind::Other;
}

TEST_P(StatementTest, ANeverRunStatementIsAnError) {
    Statement s(c_, QStringLiteral("SELECT BH FROM RKDT"));
    EXPECT_THROW(s.next(), DbError);
    EXPECT_THROW(s.text(0), DbError);
    EXPECT_THROW(s.indexOf("BH"), DbError);
    EXPECT_THROW(s.rowsAffected(), DbError);
    s.exec();
    EXPECT_FALSE(s.next());
}

TEST_P(StatementTest, OnePreparedStatementRunsWithNewValuesAndReadsByNameOrPosition) {
    Statement insert(c_, QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, DJ, JE) VALUES(?, ?, ?, ?, ?)"));
    for (int i = 0; i < 300; ++i)
        insert.exec({QStringLiteral("R%1").arg(i % 3), QStringLiteral("M%1").arg(i), Money::fromInt(i), Money::of("2.5"),
                     Money::fromInt(i) + Money::of("0.25")});
    EXPECT_EQ(insert.rowsAffected(), 1);

    Statement read(c_, QStringLiteral("SELECT WZBM, SL, JE FROM RKDM WHERE BH = ? ORDER BY ID"));
    read.readAsMoney({QStringLiteral("JE")});
    for (int round = 0; round < 3; ++round) {
        read.exec({QStringLiteral("R%1").arg(round)});
        int rows = 0;
        while (read.next()) {
            const int i = round + 3 * rows++;
            EXPECT_EQ(read.text("wzbm"), QStringLiteral("M%1").arg(i));
            EXPECT_EQ(read.text(0), read.text("WZBM"));
            EXPECT_EQ(read.money(read.indexOf("SL")), Money::fromInt(i));
            // A column named as money reads as its decimal value, never the stored integer.
            EXPECT_EQ(read.text("JE"), Money::fromInt(i).toPlainString() + ".25");
        }
        EXPECT_EQ(rows, 100);
    }
    EXPECT_THROW(read.indexOf("NO_SUCH"), DbError);
}

TEST_P(StatementTest, AColumnIsMoneyOnlyWhereItsReaderSaysSoWhateverItsName) {
    Statement insert(c_, QStringLiteral("INSERT INTO RKDM(BH, WZBM, JE) VALUES(?, ?, ?)"));
    for (const char* je : {"1.25", "2.5", "9"}) insert.exec({"R1", "M1", Money::of(je)});
    const QString sums = QStringLiteral("SELECT SUM(JE) AS TOTAL, COUNT(*) AS JE FROM RKDM WHERE BH = ?");

    for (Statement::Mode mode : {Statement::Mode::Whole, Statement::Mode::Streaming}) {
        SCOPED_TRACE(mode == Statement::Mode::Whole ? "whole" : "streaming");
        // An aggregate under a new name is money where its reader says so; a
        // count under a money column's name stays a count.
        Statement named(c_, sums, mode);
        named.readAsMoney({QStringLiteral("total")}).exec({"R1"});
        ASSERT_TRUE(named.next());
        EXPECT_EQ(named.money("TOTAL"), Money::of("12.75"));
        EXPECT_EQ(named.text("TOTAL"), QStringLiteral("12.75"));
        EXPECT_EQ(named.integer("JE"), 3);
        EXPECT_EQ(named.text("JE"), QStringLiteral("3"));
        EXPECT_FALSE(named.next());

        // Unnamed, every number reads as it stands, on both engines alike.
        Statement plain(c_, sums, mode);
        plain.exec({"R1"});
        ASSERT_TRUE(plain.next());
        EXPECT_EQ(plain.text("TOTAL"), QStringLiteral("127500"));
        EXPECT_EQ(plain.money("TOTAL"), Money::of("12.75"));
        EXPECT_EQ(plain.text("JE"), QStringLiteral("3"));
        EXPECT_FALSE(plain.next());

        // No rows: the sum is NULL, empty as text and zero as money.
        named.exec({"NONE"});
        ASSERT_TRUE(named.next());
        EXPECT_EQ(named.text("TOTAL"), QString());
        EXPECT_EQ(named.money("TOTAL"), Money());
        EXPECT_EQ(named.text("JE"), QStringLiteral("0"));
        EXPECT_FALSE(named.next());
    }

    // A stored money column is not money by its name alone either.
    Statement stored(c_, QStringLiteral("SELECT JE FROM RKDM WHERE BH = ? ORDER BY ID"));
    stored.exec({"R1"});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.text(0), QStringLiteral("12500"));
    EXPECT_EQ(stored.money(0), Money::of("1.25"));

    // A money column the result lacks is a fault of the reader, not a silent text.
    Statement wrong(c_, sums);
    wrong.readAsMoney({QStringLiteral("SUM")}).exec({"R1"});
    ASSERT_TRUE(wrong.next());
    EXPECT_THROW(wrong.text("TOTAL"), DbError);
}

TEST_P(StatementTest, StreamingReadsAllRowsAndLetsStatementsNest) {
    {
        Transaction tx(c_);
        Statement insert(c_, QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, JE) VALUES(?, ?, ?, ?)"));
        for (int i = 0; i < 4500; ++i) insert.exec({i % 2 ? "ODD" : "EVEN", QString::number(i), Money::fromInt(i), Null{}});
        tx.commit();
    }
    // Read outside a transaction (the read opens its own) and inside one.
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside a transaction" : "outside a transaction");
        std::unique_ptr<Transaction> tx;
        if (inside) tx = std::make_unique<Transaction>(c_);
        Statement s(c_, QStringLiteral("SELECT ID, WZBM, SL FROM RKDM WHERE BH = ? AND SL >= ? ORDER BY ID"),
                    Statement::Mode::Streaming);
        s.exec({"ODD", Money::fromInt(0)});
        Statement mark(c_, QStringLiteral("UPDATE RKDM SET JE = SL WHERE ID = ?"));
        int rows = 0;
        qint64 last = 0;
        while (s.next()) {
            ++rows;
            EXPECT_GT(s.integer(0), last);
            last = s.integer(0);
            // A lookup and a write between the rows of the read.
            EXPECT_EQ(c_.scalar(QStringLiteral("SELECT WZBM FROM RKDM WHERE ID = ?"), {s.integer(0)}).toString(), s.text(1));
            mark.exec({s.integer(0)});
        }
        EXPECT_EQ(rows, 2250);
        if (tx) tx->commit();
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM WHERE JE = SL")).toInt(), 2250);
        c_.exec(QStringLiteral("UPDATE RKDM SET JE = NULL"));
    }
    // A read left half-way ends cleanly; the connection goes on.
    {
        Statement s(c_, QStringLiteral("SELECT ID FROM RKDM"), Statement::Mode::Streaming);
        s.exec();
        ASSERT_TRUE(s.next());
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM")).toInt(), 4500);
}

// A read that fails on a later row ends in the failure, never in a quietly
// short result; the rows before it were read (SQLite hands out each row as
// it steps to it, the server a batch at a time).
TEST_P(StatementTest, AReadFailingOnALaterRowThrowsInsteadOfEndingShort) {
    for (int i = 1; i <= 5; ++i)
        c_.exec(QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL) VALUES(?, ?, ?)"), {"C1", QString::number(i), i});
    const QString failing = GetParam() == Engine::Postgres
                                ? QStringLiteral("SELECT WZBM, CASE WHEN SL > 2 THEN SL / 0 ELSE SL END FROM RKDM")
                                : QStringLiteral("SELECT WZBM, CASE WHEN SL > 2 THEN abs(SL - SL - 9223372036854775807 - 1) "
                                                 "ELSE SL END FROM RKDM");
    for (Statement::Mode mode : {Statement::Mode::Whole, Statement::Mode::Streaming}) {
        SCOPED_TRACE(mode == Statement::Mode::Whole ? "whole" : "streaming");
        int rows = 0;
        bool failed = false;
        try {
            Statement s(c_, failing, mode);
            s.exec();
            while (s.next()) ++rows;
        } catch (const DbError&) {
            failed = true;
        } catch (const MoneyOverflow&) {
            // SQLite's failing row: its overflow, the money range's own failure.
            failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_LE(rows, 2);
        if (GetParam() == Engine::Sqlite) {
            EXPECT_EQ(rows, 2);
        }
        EXPECT_EQ(c_.transactionDepth(), 0);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM")).toInt(), 5);
    }
}

// Reads open at once each keep their values past their first batch of rows,
// and the values of a closed read make room for the next one's: forty reads
// leave the session no more value settings than two reads open at once need.
TEST_P(StatementTest, StreamingReadsOpenAtOnceKeepTheirOwnValues) {
    {
        Transaction tx(c_);
        Statement insert(c_, QStringLiteral("INSERT INTO RKDM(BH, WZBM) VALUES(?, ?)"));
        for (int i = 0; i < 5000; ++i) insert.exec({i % 2 ? "A" : "B", i % 2 ? "A" : "B"});
        tx.commit();
    }
    Transaction tx(c_);
    for (int round = 0; round < 20; ++round) {
        Statement a(c_, QStringLiteral("SELECT WZBM FROM RKDM WHERE BH = ?"), Statement::Mode::Streaming);
        a.exec({"A"});
        Statement b(c_, QStringLiteral("SELECT WZBM FROM RKDM WHERE BH = ?"), Statement::Mode::Streaming);
        b.exec({"B"});
        int rows = 0;
        for (bool more = true; more;) {
            const bool inA = a.next(), inB = b.next();
            if (inA) {
                EXPECT_EQ(a.text(0), QStringLiteral("A"));
            }
            if (inB) {
                EXPECT_EQ(b.text(0), QStringLiteral("B"));
            }
            rows += int(inA) + int(inB);
            more = inA || inB;
        }
        EXPECT_EQ(rows, 5000);
    }
    if (GetParam() == Engine::Postgres) {
        EXPECT_FALSE(c_.scalar(QStringLiteral("SELECT current_setting('vurn.s1_0', true)")).isNull());
        EXPECT_TRUE(c_.scalar(QStringLiteral("SELECT current_setting('vurn.s2_0', true)")).isNull());
    }
}

// A connection lost (the server ended the session; a file's connection
// closed) is known as lost by every statement after it, on every path: the
// first meets the server's end, the next a connection already gone.
TEST_P(StatementTest, ALostConnectionIsLostAtEveryStatementOnEveryPath) {
    const std::pair<const char*, std::function<void(const Connection&)>> paths[] = {
        {"a statement", [](const Connection& c) { c.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE BH = ?"), {"R1"}); }},
        {"a streamed statement",
         [](const Connection& c) {
             Statement s(c, QStringLiteral("SELECT BH FROM RKDT WHERE BH = ?"), Statement::Mode::Streaming);
             s.exec({"R1"});
             while (s.next()) {
             }
         }},
        {"the row reader", [](const Connection& c) { RowReader(c, QStringLiteral("SELECT BH FROM RKDT")).exec(); }},
        {"the streamed read",
         [](const Connection& c) {
             StreamedRead r(c, QStringLiteral("SELECT BH FROM RKDT"), {{QStringLiteral("BH"), StreamedRead::As::Text}});
             r.exec({});
             while (r.next()) {
             }
         }},
    };
    for (const auto& [what, run] : paths) {
        SCOPED_TRACE(what);
        Connection c = scratch_->connect();
        test::loseConnection(c);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                run(c);
                ADD_FAILURE() << "no failure at attempt " << attempt;
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << attempt << ": " << e.message().toStdString();
                EXPECT_EQ(e.userText(), connectionLostText());
            }
        }
    }
}

TEST_P(StatementTest, FailuresSayWhatKindTheyAre) {
    c_.exec(QStringLiteral("INSERT INTO RKDT(BH) VALUES(?)"), {"R001"});
    const DbError::Kind duplicate = kindOf([&] { c_.exec(QStringLiteral("INSERT INTO RKDT(BH) VALUES(?)"), {"R001"}); });
    EXPECT_EQ(duplicate, DbError::Kind::DuplicateKey);
    EXPECT_EQ(kindOf([&] { c_.exec(QStringLiteral("INSERT INTO NO_SUCH(BH) VALUES(1)")); }), DbError::Kind::Other);

    // The window's texts for each kind.
    const QString dup = QStringLiteral("对不起，该单据编号已经存在！");
    EXPECT_EQ(DbError("x", "", DbError::Kind::DuplicateKey).userText(dup), dup);
    EXPECT_EQ(DbError("x", "", DbError::Kind::InUse).userText(dup), dataInUseText());
    EXPECT_EQ(DbError("x", "", DbError::Kind::ConnectionLost).userText(dup), connectionLostText());
    // A failure not foreseen: the program's own Chinese words stand, the
    // engine's (English, or none) give way to a sentence of its own; after a
    // window's own text the engine's words may follow as the reason.
    const QString unforeseen = unforeseenFailureText();
    EXPECT_EQ(DbError("reason", "", DbError::Kind::Other).userText(dup), unforeseen);
    EXPECT_EQ(DbError("", "", DbError::Kind::Other).userText(), unforeseen);
    EXPECT_EQ(DbError("reason", "", DbError::Kind::DuplicateKey).userText(), unforeseen);
    EXPECT_EQ(DbError::sentence(QStringLiteral("账套 [9] 不存在！")).userText(), QStringLiteral("账套 [9] 不存在！"));
    EXPECT_EQ(DbError(" reason ", "", DbError::Kind::Other).reason(), QStringLiteral(" reason "));
    // As a reason after a window's own text each says what happened, with no
    // apology and no advice.
    EXPECT_EQ(DbError("", "", DbError::Kind::Other).reason(), unforeseenFailureReason());
    EXPECT_EQ(DbError("server closed", "", DbError::Kind::ConnectionLost).reason(), connectionLostReason());
    EXPECT_EQ(DbError("deadlock", "", DbError::Kind::InUse).reason(), dataInUseReason());
    for (const QString& r : {unforeseenFailureReason(), connectionLostReason(), dataInUseReason()}) {
        EXPECT_FALSE(r.startsWith(QStringLiteral("对不起"))) << r.toStdString();
        EXPECT_FALSE(r.contains(QStringLiteral("本次操作"))) << r.toStdString();
    }

    // Another workstation holds the rows past the wait limit.
    Connection other = scratch_->connect();
    other.setLockWait(200);
    {
        Transaction tx(c_);
        lockStockRows(c_, {{"01", "1"}});
        tx.commit();
    }
    {
        Transaction tx(c_);
        lockStockRows(c_, {{"01", "1"}});
        EXPECT_EQ(kindOf([&] {
                      Transaction t2(other);
                      other.exec(QStringLiteral("UPDATE KC SET KSL = KSL + 1 WHERE WZBM = ?"), {"01"});
                      t2.commit();
                  }),
                  DbError::Kind::InUse);
        tx.commit();
    }
    // Once free, the other connection goes on.
    other.exec(QStringLiteral("UPDATE KC SET KSL = KSL + 1 WHERE WZBM = ?"), {"01"});

    // A connection that is gone.
    if (GetParam() == Engine::Postgres) {
        const qint64 pid = other.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // pg_terminate_backend only signals: wait until the backend is gone.
        c_.exec(QStringLiteral("SELECT pg_terminate_backend(?, ?)"), {pid, test::kServerWaitMs});
    } else {
        other.qt().close();
    }
    EXPECT_EQ(kindOf([&] { other.scalar(QStringLiteral("SELECT COUNT(*) FROM KC")); }), DbError::Kind::ConnectionLost);
    other.close();
    EXPECT_EQ(kindOf([&] { other.exec(QStringLiteral("SELECT 1")); }), DbError::Kind::ConnectionLost);
}

// A failure's words reach the user as they stand only when they are the
// program's own sentence, whatever their script: a server set up on a
// Chinese system answers in Chinese, statement and all, and a fault of the
// program has no words for a user. After a window's own text ("原因：") the
// engine's message follows, without the statement it echoes; a fault gives
// the unforeseen failure's reason.
TEST_P(StatementTest, AFailureShowsItsWordsOnlyWhenTheyAreTheProgramsOwn) {
    const QString unforeseen = unforeseenFailureText();
    const QString statement = QStringLiteral("SELECT * FROM GYS_GONE WHERE BH = ?");
    const QString chinese = QStringLiteral("错误:  关系 \"gys_gone\" 不存在\n第1行PREPARE qpsqlpstmt_2 AS SELECT * FROM "
                                           "GYS_GONE WHERE BH = $1\n                                       ^\n(42P01)");
    const QString english = QStringLiteral("ERROR:  relation \"gys_gone\" does not exist\nLINE 1: PREPARE qpsqlpstmt_2 AS "
                                           "SELECT * FROM GYS_GONE WHERE BH = $1\n                                      ^");
    const QString opening = QStringLiteral("connection to server at \"::1\", port 5432 failed: Connection refused\n"
                                           "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  no login");
    const QString own = QStringLiteral("账套 [9] 不存在！");
    struct Case {
        const char* what;
        DbError error;
        DbError::Origin origin;
        QString userText;
        QString reason;
    };
    const Case cases[] = {
        {"the server's words in Chinese", DbError::fromServer(chinese, statement, DbError::Kind::Other),
         DbError::Origin::Engine, unforeseen, QStringLiteral("关系 \"gys_gone\" 不存在 (42P01)")},
        {"the server's words in English", DbError::fromServer(english, statement, DbError::Kind::Other),
         DbError::Origin::Engine, unforeseen, QStringLiteral("relation \"gys_gone\" does not exist")},
        {"the words of an engine without a severity", DbError(QStringLiteral("错误:  表 X"), statement),
         DbError::Origin::Engine, unforeseen, QStringLiteral("错误:  表 X")},
        {"the engine's words of one line", DbError(QStringLiteral("no such table: GYS_GONE"), statement),
         DbError::Origin::Engine, unforeseen, QStringLiteral("no such table: GYS_GONE")},
        {"a connection that does not open, every address tried", DbError(opening), DbError::Origin::Engine, unforeseen,
         opening},
        {"the engine with no words", DbError(QString()), DbError::Origin::Engine, unforeseen, unforeseenFailureReason()},
        {"a fault told in Chinese", DbError::fault(QStringLiteral("没有字段 BH")), DbError::Origin::Fault, unforeseen,
         unforeseenFailureReason()},
        {"a fault told in English", DbError::fault(QStringLiteral("no table XX"), statement), DbError::Origin::Fault,
         unforeseen, unforeseenFailureReason()},
        {"the program's sentence", DbError::sentence(own), DbError::Origin::Program, own, own},
        {"the program's sentence, copied as a plain failure", DbError(DbError::sentence(own)), DbError::Origin::Program, own,
         own},
        {"the program's sentence in a window's own kind", DbError(own, QString(), DbError::Kind::InUse, DbError::Origin::Program),
         DbError::Origin::Program, dataInUseText(), dataInUseReason()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.origin(), c.origin);
        EXPECT_EQ(c.error.userText(), c.userText);
        EXPECT_EQ(c.error.reason(), c.reason);
    }

    // The engine's own failure, on a server that speaks Chinese, of a
    // statement with values and of one without, through Qt's driver and
    // through the engine's own interface: the same reason, the engine's
    // message alone.
    const bool speaksChinese = test::speakChinese(c_);
    const QString expected = GetParam() == Engine::Postgres ? QStringLiteral("关系 \"gys_gone\" 不存在 (42P01)")
                                                            : QStringLiteral("no such table: GYS_GONE");
    const struct {
        const char* what;
        std::function<void()> fail;
    } failures[] = {
        {"a statement with a value", [&] { c_.exec(statement, {QStringLiteral("G1")}); }},
        {"a statement without", [&] { c_.exec(QStringLiteral("SELECT BH FROM GYS_GONE")); }},
        {"a reader", [&] { RowReader(c_, statement).exec({QStringLiteral("G1")}); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        try {
            f.fail();
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            if (speaksChinese) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("错误"))) << e.message().toStdString();
            }
            EXPECT_EQ(e.origin(), DbError::Origin::Engine);
            EXPECT_EQ(e.userText(), unforeseen);
            if (speaksChinese || GetParam() == Engine::Sqlite) {
                EXPECT_EQ(e.reason(), expected);
            }
            for (const char* echoed : {"PREPARE", "qpsqlpstmt", "LINE", "第1行", "$1", "SELECT", "G1", "^", "\n"})
                EXPECT_FALSE(e.reason().contains(QString::fromUtf8(echoed))) << echoed << ": " << e.reason().toStdString();
        }
    }
    // What the readers rely on and do not find (a column by its name or its
    // number, a row, a run, a handle) is a fault, in whatever reader.
    c_.exec(QStringLiteral("INSERT INTO RKDT(BH) VALUES(?)"), {"R1"});
    const QString sql = QStringLiteral("SELECT BH FROM RKDT");
    Statement notRun(c_, sql);
    Statement run(c_, sql);
    run.exec();
    Statement moneyMissing(c_, sql);
    moneyMissing.readAsMoney({QStringLiteral("JE")}).exec();
    RowReader rows(c_, sql);
    rows.exec();
    StreamedRead streamed(c_, sql, {{QStringLiteral("XZ"), StreamedRead::As::Figure}});
    Connection handleless = scratch_->connect();
    handleless.qt().close();
    const auto handleOf = [](Engine e, const Connection& c) {
        if (e == Engine::Postgres) postgresHandle(c.qt());
        else sqliteHandle(c.qt());
    };
    const Engine other = GetParam() == Engine::Postgres ? Engine::Sqlite : Engine::Postgres;
    struct Call {
        const char* what;
        std::function<void()> call;
    };
    std::vector<Call> calls = {
        {"a statement not run", [&] { notRun.next(); }},
        {"a statement's column by a name it has not", [&] { run.indexOf(QStringLiteral("XZ")); }},
        {"a statement's money column it has not", [&] { moneyMissing.columnCount(); }},
        {"a reader's column by a name it has not", [&] { rows.indexOf(QStringLiteral("XZ")); }},
        {"a reader with no current row", [&] { rows.text(0); }},
        {"a reader's column beyond its last", [&] {
             rows.next();
             rows.text(1);
         }},
        {"a reader ordered by a column beyond its last", [&] { rows.orderRows({{3}}); }},
        {"a streamed read's column by a name it has not", [&] { streamed.exec({}); }},
        {"a connection with no handle", [&] { handleOf(GetParam(), handleless); }},
        {"a connection of the other engine", [&] { handleOf(other, c_); }},
    };
    std::unique_ptr<PostgresBatch> batch;
    if (GetParam() == Engine::Postgres) {
        batch = std::make_unique<PostgresBatch>(c_);
        batch->add(sql);
        batch->run();
        calls.push_back({"a batch's result it has not", [&] { batch->rows(1); }});
        calls.push_back({"a batch's column by a name it has not", [&] { batch->rows(0).indexOf(QStringLiteral("XZ")); }});
        calls.push_back({"a batch with no current row", [&] { batch->rows(0).text(0); }});
        calls.push_back({"a batch's column beyond its last", [&] {
            batch->rows(0).next();
            batch->rows(0).text(1);
        }});
    }
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            EXPECT_EQ(e.origin(), DbError::Origin::Fault);
            EXPECT_EQ(e.userText(), unforeseen);
        }
    }

    // The program's own sentence from the connection itself.
    const QTemporaryDir folder;
    try {
        Connection::openSqlite(QDir(folder.path()).filePath(QStringLiteral("none.vzd")), false);
        ADD_FAILURE() << "no failure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.origin(), DbError::Origin::Program);
        EXPECT_TRUE(e.userText().startsWith(QStringLiteral("数据库文件不存在："))) << e.userText().toStdString();
    }
}

// The engine's words keep every word after the server's severity, in any
// language: a head before a colon ("日期/时间值超出范围: ..."), a value with
// colons and blanks, a trigger's own text; the SQLSTATE follows.
TEST_P(StatementTest, AFailuresReasonKeepsTheEnginesWordsAfterItsSeverity) {
    const bool server = GetParam() == Engine::Postgres;
    if (server) {
        c_.exec(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION '库存:  不足: %', NEW.KSL; END $$ LANGUAGE plpgsql"));
        c_.exec(QStringLiteral("CREATE TRIGGER refuse_kc BEFORE INSERT ON KC FOR EACH ROW EXECUTE FUNCTION refuse_row()"));
    } else {
        c_.exec(QStringLiteral("CREATE TRIGGER refuse_kc BEFORE INSERT ON KC BEGIN "
                               "SELECT RAISE(ABORT, '库存:  不足: 5'); END"));
    }
    const auto reasonOf = [&](const QString& sql, std::initializer_list<Value> values) {
        try {
            c_.exec(sql, values);
        } catch (const DbError& e) {
            EXPECT_EQ(e.userText(), unforeseenFailureText());
            return e.reason();
        }
        ADD_FAILURE() << "no failure: " << sql.toStdString();
        return QString();
    };
    struct Shape {
        const char* what;
        QString sql;
        std::initializer_list<Value> values;
        const char* chinese;
        const char* english;
        const char* sqlite;
    };
    const Shape shapes[] = {
        {"the severity alone before the words", QStringLiteral("SELECT 1 / CAST(? AS INTEGER)"), {QStringLiteral("0")},
         "除以零 (22012)", "division by zero (22012)", nullptr},
        {"a head before a colon, a value after it", QStringLiteral("SELECT CAST(CAST(? AS TEXT) AS DATE)"),
         {QStringLiteral("2026-02-30")}, "日期/时间值超出范围: \"2026-02-30\" (22008)",
         "date/time field value out of range: \"2026-02-30\" (22008)", nullptr},
        {"a head before a colon, no value", QStringLiteral("SELECT 1 + CAST(? AS TEXT)"), {QStringLiteral("x")},
         "操作符不存在: integer + text (42883)", "operator does not exist: integer + text (42883)", nullptr},
        {"a value with colons and blanks", QStringLiteral("SELECT CAST(CAST(? AS TEXT) AS INTEGER)"),
         {QStringLiteral("a:b:  c")}, "无效的类型 integer 输入语法: \"a:b:  c\" (22P02)",
         "invalid input syntax for type integer: \"a:b:  c\" (22P02)", nullptr},
        {"a trigger's own text", QStringLiteral("INSERT INTO KC(WZBM, KSL) VALUES(?, 5)"), {QStringLiteral("0101")},
         "库存:  不足: 5 (P0001)", "库存:  不足: 5 (P0001)", "库存:  不足: 5"},
        {"the engine's head with a colon", QStringLiteral("SELECT NOSUCH FROM KC WHERE WZBM = ?"), {QStringLiteral("0101")},
         "字段 \"nosuch\" 不存在 (42703)", "column \"nosuch\" does not exist (42703)", "no such column: NOSUCH"},
    };
    const std::vector<QString> languages =
        server ? std::vector<QString>{QStringLiteral("zh_CN.UTF-8"), QStringLiteral("C")} : std::vector<QString>{QString()};
    for (const QString& language : languages) {
        if (server) c_.exec(QStringLiteral("SET lc_messages TO '%1'").arg(language));
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.what) + " " + language.toStdString());
            const char* expected = !server ? shape.sqlite : language == u"C" ? shape.english : shape.chinese;
            if (!expected) continue;
            EXPECT_EQ(reasonOf(shape.sql, shape.values), QString::fromUtf8(expected));
        }
    }
}

TEST_P(StatementTest, TwoWorkstationsLockingInOppositeOrdersNeitherDeadlockNorLoseAnUpdate) {
    const std::vector<StockKey> keys = {{"01", "1"}, {"02", "1"}, {"03", "2"}, {"04", "1"}};
    constexpr int kRounds = 40;
    std::atomic<int> failures{0};
    auto work = [&](bool reversed) {
        try {
            Connection c = scratch_->connect();
            std::vector<StockKey> mine = keys;
            if (reversed) std::reverse(mine.begin(), mine.end());
            Statement read(c, QStringLiteral("SELECT KSL FROM KC WHERE ID = ?"));
            Statement write(c, QStringLiteral("UPDATE KC SET KSL = ? WHERE ID = ?"));
            for (int round = 0; round < kRounds; ++round) {
                Transaction tx(c);
                const auto ids = lockStockRows(c, mine);
                // Read, change in C++ and write back: only a lock keeps this from losing updates.
                for (const StockKey& k : mine) {
                    read.exec({ids.at(k)});
                    read.next();
                    const Money now = read.money(0);
                    std::this_thread::yield();
                    write.exec({now + Money::fromInt(1), ids.at(k)});
                }
                tx.commit();
                // A pause after the commit lets the other writer reach its
                // commit while this one still has its reads open.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(work, false);
    std::thread b(work, true);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    Statement s(c_, QStringLiteral("SELECT WZBM, KSL FROM KC ORDER BY WZBM"));
    s.exec();
    int rows = 0;
    while (s.next()) {
        ++rows;
        EXPECT_EQ(s.money(1), Money::fromInt(2 * kRounds)) << s.text(0).toStdString();
    }
    EXPECT_EQ(rows, 4);
    // Locking needs a transaction.
    EXPECT_THROW(lockStockRows(c_, keys), DbError);
}

// Three workstations each lock, in their own order, two rows that exist and
// more new rows than one statement takes, which all of them try to create in
// the same round; each adds 1 to every row. Nobody deadlocks, no row is made
// twice, no addition is lost, and the posted flag travelling with the rows is
// changed exactly once per workstation.
TEST_P(StatementTest, WorkstationsCreatingTheSameRowsWhileLockingOthersNeitherDeadlockNorLoseAnUpdate) {
    constexpr int kWorkstations = 3;
    constexpr int kRounds = 6;
    constexpr int kNewRows = 70;
    c_.exec(QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES ('01', '1', 0, 0), ('02', '1', 0, 0)"));
    for (int w = 0; w < kWorkstations; ++w) c_.exec(QStringLiteral("INSERT INTO RKDT(BH, XZ) VALUES(?, 0)"), {QString::number(w)});
    std::atomic<int> failures{0};
    auto work = [&](int w) {
        try {
            Connection c = scratch_->connect();
            StockRowLocks locks(c);
            const qint64 head = c.scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {QString::number(w)}).toLongLong();
            for (int round = 0; round < kRounds; ++round) {
                std::vector<StockKey> keys = {{"01", "1"}, {"02", "1"}};
                for (int i = 0; i < kNewRows; ++i) keys.push_back({QStringLiteral("N%1-%2").arg(round).arg(i, 2, 10, QChar('0')), "1"});
                std::rotate(keys.begin(), keys.begin() + (w * 23) % int(keys.size()), keys.end());
                if (w == 1) std::reverse(keys.begin(), keys.end());
                Transaction tx(c);
                const auto rows = locks.lock(keys);
                std::vector<StockRowValues> changed;
                for (const auto& [key, row] : rows) changed.push_back({row.id, row.quantity + Money::fromInt(1), row.amount});
                const bool last = round == kRounds - 1;
                const int flagged = locks.write(
                    changed, {QStringLiteral("UPDATE RKDT SET XZ = 1 WHERE ID = ? AND XZ = ?"), {head, last ? 0 : 2}});
                if (flagged != (last ? 1 : 0)) ADD_FAILURE() << "flag rows " << flagged;
                tx.commit();
            }
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::vector<std::thread> workstations;
    for (int w = 0; w < kWorkstations; ++w) workstations.emplace_back(work, w);
    for (auto& t : workstations) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM KC")).toInt(), 2 + kRounds * kNewRows);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM KC WHERE KSL <> ?"), {Money::fromInt(kWorkstations)}).toInt(), 2);
    EXPECT_EQ(Money::fromRaw(c_.scalar(QStringLiteral("SELECT KSL FROM KC WHERE WZBM = '01'")).toLongLong()),
              Money::fromInt(kWorkstations * kRounds));
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT WHERE XZ = 1")).toInt(), kWorkstations);
}

TEST_P(StatementTest, RowsSaidToExistAreMadeWhenTheyAreGoneAndOnlyThoseAreMarkedCreated) {
    c_.exec(QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES ('01', '1', ?, ?)"),
            {Money::fromInt(5), Money::fromInt(50)});
    Transaction tx(c_);
    StockRowLocks locks(c_);
    const auto rows = locks.lock({{"02", "1"}, {"01", "1"}}, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows.at({"01", "1"}).created);
    EXPECT_EQ(rows.at({"01", "1"}).quantity, Money::fromInt(5));
    EXPECT_TRUE(rows.at({"02", "1"}).created);
    EXPECT_EQ(rows.at({"02", "1"}).amount, Money());
    // Without rows to write, the companion update still runs.
    c_.exec(QStringLiteral("INSERT INTO RKDT(BH, XZ) VALUES('R1', 0)"));
    EXPECT_EQ(locks.write({}, {QStringLiteral("UPDATE RKDT SET XZ = 1 WHERE BH = ? AND XZ = 0"), {"R1"}}), 1);
    EXPECT_EQ(locks.write({}, {QStringLiteral("UPDATE RKDT SET XZ = 1 WHERE BH = ? AND XZ = 0"), {"R1"}}), 0);
    // A row that is not there is an error, never a silent success.
    EXPECT_THROW(locks.write({{999999, Money::fromInt(1), Money()}}, {}), DbError);
    tx.commit();
}

TEST_P(StatementTest, NoDialogWhileAWriteTransactionIsOpen) {
    platform::refuseDialogsWhile(writeTransactionOpen);
    EXPECT_FALSE(platform::dialogsRefused());
    {
        Transaction tx(c_);
        EXPECT_TRUE(platform::dialogsRefused());
        EXPECT_THROW(platform::askYesNo(nullptr, QStringLiteral("您确认要删除吗？")), platform::DialogRefused);
        tx.commit();
    }
    EXPECT_FALSE(platform::dialogsRefused());
    // A streaming read's own transaction writes nothing: it does not count.
    Statement s(c_, QStringLiteral("SELECT ID FROM KC"), Statement::Mode::Streaming);
    s.exec();
    EXPECT_FALSE(platform::dialogsRefused());
    platform::refuseDialogsWhile({});
}

// A read run outside any transaction and left before its end: a transaction
// begun beside it waits for another workstation's write as any other does
// (SQLite cannot wait while this connection still holds the read), and the
// read goes on from where it was, its current row intact.
TEST_P(StatementTest, AnUnfinishedReadLetsTheNextTransactionWaitForAnotherWriter) {
    for (const char* year : {"2001", "2002", "2003"}) c_.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {year});
    Statement read(c_, QStringLiteral("SELECT YY FROM YY ORDER BY YY"));
    read.exec();
    ASSERT_TRUE(read.next());

    std::atomic<bool> writing{false};
    std::thread other([&] {
        Connection o = scratch_->connect();
        Transaction tx(o);
        o.exec(QStringLiteral("INSERT INTO YY(YY) VALUES('2010')"));
        writing = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
    });
    while (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO YY(YY) VALUES('2020')"));
        tx.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    other.join();

    EXPECT_EQ(read.text(0), "2001");
    EXPECT_EQ(read.columnName(0), "YY");
    QStringList rest;
    while (read.next()) rest << read.text("YY");
    EXPECT_EQ(rest, (QStringList{"2002", "2003"}));
    EXPECT_FALSE(read.next());
    // Run again, it reads what is there now.
    read.exec();
    rest.clear();
    while (read.next()) rest << read.text(0);
    EXPECT_EQ(rest, (QStringList{"2001", "2002", "2003", "2010", "2020"}));
}

// Every message of the server's Chinese catalogue, as the server sends it
// after its severity and before a statement it echoes, is told whole.
TEST(StatementFailureReasonTest, EveryMessageOfTheServersChineseCatalogueIsToldWhole) {
    const QStringList catalogues =
        QDir(QStringLiteral("/usr/share/locale/zh_CN/LC_MESSAGES"))
            .entryList({QStringLiteral("postgres-*.mo")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(catalogues.isEmpty()) << "the server's Chinese catalogue is not installed";
    QFile file(QStringLiteral("/usr/share/locale/zh_CN/LC_MESSAGES/") + catalogues.last());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray mo = file.readAll();
    const auto word = [&](qsizetype at) {
        return at + 4 <= mo.size() ? qFromLittleEndian<quint32>(mo.constData() + at) : 0u;
    };
    ASSERT_EQ(word(0), 0x950412deu) << "not a little-endian message catalogue";
    const quint32 count = word(8), originals = word(12), translations = word(16);
    // The labels the server puts before a line of its own (detail, hint,
    // context, place) are no messages.
    static const QRegularExpression label(QStringLiteral("^[^\\s:]+:  "));
    int told = 0;
    for (quint32 i = 0; i < count; ++i) {
        if (word(originals + 8 * i) == 0) continue;  // the catalogue's header
        const quint32 length = word(translations + 8 * i), at = word(translations + 8 * i + 4);
        // A plural message holds its forms one after another; the first stands.
        QString message = QString::fromUtf8(mo.mid(at, length).split('\0').first());
        message.replace(QStringLiteral("%s"), QStringLiteral("\"a: b:  c\""));
        message.replace(QRegularExpression(QStringLiteral("%[-0-9.lu]*[dcufgx]")), QStringLiteral("12"));
        const QString firstLine = message.split(u'\n').first().trimmed();
        if (firstLine.isEmpty() || label.match(firstLine).hasMatch()) continue;
        for (const char* severity : {"错误:  ", "致命错误:  "}) {
            const QString sent = QString::fromUtf8(severity) + message + QStringLiteral("\n第1行SELECT 1\n(XX000)");
            const QString reason = statementFailureReason(sent, true);
            if (reason != firstLine + QStringLiteral(" (XX000)")) {
                ADD_FAILURE() << "catalogue message " << i << ": " << reason.toStdString();
                break;
            }
        }
        ++told;
    }
    EXPECT_GT(told, 1000);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
