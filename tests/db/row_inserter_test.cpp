// The row inserter: many rows in the order given, every kind of value and
// awkward text stored as given (held to its column's width), refusals.
#include "common_schema_fixture.h"
#include "db/column_width.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vurn;
using namespace vurn::db;

namespace {

class RowInserterTest : public test::CommonSchemaTest {
protected:
    const TableDef& table() const { return *findTable(DatabaseKind::Common, QStringLiteral("DY_TJCX")); }

    struct Stored {
        QString code, material, remark;
        bool dateNull = false, remarkNull = false;
        QDate date;
        Money quantity, amount;
    };
    std::vector<Stored> stored() const {
        Statement s(c_, QStringLiteral("SELECT BH, RQ, WZBM, SL, JE, BEI FROM DY_TJCX ORDER BY ID"));
        s.exec();
        std::vector<Stored> out;
        while (s.next())
            out.push_back({s.text(0), s.text(2), s.text(5), s.isNull(1), s.isNull(5), s.date(1), s.money(3), s.money(4)});
        return out;
    }
};

const QStringList kColumns{"BH", "RQ", "WZBM", "SL", "JE", "BEI"};

TEST_P(RowInserterTest, ManyRowsGoInInTheOrderGiven) {
    // More rows than one batch holds, and a last batch of another size.
    const int n = 12345;
    {
        Transaction tx(c_);
        RowInserter out(c_, table(), kColumns);
        for (int i = 0; i < n; ++i)
            out.add({QStringLiteral("V%1").arg(n - i), QDate(2026, 1, 1).addDays(i % 400), QStringLiteral("M%1").arg(i % 7),
                     Money::fromRaw(i), qint64(-i) * 1000003, i % 3 ? RowValue(QStringLiteral("备注%1").arg(i)) : RowValue()});
        out.flush();
        EXPECT_EQ(out.count(), n);
        tx.commit();
    }
    const std::vector<Stored> rows = stored();
    ASSERT_EQ(int(rows.size()), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[size_t(i)].code, QStringLiteral("V%1").arg(n - i));
        EXPECT_EQ(rows[size_t(i)].date, QDate(2026, 1, 1).addDays(i % 400));
        EXPECT_EQ(rows[size_t(i)].material, QStringLiteral("M%1").arg(i % 7));
        EXPECT_EQ(rows[size_t(i)].quantity, Money::fromRaw(i));
        EXPECT_EQ(rows[size_t(i)].amount.raw(), qint64(-i) * 1000003);
        EXPECT_EQ(rows[size_t(i)].remarkNull, i % 3 == 0);
        EXPECT_EQ(rows[size_t(i)].remark, i % 3 ? QStringLiteral("备注%1").arg(i) : QString());
        if (HasFailure()) break;
    }
}

TEST_P(RowInserterTest, RowsAroundAStatementsWorthGoInWholeAndInOrder) {
    // Rows are written many to a statement: none lost or doubled at the
    // edges of a statement's worth, whatever is left for the flush.
    for (int n : {1, 2, 31, 32, 33, 63, 64, 65, 100}) {
        SCOPED_TRACE(n);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        {
            Transaction tx(c_);
            RowInserter out(c_, table(), kColumns);
            for (int i = 0; i < n; ++i)
                out.add({QStringLiteral("V%1").arg(i), QDate(), QStringLiteral("物资%1").arg(i), Money::fromRaw(i), Money(),
                         RowValue()});
            out.flush();
            out.flush();  // nothing held: nothing more
            EXPECT_EQ(out.count(), n);
            tx.commit();
        }
        const std::vector<Stored> rows = stored();
        ASSERT_EQ(int(rows.size()), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(rows[size_t(i)].code, QStringLiteral("V%1").arg(i));
            EXPECT_EQ(rows[size_t(i)].material, QStringLiteral("物资%1").arg(i));
            EXPECT_EQ(rows[size_t(i)].quantity, Money::fromRaw(i));
        }
    }
}

