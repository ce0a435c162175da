// A list of keys bound whole finds, on both engines and on every path a
// statement takes, exactly the rows whose column holds one of its keys, as
// each key bound alone would: texts that hold the characters a list is
// spelled with, an empty text, a text bound otherwise than typed, whole
// numbers, and no key at all.
#include "common_schema_fixture.h"
#include "db/bound_list.h"
#include "db/row_reader.h"
#include "db/streamed_read.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::db;

namespace bound_list_test {

// The texts stored, one row each (BH), in this order.
const QStringList kStored = {
    QStringLiteral("01"),
    QStringLiteral("0101"),
    QString(),  // an empty text
    QStringLiteral("a,b"),
    QStringLiteral("{c}"),
    QStringLiteral("\"d\""),
    QStringLiteral("e\\f"),
    QStringLiteral("NULL"),
    QStringLiteral(" 01 "),
    QStringLiteral("g") + QChar(0x1F) + QStringLiteral("h"),  // what joins a server's list first
    QStringLiteral("i") + QChar(0x1E) + QChar(0x1D) + QChar(u'\n') + QStringLiteral("j"),
    QStringLiteral("现金支票"),
    QStringLiteral("F1"),
};

// One list of keys and the rows it must find. The rows are compared in order, so found follows the
// order of kStored, not that of the keys.
struct Case {
    const char* what;
    QStringList keys;
    QStringList found;  // BH of the rows found, in the order stored
};

// The control character case takes its keys from kStored, which works because it is defined above
// and so is initialised first. Its third key, g, is only the beginning of a stored text and must
// find nothing. In the case bound otherwise than typed, the keys lose U+FFFF and NUL and become F1
// and 现金支票; the rows come back the other way round, since 现金支票 was stored first.
const Case kCases[] = {
    {"no key", {}, {}},
    {"one key", {QStringLiteral("0101")}, {QStringLiteral("0101")}},
    {"the empty text alone", {QStringLiteral("")}, {QStringLiteral("")}},
    {"the empty text among others", {QStringLiteral("01"), QStringLiteral("")}, {QStringLiteral("01"), QString()}},
    {"texts that spell lists", {QStringLiteral("a,b"), QStringLiteral("{c}"), QStringLiteral("\"d\""),
                                QStringLiteral("e\\f"), QStringLiteral("NULL")},
     {QStringLiteral("a,b"), QStringLiteral("{c}"), QStringLiteral("\"d\""), QStringLiteral("e\\f"),
      QStringLiteral("NULL")}},
    {"a part of a text finds nothing", {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("01 ")}, {}},
    {"control characters", {kStored[9], kStored[10], QStringLiteral("g")}, {kStored[9], kStored[10]}},
    {"blanks kept", {QStringLiteral(" 01 ")}, {QStringLiteral(" 01 ")}},
    {"a key bound otherwise than typed",
     {QStringLiteral("F") + QChar(0xFFFF) + QStringLiteral("1"), QStringLiteral("现金") + QChar(u'\0') +
                                                                     QStringLiteral("支票")},
     {QStringLiteral("现金支票"), QStringLiteral("F1")}},
    {"a key twice", {QStringLiteral("01"), QStringLiteral("01")}, {QStringLiteral("01")}},
};

// The ways a statement runs with its values.
using Run = std::function<QStringList(Connection&, const QString& sql, const std::vector<Value>&)>;
// A path takes the statement and its values and gives back the first column, so the tests can put
// one question to each path and expect one answer.
struct Path {
    const char* what;
    Run run;
};

// The first column's texts of a reader's rows.
template <class Reader>
QStringList texts(Reader& r) {
    // Serves the statement and the row reader alike, as both have next() and text(); the streamed
    // read hands out UTF-8 fields and needs its own loop.
    QStringList out;
    while (r.next()) out << r.text(0);
    return out;
}

Run statement(Statement::Mode mode) {
    // The mode is captured by value because the returned function is called long after this call
    // has ended; a reference would dangle.
    return [mode](Connection& c, const QString& sql, const std::vector<Value>& values) {
        Statement s(c, sql, mode);
        s.exec(values);
        return texts(s);
    };
}

const Path kPaths[] = {
    {"a statement", statement(Statement::Mode::Whole)},
    {"a streamed statement", statement(Statement::Mode::Streaming)},
    {"the row reader",
     [](Connection& c, const QString& sql, const std::vector<Value>& values) {
         RowReader r(c, sql);
         r.exec(values);
         return texts(r);
     }},
    {"the streamed read",
     [](Connection& c, const QString& sql, const std::vector<Value>& values) {
         // The streamed read is told its columns beforehand, so this path fits only statements
         // that select BH alone.
         StreamedRead r(c, sql, {{QStringLiteral("BH"), StreamedRead::As::Text}});
         r.exec(values);
         QStringList out;
         while (r.next()) out << QString::fromUtf8(r.field(0).text, r.field(0).size);
         return out;
     }},
};

class BoundListTest : public test::CommonSchemaTest {
protected:
    void SetUp() override {
        // The base class goes first: the insert below needs its connection and its tables.
        CommonSchemaTest::SetUp();
        Statement add(c_, QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES(?)"));
        // The null entry of kStored is stored as an empty text, not left to be bound as a null,
        // which no equality would find. Rows go in one by one in list order, and the tests count
        // on the IDs rising with it.
        for (const QString& text : kStored) add.exec({text.isNull() ? QStringLiteral("") : text});
    }
};

TEST_P(BoundListTest, TextsFindTheRowsEachKeyFindsAlone) {
    for (const Path& p : kPaths) {
        for (const Case& k : kCases) {
            SCOPED_TRACE(std::string(p.what) + ": " + k.what);
            // The list is built for one engine. Both spellings below take their placeholders from
            // it, so they must be run with the values of this same list.
            const BoundList list(GetParam(), k.keys);
            QStringList want;
            for (const QString& text : k.found) want << (text.isNull() ? QStringLiteral("") : text);
            // The list as a condition, and as rows.
            const QString asCondition = QStringLiteral("SELECT BH FROM DY_TJCX WHERE BH ") + list.in();
            // rows() gives a query whose single column bears the name passed in, so K.C here must
            // match that name.
            const QString asRows = QStringLiteral("SELECT BH FROM DY_TJCX WHERE BH IN (SELECT K.C FROM (%1) K)")
                                       .arg(list.rows(QStringLiteral("C")));
            for (const QString& sql : {asCondition, asRows}) {
                // An engine's refusal is recorded as a failure of this one combination, and the
                // remaining paths and cases still run.
                try {
                    EXPECT_EQ(p.run(c_, sql + QStringLiteral(" ORDER BY ID"), list.values()), want) << sql.toStdString();
                } catch (const DbError& e) {
                    ADD_FAILURE() << e.message().toStdString();
                }
            }
        }
    }
}

TEST_P(BoundListTest, NumbersFindTheirRowsAndTheListJoinsOtherValues) {
    // The lowest ID is read, not assumed to be 1; the other rows are then reached by their
    // distance from it.
    const qint64 first = c_.scalar(QStringLiteral("SELECT MIN(ID) FROM DY_TJCX")).toLongLong();
    // The 13 stored texts take first to first + 12, so first + 1 is 0101 and first + 12 is F1. In
    // the last list the repeated key adds no second row and -5 matches none, leaving 01 and F1 in
    // ID order.
    const std::vector<std::vector<qint64>> lists = {{}, {first + 1}, {first + 12, first, first + 12, -5}};
    const std::vector<QStringList> found = {{}, {QStringLiteral("0101")}, {QStringLiteral("01"), QStringLiteral("F1")}};
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        const BoundList ids(GetParam(), lists[i]);
        // Values before and after the list's own.
        std::vector<Value> values{QStringLiteral("x")};
        values.insert(values.end(), ids.values().begin(), ids.values().end());
        values.emplace_back(QStringLiteral("y"));
        for (const Path& p : kPaths) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(p.run(c_,
                            QStringLiteral("SELECT BH FROM DY_TJCX WHERE ? = 'x' AND ID ") + ids.in() +
                                QStringLiteral(" AND ? = 'y' ORDER BY ID"),
                            values),
                      found[i]);
            // The same values serve again, since the list stands between the same two placeholders
            // when it is spelled as rows.
            EXPECT_EQ(p.run(c_,
                            QStringLiteral("SELECT BH FROM DY_TJCX WHERE ? = 'x' AND ID IN (SELECT K.N FROM (%1) K) "
                                           "AND ? = 'y' ORDER BY ID")
                                .arg(ids.rows(QStringLiteral("N"))),
                            values),
                      found[i])
                << "as rows";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace bound_list_test