TEST_P(RowInserterTest, EveryTextAndValueIsStoredAsAStatementStoresIt) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        const char* what;
        RowValue text;  // into BH
        QString stored;
        bool null;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("R001"), QStringLiteral("R001"), false},
        {"empty", QStringLiteral(""), QString(), false},
        {"a null text", QString(), QString(), true},
        {"no value", RowValue(), QString(), true},
        {"quotes", QStringLiteral("a\"b'c"), QStringLiteral("a\"b'c"), false},
        {"backslashes", QStringLiteral("C:\\temp\\\"x\\"), QStringLiteral("C:\\temp\\\"x\\"), false},
        {"array marks", QStringLiteral("{1,2},NULL}"), QStringLiteral("{1,2},NULL}"), false},
        {"the word NULL", QStringLiteral("NULL"), QStringLiteral("NULL"), false},
        {"blanks and lines", QStringLiteral("  a\tb\nc  "), QStringLiteral("  a\tb\nc  "), false},
        {"a return and a lone tab", QStringLiteral("a\r\nb\t"), QStringLiteral("a\r\nb\t"), false},
        {"bulk-load marks", QStringLiteral("\\N"), QStringLiteral("\\N"), false},
        {"the end-of-data mark", QStringLiteral("\\."), QStringLiteral("\\."), false},
        {"Chinese and beyond the BMP", QStringLiteral("水泥") + emoji, QStringLiteral("水泥") + emoji, false},
        {"a NUL inside", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("ab"), false},
    };
    const Money big = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money small = Money::fromRaw(std::numeric_limits<qint64>::min() + 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        {
            Transaction tx(c_);
            RowInserter out(c_, table(), kColumns);
            out.add({k.text, QDate(), QString(), big, small, QString()});
            out.flush();
            tx.commit();
        }
        const std::vector<Stored> rows = stored();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].code, k.stored);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE BH IS NULL")).toInt(), k.null ? 1 : 0);
        EXPECT_TRUE(rows[0].dateNull);  // no valid date: no value
        EXPECT_EQ(rows[0].quantity, big);
        EXPECT_EQ(rows[0].amount, small);
        // A statement stores the same text the same way.
        if (const auto* t = std::get_if<QString>(&k.text)) {
            c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES(?)"), {*t});
            EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE BH IS NULL")).toInt(), k.null ? 2 : 0);
            EXPECT_EQ(c_.scalar(QStringLiteral("SELECT BH FROM DY_TJCX ORDER BY ID DESC")).toString(), k.stored);
        }
    }
    // A text beyond its column is cut to the width, never inside a pair.
    c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
    {
        Transaction tx(c_);
        RowInserter out(c_, table(), kColumns);
        out.add({QStringLiteral("W"), QDate(2004, 2, 29), QString(49, u'x') + emoji, Money(), Money(), QString(600, u'备')});
        out.flush();
        tx.commit();
    }
    const std::vector<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, QDate(2004, 2, 29));
    EXPECT_EQ(rows[0].material, QString(49, u'x'));
    EXPECT_EQ(rows[0].remark, QString(textColumnWidth(DatabaseKind::Common, QStringLiteral("DY_TJCX"), QStringLiteral("BEI")), u'备'));
}

TEST_P(RowInserterTest, ATextsUtf8BytesAreStoredAsTheTextItselfWouldBe) {
    // Into WZBM (50 wide): each case through its bytes and as a QString, side by side.
    const QByteArray emoji("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        const char* what;
        QByteArray bytes;
        bool null;
    };
    const Case cases[] = {
        {"plain", "R001", false},
        {"empty", "", false},
        {"no value", QByteArray(), true},
        {"Chinese and beyond the BMP", QByteArray("\xE6\xB0\xB4\xE6\xB3\xA5") + emoji, false},
        {"COPY's marks", "C:\\t\\N\t\n\r\\.", false},
        {"a NUL inside", QByteArray("a\0b", 3), false},
        {"not UTF-8", "\xFF\xFE" "abc", false},
        {"exactly the width", QByteArray(50, 'x'), false},
        {"beyond the width", QByteArray(51, 'y'), false},
        {"a pair at the width", QByteArray(49, 'x') + emoji, false},
        {"the width in characters, more in bytes", QString(50, u'备').toUtf8(), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        {
            Transaction tx(c_);
            RowInserter out(c_, table(), kColumns);
            const Utf8Text bytes = k.null ? Utf8Text{} : Utf8Text{k.bytes.constData(), k.bytes.size()};
            out.add({QStringLiteral("bytes"), QDate(), bytes, Money(), Money(), QString()});
            out.add({QStringLiteral("text"), QDate(), k.null ? QString() : QString::fromUtf8(k.bytes), Money(), Money(), QString()});
            out.flush();
            tx.commit();
        }
        const std::vector<Stored> rows = stored();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].material, rows[1].material);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE WZBM IS NULL")).toInt(), k.null ? 2 : 0);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE WZBM = ''")).toInt(), !k.null && k.bytes.isEmpty() ? 2 : 0);
    }
}

TEST_P(RowInserterTest, FiguresAndNullsChangingFromRowToRowAreEachStored) {
    // A place keeps its last figure from one statement to the next: a figure
    // after the same one, after NULL or after a text, through a statement's
    // worth and the rows left for the flush.
    auto quantity = [](int i) { return i % 5 == 0 ? RowValue() : RowValue(Money::fromRaw(i % 3 ? 0 : i)); };
    auto code = [](int i) { return i % 4 == 1 ? RowValue() : RowValue(QStringLiteral("%1").arg(i % 2 ? 7 : i)); };
    for (int n : {33, 70}) {
        SCOPED_TRACE(n);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        {
            Transaction tx(c_);
            RowInserter out(c_, table(), {QStringLiteral("BH"), QStringLiteral("SL"), QStringLiteral("JE")});
            for (int i = 0; i < n; ++i) out.add({code(i), quantity(i), Money::fromRaw(i / 10)});
            out.flush();
            tx.commit();
        }
        Statement s(c_, QStringLiteral("SELECT BH, SL, JE FROM DY_TJCX ORDER BY ID"));
        s.exec();
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(s.next());
            EXPECT_EQ(s.isNull(0), i % 4 == 1);
            EXPECT_EQ(s.text(0), i % 4 == 1 ? QString() : QString::number(i % 2 ? 7 : i));
            EXPECT_EQ(s.isNull(1), i % 5 == 0);
            EXPECT_EQ(s.money(1), Money::fromRaw(i % 5 == 0 || i % 3 ? 0 : i));
            EXPECT_EQ(s.money(2), Money::fromRaw(i / 10));
        }
        EXPECT_FALSE(s.next());
    }
}

TEST_P(RowInserterTest, RowsSentAsTheyAreAddedAreStoredWholeOrNotAtAll) {
    // Many pieces' worth, in order.
    const int n = 20000;
    {
        Transaction tx(c_);
        RowInserter out(c_, table(), kColumns);
        out.sendAsAdded();
        for (int i = 0; i < n; ++i)
            out.add({QStringLiteral("V%1").arg(i), QDate(2026, 1, 1), QStringLiteral("物资\t%1").arg(i), Money::fromRaw(i),
                     Money(), RowValue()});
        out.flush();
        tx.commit();
    }
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), n);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT SUM(SL) FROM DY_TJCX")).toLongLong(), qint64(n) * (n - 1) / 2);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT WZBM FROM DY_TJCX WHERE BH = ?"), {QStringLiteral("V12345")}).toString(),
              QStringLiteral("物资\t12345"));
    // A computation that fails half way stores none of its rows, and the
    // connection takes the next statements.
    try {
        Transaction tx(c_);
        RowInserter out(c_, table(), kColumns);
        out.sendAsAdded();
        for (int i = 0; i < n; ++i) out.add({QStringLiteral("W%1").arg(i), QDate(), QString(), Money(), Money(), QString()});
        throw std::runtime_error("the computation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), n);
    Transaction tx(c_);
    RowInserter out(c_, table(), kColumns);
    out.sendAsAdded();
    out.add({QStringLiteral("X"), QDate(), QString(), Money(), Money(), QString()});
    out.flush();
    tx.commit();
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), n + 1);
}

TEST_P(RowInserterTest, RowsSentAsAddedMayEndBeforeTheFirstRowAndTheConnectionGoesOn) {
    // The rows are announced before the computation's reads: it may make no
    // row, fail before its first, or write to a table the database refuses.
    TableDef missing = table();
    missing.name = QStringLiteral("DY_NOSUCHTABLE");
    struct Case {
        const char* what;
        const TableDef* table;
        bool flushed;
        bool refused;
    };
    const Case cases[] = {
        {"no row, flushed", &table(), true, false},
        {"no row, never flushed", &table(), false, false},
        {"a table the database has not, flushed", &missing, true, true},
        {"a table the database has not, never flushed", &missing, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        // Something for a failed transaction to take back.
        c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES (?)"), {QStringLiteral("before")});
        bool threw = false;
        try {
            Transaction tx(c_);
            c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
            RowInserter out(c_, *k.table, kColumns);
            out.sendAsAdded();
            if (k.flushed) {
                out.flush();
                tx.commit();
            }
        } catch (const DbError&) {
            threw = true;
        }
        // An engine that writes at once may refuse the table when the rows are announced.
        if (c_.isPostgres()) {
            EXPECT_EQ(threw, k.refused);
        }
        // Committed only when every row (none) was stored.
        const bool committed = k.flushed && !threw;
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), committed ? 0 : 1);
        // The connection takes the next rows.
        Transaction tx(c_);
        RowInserter out(c_, table(), kColumns);
        out.sendAsAdded();
        out.add({QStringLiteral("after"), QDate(), QString(), Money(), Money(), QString()});
        out.flush();
        tx.commit();
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE BH = ?"), {QStringLiteral("after")}).toInt(), 1);
    }
}

TEST_P(RowInserterTest, ATableEmptiedFirstHoldsOnlyTheNewRowsOrItsOldOnesWhenTheFillFails) {
    struct Case {
        const char* what;
        bool asAdded;
        int rows;
        bool fails;
    };
    const Case cases[] = {
        {"rows held to the flush", false, 3, false},
        {"rows sent as added", true, 3, false},
        {"no row, held", false, 0, false},
        {"no row, sent as added", true, 0, false},
        {"more rows than a batch, held", false, 12345, false},
        {"a fill failing half way, sent as added", true, 20000, true},
        {"a fill failing before its first row, sent as added", true, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c_.exec(QStringLiteral("DELETE FROM DY_TJCX"));
        for (const char* old : {"old1", "old2"}) c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES (?)"), {QString::fromUtf8(old)});
        try {
            Transaction tx(c_);
            RowInserter out(c_, table(), kColumns);
            out.emptyFirst();
            if (k.asAdded) out.sendAsAdded();
            for (int i = 0; i < k.rows; ++i) out.add({QStringLiteral("N%1").arg(i), QDate(), QString(), Money::fromRaw(1), Money(), QString()});
            if (k.fails) throw std::runtime_error("the computation failed");
            out.flush();
            tx.commit();
        } catch (const std::runtime_error&) {
        }
        const int old = c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE BH LIKE 'old%'")).toInt();
        const int added = c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE BH LIKE 'N%'")).toInt();
        EXPECT_EQ(old, k.fails ? 2 : 0);
        EXPECT_EQ(added, k.fails ? 0 : k.rows);
    }
    // Emptied before the first row only.
    Transaction tx(c_);
    RowInserter out(c_, table(), kColumns);
    out.add({QStringLiteral("R1"), QDate(), QString(), Money(), Money(), QString()});
    EXPECT_THROW(out.emptyFirst(), std::logic_error);
}

// A connection's own table emptied and refilled again and again, whoever
// fills it: the server keeps the rows each emptying leaves until the table
// is vacuumed, which nothing does for such a table, so it must not grow with
// every refill; a table the sessions share is never emptied by TRUNCATE.
TEST_P(RowInserterTest, AnOwnTableRefilledAgainAndAgainKeepsToTheSizeOfItsLatestRows) {
    if (!c_.isPostgres()) GTEST_SKIP() << "the embedded database reuses an emptied table's pages";
    const auto pages = [&](const char* table) {
        return c_.scalar(QStringLiteral("SELECT pg_relation_size(?) / 8192"), {QString::fromLatin1(table)}).toLongLong();
    };
    const auto fill = [&](const TableDef& t, const QStringList& columns, bool asAdded, int rows) {
        Transaction tx(c_);
        RowInserter out(c_, t, columns);
        out.emptyFirst();
        if (asAdded) out.sendAsAdded();
        for (int i = 0; i < rows; ++i)
            out.add(columns.size() == 2 ? std::vector<RowValue>{QStringLiteral("S%1").arg(i), QStringLiteral("螺纹钢筋 HRB400")}
                                        : std::vector<RowValue>{QStringLiteral("N%1").arg(i), QDate(2026, 6, 1),
                                                                QStringLiteral("螺纹钢筋 HRB400"), Money::fromRaw(20000),
                                                                Money::fromRaw(75000), QString()});
        out.flush();
        tx.commit();
    };
    for (const bool asAdded : {false, true}) {
        SCOPED_TRACE(asAdded ? "rows sent as added" : "rows held to the flush");
        fill(table(), kColumns, asAdded, 2000);
        const qint64 one = pages("dy_tjcx");
        for (int refill = 0; refill < 40; ++refill) fill(table(), kColumns, asAdded, 2000);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 2000);
        // The dead rows of about ten fills at most, never those of all forty.
        EXPECT_LE(pages("dy_tjcx"), 12 * one) << "one fill takes " << one << " pages";
    }
    // A shared table is emptied row by row however many rows it has taken,
    // beside another session reading it (TRUNCATE would wait for that
    // session's transaction to end).
    const TableDef& suppliers = *findTable(DatabaseKind::Common, QStringLiteral("GYS"));
    const QStringList names{QStringLiteral("BH"), QStringLiteral("MC")};
    fill(suppliers, names, false, 30000);
    db::Connection reader = scratch_->connect();
    Transaction reading(reader);
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 30000);
    c_.setLockWait(2000);
    EXPECT_NO_THROW(fill(suppliers, names, false, 10));
    reading.commit();
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 10);
}

TEST_P(RowInserterTest, ARowOfTheWrongWidthOrAnUnknownColumnIsRefused) {
    EXPECT_THROW(RowInserter(c_, table(), {QStringLiteral("BH"), QStringLiteral("NOSUCH")}), std::invalid_argument);
    EXPECT_THROW(RowInserter(c_, table(), {}), std::invalid_argument);
    Transaction tx(c_);
    RowInserter out(c_, table(), kColumns);
    EXPECT_THROW(out.add({QStringLiteral("R1")}), std::invalid_argument);
    out.add({QStringLiteral("R1"), QDate(), QString(), Money(), Money(), QString()});
    out.flush();
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 1);
}

TEST_P(RowInserterTest, ARefusedBatchFailsAsTheDatabaseSaysAndTheConnectionGoesOn) {
    const TableDef& suppliers = *findTable(DatabaseKind::Common, QStringLiteral("GYS"));
    {
        Transaction tx(c_);
        RowInserter out(c_, suppliers, {QStringLiteral("BH"), QStringLiteral("MC")});
        out.add({QStringLiteral("S1"), QStringLiteral("甲")});
        // Each engine refuses the batch that holds the row, at the latest on flush().
        try {
            out.add({QStringLiteral("S1"), QStringLiteral("乙")});
            out.flush();
            ADD_FAILURE() << "a duplicate code was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
        }
    }
    // Rolled back; the connection takes the next statements.
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 0);
    // A duplicate among many rows: refused, and none of them stays.
    {
        Transaction tx(c_);
        RowInserter out(c_, suppliers, {QStringLiteral("BH"), QStringLiteral("MC")});
        try {
            for (int i = 0; i < 100; ++i) out.add({QStringLiteral("S%1").arg(i == 40 ? 7 : i), QStringLiteral("甲")});
            out.flush();
            ADD_FAILURE() << "a duplicate code among many rows was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
        }
    }
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 0);
    // SQLite refuses a full batch as it is added; a later flush must not
    // write that batch's rows again. (The server's refusal ends its
    // transaction, so there is nothing to flush after it.)
    if (!c_.isPostgres()) {
        Transaction tx(c_);
        RowInserter out(c_, suppliers, {QStringLiteral("BH"), QStringLiteral("MC")});
        bool refused = false;
        try {
            for (int i = 0; i < 100; ++i) out.add({QStringLiteral("S%1").arg(i == 5 ? 0 : i), QStringLiteral("甲")});
        } catch (const DbError& e) {
            refused = e.kind() == DbError::Kind::DuplicateKey;
        }
        ASSERT_TRUE(refused);
        EXPECT_NO_THROW(out.flush());
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 0);
    }
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS")).toInt(), 0);
    Transaction tx(c_);
    RowInserter out(c_, suppliers, {QStringLiteral("BH"), QStringLiteral("MC")});
    out.add({QStringLiteral("S1"), QStringLiteral("甲")});
    out.flush();
    tx.commit();
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT MC FROM GYS WHERE BH = ?"), {QStringLiteral("S1")}).toString(),
              QStringLiteral("甲"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RowInserterTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
