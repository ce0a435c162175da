// The schema catalogue and the databases built from it, checked against an
// independently written list of every table's columns (fixtures/schema_columns.txt):
// names and order, logical types, text widths, the print views, the private
// print and report tables of each connection, and the unique number indexes.

#include "db/column_width.h"
#include "db/connection.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

// Readable failure output.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace vurn::db {
// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of Engine. In the global namespace, beside the QString one, it would not be found.
static void PrintTo(Engine e, std::ostream* os) { *os << vurn::test::engineName(e); }
}  // namespace vurn::db

using namespace vurn;
using namespace vurn::db;

namespace {

// ---------------------------------------------------------------------------
// The fixture

struct ExpectedTable {
    // Upper case, as requireIdentifier() enforces; lookups compare it exactly, so names from the
    // catalogue or the database are upper-cased first.
    QString name;
    // In the order of the fixture line. Position i here belongs to letter i of types, so neither
    // may be sorted or filtered alone.
    QStringList columns;
    QString types;  // one letter per column, see the fixture's header
};

// Filled once by loadFixture() and then only read. The maps are read with at(), which throws for a
// database that has no entry.
struct Fixture {
    // Tables per database, in the fixture's order.
    std::map<DatabaseKind, std::vector<ExpectedTable>> tables;
    // Views of the common database only. Their type letters stay empty, since only tables are
    // joined to a "types" line.
    std::vector<ExpectedTable> views;
    // "TABLE.COL" -> width, per database.
    std::map<DatabaseKind, QMap<QString, int>> widths;
    // Lower bounds: a column listed here may be wider in the catalogue, and the bound is used in
    // place of an exact width.
    std::map<DatabaseKind, QMap<QString, int>> minWidths;

    // The pointer leads into the fixture's own vector and lasts as long as the fixture does. An
    // unknown name gives null; the comparison is exact, so pass the name in upper case.
    const ExpectedTable* table(DatabaseKind kind, const QString& name) const {
        for (const auto& t : tables.at(kind))
            if (t.name == name) return &t;
        return nullptr;
    }
    // A set loses order and repeats, which suits comparing names in both directions by
    // subtraction.
    QSet<QString> tableNames(DatabaseKind kind) const {
        QSet<QString> out;
        for (const auto& t : tables.at(kind)) out.insert(t.name);
        return out;
    }
};

// An unknown word throws, so a misspelt fixture line stops the tests instead of quietly dropping a
// table from the checks.
DatabaseKind kindOf(const QString& word) {
    if (word == u"system") return DatabaseKind::System;
    if (word == u"common") return DatabaseKind::Common;
    if (word == u"accountset") return DatabaseKind::AccountSet;
    throw std::runtime_error("unknown database in fixture: " + word.toStdString());
}

// The reverse of kindOf(). The words must stay the fixture's own, because loadFixture() builds the
// key of a "types" line from them, such as "common WZLB".
std::string kindName(DatabaseKind k) {
    switch (k) {
    case DatabaseKind::System: return "system";
    case DatabaseKind::Common: return "common";
    case DatabaseKind::AccountSet: return "accountset";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "?";
}

// Names go into statement text in these tests, so the fixture may only hold
// plain upper-case identifiers.
void requireIdentifier(const QString& s) {
    // Anchored at both ends, so the whole word must fit: DY_JH passes, while an empty word, dy_jh
    // or 1AB is refused. Static, so the pattern is built once.
    static const QRegularExpression ok(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!ok.match(s).hasMatch()) throw std::runtime_error("bad identifier in fixture: " + s.toStdString());
}

// Reads all lines first and joins them afterwards, so a table's "types" and width lines may stand
// before or after its columns. Any inconsistency throws, as a faulty fixture would make the
// comparisons meaningless.
Fixture loadFixture() {
    QFile f(QDir(QStringLiteral(VURN_FIXTURES_DIR)).filePath(QStringLiteral("schema_columns.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("schema_columns.txt missing");
    Fixture fx;
    // Indexing alone creates an empty list for each database, so a later tables.at(kind) finds an
    // entry even when the file names no table for it.
    for (auto k : {DatabaseKind::System, DatabaseKind::Common, DatabaseKind::AccountSet}) fx.tables[k];
    QMap<QString, QString> types;  // "db TABLE" -> letters
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words[0] == u"width" || words[0] == u"minwidth") {
            if (words.size() != 4) throw std::runtime_error("bad width line: " + line.toStdString());
            // kindOf() is reached in either branch, so a width line for an unknown database throws
            // here. The key is the third word, TABLE.COL, and is checked only after all tables are
            // known.
            auto& target = words[0] == u"width" ? fx.widths[kindOf(words[1])] : fx.minWidths[kindOf(words[1])];
            target.insert(words[2], words[3].toInt());
            continue;
        }
        // Width lines have no colon and were handled above; from here on a line is a head, a colon
        // and a list of words.
        const int colon = line.indexOf(u':');
        if (colon < 0) throw std::runtime_error("bad fixture line: " + line.toStdString());
        const QStringList head = line.left(colon).split(u' ', Qt::SkipEmptyParts);
        const QStringList rest = line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts);
        if (head[0] == u"types") {
            // The letters are joined without spaces, so "I T M" and "ITM" both give three letters.
            // They wait under "db TABLE" until every table has been read.
            types.insert(head[1] + u' ' + head[2], rest.join(QString()));
        } else if (head[0] == u"commonview") {
            requireIdentifier(head[1]);
            for (const auto& c : rest) requireIdentifier(c);
            fx.views.push_back({head[1], rest, QString()});
        } else {
            requireIdentifier(head[1]);
            for (const auto& c : rest) requireIdentifier(c);
            // Any first word other than those handled above has to name a database; kindOf()
            // throws for the rest.
            fx.tables[kindOf(head[0])].push_back({head[1], rest, QString()});
        }
    }
    // Join the type letters to their tables, and keep the fixture honest.
    for (auto& [kind, list] : fx.tables) {
        for (auto& t : list) {
            const QString key = QString::fromStdString(kindName(kind)) + u' ' + t.name;
            // Taking the letters out serves two checks: a second line for the same table finds
            // none left and fails the size comparison, and whatever remains after the loop belongs
            // to no table.
            t.types = types.take(key);
            if (t.types.size() != t.columns.size())
                throw std::runtime_error("types do not match columns for " + key.toStdString());
        }
    }
    // Without this a misspelt table name in a "types" line would show only as a size mismatch, or
    // not at all if the table's own line were missing.
    if (!types.isEmpty()) throw std::runtime_error("types line without table: " + types.firstKey().toStdString());
    for (auto* m : {&fx.widths, &fx.minWidths}) {
        for (const auto& [kind, map] : *m) {
            for (const auto& key : map.keys()) {
                // "RKDT.SBH" splits at the first dot into table RKDT and column SBH.
                const ExpectedTable* t = fx.table(kind, key.section(u'.', 0, 0));
                // An unknown table and an unknown column both give -1, which the next test refuses
                // before the letter is looked at. Indexing types with a column's position relies
                // on the size check made above.
                const int i = t ? t->columns.indexOf(key.section(u'.', 1)) : -1;
                if (i < 0 || t->types[i] != u'T')
                    throw std::runtime_error("width line for no text column: " + key.toStdString());
            }
        }
    }
    return fx;
}

// Loaded on first use and shared by all tests, so references and pointers into it may be kept. If
// loading throws, the static stays unset and the next call tries again, so each test that needs
// the fixture fails with the reason.
const Fixture& fixture() {
    static const Fixture fx = loadFixture();
    return fx;
}

// Translates the catalogue's types into the fixture's letters. A timestamp is S because T already
// stands for text.
QChar letterOf(ColumnType t) {
    switch (t) {
    case ColumnType::Identity: return u'I';
    case ColumnType::Text: return u'T';
    case ColumnType::Money: return u'M';
    case ColumnType::Flag: return u'F';
    case ColumnType::Int: return u'N';
    case ColumnType::Date: return u'D';
    case ColumnType::Timestamp: return u'S';
    }
    return u'?';
}

// Upper-cased because the fixture holds upper-case names only; the order is kept, as the
// comparison depends on it.
QStringList catalogueColumns(const TableDef& t) {
    QStringList out;
    for (const auto& c : t.columns) out << c.name.toUpper();
    return out;
}

// Names that differ only in case, or are repeated, fall together here; comparing this set's size
// with the catalogue's own count is what reveals a table defined twice.
QSet<QString> catalogueTableNames(DatabaseKind kind) {
    QSet<QString> out;
    for (const auto& t : tablesOf(kind)) out.insert(t.name.toUpper());
    return out;
}

// Sorted, since a QSet has no fixed order and the same set could otherwise give two texts. An
// empty set gives an empty text, so comparing with QString() means "nothing left over", and a
// failure lists the names.
QString describe(const QSet<QString>& s) {
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join(u' ');
}

// Base tables ("table") or views ("view") that really exist in the database.
QSet<QString> databaseObjects(const Connection& c, bool views) {
    QSet<QString> out;
    if (c.isPostgres()) {
        // Limited to the current schema, so the server's own catalogue tables and views do not
        // count as ours.
        Statement s(c,
                    QStringLiteral("SELECT table_name FROM information_schema.tables "
                                   "WHERE table_schema = current_schema() AND table_type = ?"));
        s.exec({views ? "VIEW" : "BASE TABLE"});
        while (s.next()) out.insert(s.text(0).toUpper());
    } else {
        // SQLite keeps internal tables under names beginning with sqlite_. In LIKE a bare
        // underscore matches any character, so it is escaped with '!' to hide just those names.
        Statement s(c,
                    QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? "
                                   "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
        // sqlite_master spells the types in lower case and compares them exactly, unlike the words
        // information_schema uses above.
        s.exec({views ? "view" : "table"});
        while (s.next()) out.insert(s.text(0).toUpper());
    }
    return out;
}

// A value of the fixture's type letter, distinct for each n.
Value sampleValue(QChar type, const QString& column, int n) {
    switch (type.unicode()) {
    case 'T': return QStringLiteral("%1-%2").arg(column).arg(n);
    // For n = 1 the raw value is 11234 and for n = 2 it is 21234, never zero for the numbers used
    // here, so an unset column cannot pass for a sample.
    case 'M': return Money::fromRaw(10000 * n + 1234);
    // A flag has just two values, so numbers of the same parity share one: 1 and 3 are both set, 2
    // is not. Rows that must differ in every column need numbers of different parity.
    case 'F': return Flag{n % 2 == 1};
    case 'N': return n;
    case 'D': return QDate(2024, 1, 1).addDays(n);
    // Whole seconds, because the comparison goes through Qt::ISODate, which writes no fraction.
    case 'S': return QDateTime(QDate(2024, 1, 1).addDays(n), QTime(8, 30, 15));
    }
    // The identity letter ends here; insertRow() leaves such columns out before asking for a
    // value.
    return Null{};
}

// The same value as read back, for comparison.
QString readBack(const Statement& s, int i, QChar type) {
    // Each value is fetched by the reader for its type and then written in one fixed form, so the
    // comparison does not hang on how an engine spells a date, a flag or an amount.
    switch (type.unicode()) {
    case 'M': return s.money(i).toPlainString();
    case 'D': return s.date(i).toString(Qt::ISODate);
    case 'S': return s.timestamp(i).toString(Qt::ISODate);
    case 'F': return s.flag(i) ? QStringLiteral("1") : QStringLiteral("0");
    case 'N': return QString::number(s.integer(i));
    default: return s.text(i);
    }
}

// The text readBack() must give for sampleValue() with the same arguments. The formulas are
// repeated here, so a change to one function has to be made in the other too.
QString expectedText(QChar type, const QString& column, int n) {
    switch (type.unicode()) {
    case 'T': return QStringLiteral("%1-%2").arg(column).arg(n);
    case 'M': return Money::fromRaw(10000 * n + 1234).toPlainString();
    case 'F': return n % 2 == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case 'N': return QString::number(n);
    case 'D': return QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate);
    case 'S': return QDateTime(QDate(2024, 1, 1).addDays(n), QTime(8, 30, 15)).toString(Qt::ISODate);
    }
    return QString();
}

// Inserts one row into a fixture table: the given values by column, every other
// non-identity column a sample value of its type numbered n.
void insertRow(const Connection& c, const ExpectedTable& t, const QMap<QString, QString>& given, int n) {
    // The three lists grow together, one entry per column, so the marks and the bound values line
    // up with the names.
    QStringList cols;
    QStringList marks;
    std::vector<Value> values;
    for (int i = 0; i < t.columns.size(); ++i) {
        // An identity is left out so that the database assigns it.
        if (t.types[i] == u'I') continue;
        cols << t.columns[i];
        marks << QStringLiteral("?");
        // Given values are bound as text, so use them for text columns. The loop walks the table's
        // columns, so a name in given that the table lacks is ignored without an error.
        values.push_back(given.contains(t.columns[i]) ? Value(given.value(t.columns[i]))
                                                      : sampleValue(t.types[i], t.columns[i], n));
    }
    // Only names enter the statement text, which requireIdentifier() has restricted; the values
    // are bound. Two columns give "INSERT INTO T(A, B) VALUES(?, ?)".
    c.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(t.name, cols.join(u", "), marks.join(u", ")), values);
}

qint64 countRows(const Connection& c, const QString& table) {
    // The name carries no schema, so the connection decides which table it means: its private copy
    // if it has one, otherwise the shared table. The privacy test below depends on this.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// ---------------------------------------------------------------------------
// The catalogue against the fixture (no database needed)

TEST(SchemaCatalogue, HoldsExactlyTheTablesOfEachDatabase) {
    for (auto kind : {DatabaseKind::System, DatabaseKind::Common, DatabaseKind::AccountSet}) {
        SCOPED_TRACE(kindName(kind));
        const QSet<QString> expected = fixture().tableNames(kind);
        const QSet<QString> actual = catalogueTableNames(kind);
        // The difference is taken in both directions, so a failure names the tables on the side
        // that lacks them, not just a count.
        EXPECT_EQ(describe(expected - actual), QString()) << "missing from the catalogue";
        EXPECT_EQ(describe(actual - expected), QString()) << "not expected in the catalogue";
        // Each name only once.
        EXPECT_EQ(int(tablesOf(kind).size()), int(actual.size()));
    }
    // Fixed counts guard the fixture itself: a table lost from both the fixture and the catalogue
    // would pass the comparison above.
    EXPECT_EQ(fixture().tables.at(DatabaseKind::Common).size(), 34u);
    EXPECT_EQ(fixture().tables.at(DatabaseKind::AccountSet).size(), 40u);

    QSet<QString> views;
    for (const auto& v : commonViews()) views.insert(v.name.toUpper());
    EXPECT_EQ(describe(views), QStringLiteral("DY_BEI DY_DJ DY_JH"));
}

TEST(SchemaCatalogue, ColumnsAndTypesFollowTheFixture) {
    for (const auto& [kind, list] : fixture().tables) {
        for (const auto& want : list) {
            SCOPED_TRACE(kindName(kind) + " " + want.name.toStdString());
            const TableDef* t = findTable(kind, want.name);
            if (!t) continue;  // reported by the test above
            EXPECT_EQ(catalogueColumns(*t).join(u' '), want.columns.join(u' '));
            // Types are compared by position, which means something only when both column lists
            // agree; otherwise one missing column would set off a failure for every column after
            // it.
            if (catalogueColumns(*t) != want.columns) continue;
            for (int i = 0; i < want.columns.size(); ++i)
                EXPECT_EQ(QString(letterOf(t->columns[i].type)), QString(want.types[i])) << want.columns[i].toStdString();
        }
    }
}

TEST(SchemaCatalogue, TextWidthsFollowTheFixture) {
    for (auto kind : {DatabaseKind::Common, DatabaseKind::AccountSet}) {
        const auto& widths = fixture().widths.at(kind);
        // A database without any "minwidth" line has no entry, and at() would throw, hence the
        // count() first. Exact widths are taken with at() directly, so both databases need at
        // least one "width" line.
        const auto minWidths = fixture().minWidths.count(kind) ? fixture().minWidths.at(kind) : QMap<QString, int>();
        for (const auto& t : tablesOf(kind)) {
            for (const auto& c : t.columns) {
                if (c.type != ColumnType::Text) continue;
                const QString key = t.name.toUpper() + u'.' + c.name.toUpper();
                SCOPED_TRACE(kindName(kind) + " " + key.toStdString());
                // A lower bound wins: when a column has one, an exact width for the same column is
                // not consulted.
                if (minWidths.contains(key)) {
                    EXPECT_GE(c.width, minWidths.value(key));
                } else {
                    // A text column the fixture does not mention must be 50 wide; "width" lines
                    // list only the exceptions.
                    EXPECT_EQ(c.width, widths.value(key, 50));
                }
            }
        }
    }
    // The system tables' widths are free, but a text column needs one.
    for (const auto& t : systemTables()) {
        for (const auto& c : t.columns) {
            if (c.type == ColumnType::Text) {
                EXPECT_GT(c.width, 0) << t.name.toStdString() << "." << c.name.toStdString();
            }
        }
    }
}

TEST(SchemaCatalogue, FittingATextToItsColumnCutsAtTheWidthAndDropsNuls) {
    // One character that takes two UTF-16 units in a QString, so it can straddle the edge of a
    // column.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* name;
        const char* table;
        const char* column;
        QString text;
        QString fitted;
    };
    // The width is 50 UTF-16 units. Three NULs and 52 b's leave 50 b's; cutting first would leave
    // 47. With 49 c's the pair takes units 50 and 51, and a cut between them would leave half a
    // character, so both go. With 48 c's it ends exactly at 50 and only the d is lost.
    const Case cases[] = {
        {"fits", "RKDT", "SBH", QString(50, u'a'), QString(50, u'a')},
        {"cut", "RKDT", "SBH", QString(60, u'a'), QString(50, u'a')},
        {"NULs dropped before the cut", "RKDT", "SBH", QString(3, QChar(u'\0')) + QString(52, u'b'), QString(50, u'b')},
        {"a pair at the edge goes whole", "RKDT", "SBH", QString(49, u'c') + smile, QString(49, u'c')},
        {"a pair inside stays", "RKDT", "SBH", QString(48, u'c') + smile + u'd', QString(48, u'c') + smile},
        {"not a text column", "RKDT", "FK", QString(60, u'1'), QString(60, u'1')},
        {"unknown table keeps the text, less its NULs", "NOPE", "X", QStringLiteral("a") + QChar(u'\0'),
         QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitTextColumn(DatabaseKind::AccountSet, QLatin1String(c.table), QLatin1String(c.column), c.text),
                  c.fitted);
    }
}

TEST(SchemaCatalogue, PrintAndReportTablesArePrivateToEachConnection) {
    for (const auto& t : commonTables()) {
        const QString n = t.name.toUpper();
        if (n.startsWith(u"BB_") || n.startsWith(u"DY_")) {
            EXPECT_TRUE(t.perConnection) << n.toStdString();
        } else if (n != u"DLOGO") {
            // The common table DLOGO has neither prefix and is exempt from this check, so the test
            // demands nothing of it either way.
            EXPECT_FALSE(t.perConnection) << n.toStdString() << " holds shared data";
        }
    }
    for (const auto& t : accountSetTables()) EXPECT_FALSE(t.perConnection) << t.name.toStdString();
}

// ---------------------------------------------------------------------------
// Databases built from the catalogue, on each engine

class SchemaTest : public ::testing::TestWithParam<Engine> {
protected:
    // Checks that the database holds exactly the fixture's tables (and views),
    // each with the fixture's columns in order.
    void expectDatabaseMatches(const Connection& c, std::initializer_list<DatabaseKind> kinds, bool withViews) {
        // Gathered over all the given kinds before comparing, since a table of one kind would look
        // unexpected if each kind were compared on its own.
        QSet<QString> expected;
        for (auto kind : kinds) {
            for (const auto& want : fixture().tables.at(kind)) {
                expected.insert(want.name);
                SCOPED_TRACE(kindName(kind) + " " + want.name.toStdString());
                EXPECT_TRUE(c.tableExists(want.name));
                // Joining the names into one text makes the order count as well, and a failure
                // shows both lists in full.
                EXPECT_EQ(c.columnNames(want.name).join(u' '), want.columns.join(u' '));
            }
        }
        const QSet<QString> actual = databaseObjects(c, false);
        EXPECT_EQ(describe(expected - actual), QString()) << "tables missing from the database";
        EXPECT_EQ(describe(actual - expected), QString()) << "unexpected tables in the database";

        QSet<QString> views;
        if (withViews)
            for (const auto& v : fixture().views) {
                views.insert(v.name);
                EXPECT_EQ(c.columnNames(v.name).join(u' '), v.columns.join(u' ')) << v.name.toStdString();
            }
        // Compared even when withViews is false: the expected set is then empty, so the database
        // must hold no view at all.
        EXPECT_EQ(describe(databaseObjects(c, true)), describe(views));
    }
};

TEST_P(SchemaTest, CommonDatabaseHasTheFixtureTablesAndViews) {
    // Declared before the connection, so it is destroyed after it: locals go in reverse order, and
    // the connection closes before its database is disposed of. The other tests here keep this
    // order too.
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    test::createCommonSchema(c);
    expectDatabaseMatches(c, {DatabaseKind::Common}, true);
}

TEST_P(SchemaTest, AccountSetDatabaseHasTheFixtureTables) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    createAccountSetSchema(c);
    expectDatabaseMatches(c, {DatabaseKind::AccountSet}, false);
}

// A plain TEST, not run per engine, because this schema lives in an SQLite file whichever engine
// the other databases use.
TEST(SystemFileSchema, HoldsTheSystemAndTheCommonTables) {
    QTemporaryDir dir;
    Connection c = Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("LOGO.vzd")), true);
    createSystemFileSchema(c);
    // The union drops repeats, so a name found in both lists would be expected once.
    QSet<QString> expected = fixture().tableNames(DatabaseKind::System) + fixture().tableNames(DatabaseKind::Common);
    for (auto kind : {DatabaseKind::System, DatabaseKind::Common})
        for (const auto& want : fixture().tables.at(kind))
            EXPECT_EQ(c.columnNames(want.name).join(u' '), want.columns.join(u' ')) << want.name.toStdString();
    EXPECT_EQ(describe(databaseObjects(c, false)), describe(expected));
    EXPECT_EQ(describe(databaseObjects(c, true)), QStringLiteral("DY_BEI DY_DJ DY_JH"));
}

// Inserting a row with one column leaves every other column NULL and gives the
// row an identity of its own: the database fills in no defaults.
TEST_P(SchemaTest, RowsGetAnIdentityAndNoDefaults) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    createAccountSetSchema(c);
    for (const auto& want : fixture().tables.at(DatabaseKind::AccountSet)) {
        SCOPED_TRACE(want.name.toStdString());
        // The fixture puts an identity first when a table has one, so the first data column is at
        // position 1, or 0 without an identity.
        const bool hasId = want.types[0] == u'I';
        const QString firstData = want.columns[hasId ? 1 : 0];
        // The two rows get different values because a unique index on that column would refuse a
        // repeated one.
        for (int n = 1; n <= 2; ++n)
            c.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(?)").arg(want.name, firstData),
                   {sampleValue(want.types[hasId ? 1 : 0], firstData, n)});
        Statement s(c, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(want.columns.join(u", "), want.name, firstData));
        s.exec();
        QSet<qint64> ids;
        int rows = 0;
        while (s.next()) {
            ++rows;
            for (int i = 0; i < want.columns.size(); ++i) {
                if (want.types[i] == u'I') {
                    EXPECT_FALSE(s.isNull(i));
                    // Collected in a set, so two rows that shared an identity would leave one
                    // entry where two are expected.
                    ids.insert(s.integer(i));
                } else if (want.columns[i] != firstData) {
                    // The identity and the one inserted column are set aside; a default added to
                    // any other column in the schema would show here.
                    EXPECT_TRUE(s.isNull(i)) << want.columns[i].toStdString();
                }
            }
        }
        EXPECT_EQ(rows, 2);
        if (hasId) {
            EXPECT_EQ(ids.size(), 2);
        }
    }
}

// ---------------------------------------------------------------------------
// Print views over the connection's own print tables

struct PrintView {
    // Names one view and the tables behind it; head and lines are joined by voucher number, and
    // lines to the material catalogue by the material column.
    const char* view;
    const char* head;
    const char* lines;
    const char* material;  // the line column joined to WZLB.WZBM
};

// DY_JHM names its material column WBH while the other two use WZBM, which is why the column is
// part of the table and not written into the test.
const PrintView kPrintViews[] = {
    {"DY_JH", "DY_JHT", "DY_JHM", "WBH"},
    {"DY_BEI", "DY_BEIT", "DY_BEIM", "WZBM"},
    {"DY_DJ", "DY_DJT", "DY_DJM", "WZBM"},
};

TEST_P(SchemaTest, PrintViewsShowLinesWithTheirHeadAndMaterial) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    test::createCommonSchema(c);
    // Has to follow the schema: from here on the DY_ names mean this connection's own print
    // tables, and the views must show the rows put there.
    createPerConnectionTables(c);

    const Fixture& fx = fixture();
    const ExpectedTable& wzlb = *fx.table(DatabaseKind::Common, QStringLiteral("WZLB"));
    // Materials 01 and 02 exist; 09 does not.
    insertRow(c, wzlb, {{"WZBM", "01"}, {"WZMC", "水泥"}, {"WZGG", "P.O 42.5"}, {"JZDW", "吨"}}, 1);
    // The number of a sample row matches its code, 1 for 01 and 2 for 02, so the expected values
    // below can be worked out from the row's position.
    insertRow(c, wzlb, {{"WZBM", "02"}, {"WZMC", "钢筋"}, {"WZGG", "Φ12"}, {"JZDW", "根"}}, 2);

    for (const auto& pv : kPrintViews) {
        SCOPED_TRACE(pv.view);
        const QString material = QString::fromLatin1(pv.material);
        const ExpectedTable& head = *fx.table(DatabaseKind::Common, QString::fromLatin1(pv.head));
        const ExpectedTable& lines = *fx.table(DatabaseKind::Common, QString::fromLatin1(pv.lines));
        const ExpectedTable* view = nullptr;
        for (const auto& v : fx.views)
            if (v.name == QLatin1String(pv.view)) view = &v;
        ASSERT_NE(view, nullptr);

        insertRow(c, head, {{"BH", "H1"}}, 1);
        // Shown: head H1, materials 01 and 02. The lines' other values are numbered
        // 11 and 12, apart from the materials' 1 and 2, so a column taken from the
        // wrong table (DJ is in both) shows.
        insertRow(c, lines, {{"BH", "H1"}, {material, "01"}}, 11);
        insertRow(c, lines, {{"BH", "H1"}, {material, "02"}}, 12);
        // Not shown: a material missing from WZLB, and a line whose head is missing.
        insertRow(c, lines, {{"BH", "H1"}, {material, "09"}}, 3);
        // The material exists here, so only the missing head H2 can keep this line out of the
        // view, just as only the material keeps out the one before it.
        insertRow(c, lines, {{"BH", "H2"}, {material, "01"}}, 4);

        // Sorting by material ties row n to material 0n; without it the expected values could be
        // set against the wrong row.
        Statement s(c, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QString::fromLatin1(pv.view), material));
        s.exec();
        QStringList out;
        for (int i = 0; i < s.columnCount(); ++i) out << s.columnName(i);
        EXPECT_EQ(out.join(u' '), view->columns.join(u' '));

        int n = 0;
        while (s.next()) {
            ++n;
            // Expected values exist for two rows only. Leaving with n at 3 still fails the count
            // after the loop.
            if (n > 2) break;
            // Bounded by both counts, so a view with too few columns is reported by the name check
            // above and not by reading past the row.
            for (int i = 0; i < view->columns.size() && i < s.columnCount(); ++i) {
                const QString& col = view->columns[i];
                SCOPED_TRACE(col.toStdString());
                // The order of the cases matters. BH and the material have given values, then a
                // column of the line table wins, and only a column found in neither place is
                // looked for in the catalogue; DJ, being in both tables, must therefore come from
                // the line.
                const int li = lines.columns.indexOf(col);
                QString expected;
                QChar type;
                if (col == u"BH") {
                    expected = QStringLiteral("H1");
                    type = u'T';
                } else if (col == material) {
                    expected = n == 1 ? QStringLiteral("01") : QStringLiteral("02");
                    type = u'T';
                } else if (li >= 0) {
                    type = lines.types[li];
                    // The lines were inserted as 11 and 12, so row 1 expects sample 11: for a
                    // money column raw 111234, where the material's own value would be 11234.
                    expected = expectedText(type, col, n + 10);
                } else {
                    // Taken from the material catalogue.
                    const int wi = wzlb.columns.indexOf(col);
                    // A view column that is in neither the line table nor WZLB stops the test
                    // here, so a view that starts to show other head columns needs a case of its
                    // own.
                    ASSERT_GE(wi, 0);
                    type = wzlb.types[wi];
                    // These three were given by name when the materials were inserted; the
                    // remaining catalogue columns hold the sample of number n.
                    if (col == u"WZMC") expected = n == 1 ? QStringLiteral("水泥") : QStringLiteral("钢筋");
                    else if (col == u"WZGG") expected = n == 1 ? QStringLiteral("P.O 42.5") : QStringLiteral("Φ12");
                    else if (col == u"JZDW") expected = n == 1 ? QStringLiteral("吨") : QStringLiteral("根");
                    else expected = expectedText(type, col, n);
                }
                EXPECT_EQ(readBack(s, i, type), expected);
            }
        }
        EXPECT_EQ(n, 2) << "only the lines with a head and a known material";
    }
}

// Two workstations printing at once never see each other's rows, in any print
// or report table, nor in the views over them.
TEST_P(SchemaTest, PrintAndReportRowsArePrivateToTheConnection) {
    test::ScratchDatabase db(GetParam());
    {
        // Closed at the end of this block, so the schema is complete and the making connection
        // gone before the two workstations open.
        Connection setup = db.connect();
        test::createCommonSchema(setup);
    }
    Connection a = db.connect();
    Connection b = db.connect();
    // Each connection has to make its own set; without this call it would write to the shared
    // tables, as the checks at the end would show.
    createPerConnectionTables(a);
    createPerConnectionTables(b);

    const Fixture& fx = fixture();
    int tables = 0;
    for (const auto& t : commonTables()) {
        if (!t.perConnection) continue;
        const ExpectedTable* want = fx.table(DatabaseKind::Common, t.name.toUpper());
        if (!want) continue;  // reported by the catalogue tests
        SCOPED_TRACE(want->name.toStdString());
        // Counts the tables really tried, because the two skips above would otherwise let the test
        // pass with nothing checked.
        ++tables;
        // One row on one side and two on the other: were the table shared, both connections would
        // count 3.
        insertRow(a, *want, {}, 1);
        insertRow(b, *want, {}, 2);
        insertRow(b, *want, {}, 3);
        EXPECT_EQ(countRows(a, want->name), 1);
        EXPECT_EQ(countRows(b, want->name), 2);
    }
    EXPECT_EQ(tables, 26);  // 15 report tables, 10 print tables and the log's print copy

    // The same voucher number printed on both: each sees its own head only.
    const ExpectedTable& djt = *fx.table(DatabaseKind::Common, QStringLiteral("DY_DJT"));
    const ExpectedTable& djm = *fx.table(DatabaseKind::Common, QStringLiteral("DY_DJM"));
    // WZLB is shared, so b sees this material as well and its empty view below cannot be put down
    // to a missing material.
    insertRow(a, *fx.table(DatabaseKind::Common, QStringLiteral("WZLB")), {{"WZBM", "01"}, {"WZMC", "水泥"}}, 1);
    insertRow(a, djt, {{"BH", "R1"}, {"ZD", "甲"}}, 1);
    insertRow(b, djt, {{"BH", "R1"}, {"ZD", "乙"}}, 1);
    insertRow(a, djm, {{"BH", "R1"}, {"WZBM", "01"}, {"BEI", "甲的行"}}, 1);
    for (const auto* conn : {&a, &b}) {
        Statement s(*conn, QStringLiteral("SELECT ZD FROM DY_DJT WHERE BH = ?"));
        s.exec({"R1"});
        QStringList makers;
        while (s.next()) makers << s.text(0);
        // Compares the whole list, so a second head from the other connection fails the test as
        // surely as a wrong name.
        EXPECT_EQ(makers, QStringList{conn == &a ? QStringLiteral("甲") : QStringLiteral("乙")});
    }
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT BEI FROM DY_DJ WHERE BH = ?"), {"R1"}).toString(), QStringLiteral("甲的行"));
    // Connection b has head R1 and can see material 01 but has no line for them. Its sample lines
    // from the loop above name materials WZBM-2 and WZBM-3, which WZLB does not hold, so they do
    // not show either.
    EXPECT_EQ(countRows(b, QStringLiteral("DY_DJ")), 0);

    // Nothing reached the shared tables behind the private copies.
    Connection other = db.connect();
    // This connection made no private tables, so the plain names reach the shared ones.
    EXPECT_EQ(countRows(other, QStringLiteral("DY_DJT")), 0);
    EXPECT_EQ(countRows(other, QStringLiteral("BB_JXC")), 0);
}

// ---------------------------------------------------------------------------
// Unique numbers

struct UniqueCase {
    // Describes two inserts into one table: the first must succeed, the second must be stored or
    // refused as a duplicate.
    const char* table;
    // Only the columns that matter to the case; insertRow() fills the others with samples.
    std::vector<std::pair<const char*, const char*>> first;
    std::vector<std::pair<const char*, const char*>> second;
    bool accepted;
};

// Values are read as UTF-8 so they may hold Chinese text, while column names are plain Latin
// letters.
QMap<QString, QString> valuesOf(const std::vector<std::pair<const char*, const char*>>& v) {
    QMap<QString, QString> out;
    for (const auto& [k, val] : v) out.insert(QString::fromLatin1(k), QString::fromUtf8(val));
    return out;
}

TEST_P(SchemaTest, VoucherNumbersAndStockRowsAreUnique) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    createAccountSetSchema(c);

    // All cases run in one database and their rows stay, so each needs numbers not used before in
    // its table: RKDT has R0001 in one case, hence R0002 and R0003 in the next.
    const std::vector<UniqueCase> cases = {
        // Every voucher head's number.
        {"QCYET", {{"BH", "Q0001"}}, {{"BH", "Q0001"}}, false},
        {"DHDT", {{"BH", "D0001"}}, {{"BH", "D0001"}}, false},
        {"RKDT", {{"BH", "R0001"}}, {{"BH", "R0001"}}, false},
        {"THDT", {{"BH", "T0001"}}, {{"BH", "T0001"}}, false},
        {"LLDT", {{"BH", "L0001"}}, {{"BH", "L0001"}}, false},
        {"TKDT", {{"BH", "K0001"}}, {{"BH", "K0001"}}, false},
        {"CKDT", {{"BH", "C0001"}}, {{"BH", "C0001"}}, false},
        {"GTDT", {{"BH", "G0001"}}, {{"BH", "G0001"}}, false},
        {"PFDT", {{"BH", "P0001"}}, {{"BH", "P0001"}}, false},
        // Different numbers are fine.
        {"RKDT", {{"BH", "R0002"}}, {{"BH", "R0003"}}, true},
        // One stock row per material and warehouse.
        {"KC", {{"WZBM", "01"}, {"CKBH", "1"}}, {{"WZBM", "01"}, {"CKBH", "1"}}, false},
        {"KC", {{"WZBM", "02"}, {"CKBH", "1"}}, {{"WZBM", "02"}, {"CKBH", "2"}}, true},
        {"KC", {{"WZBM", "03"}, {"CKBH", "1"}}, {{"WZBM", "04"}, {"CKBH", "1"}}, true},
        // Lines share their head's number; master codes are checked by the windows.
        {"RKDM", {{"BH", "R0001"}, {"WZBM", "01"}}, {{"BH", "R0001"}, {"WZBM", "01"}}, true},
        {"GTDM", {{"BH", "G0001"}}, {{"BH", "G0001"}}, true},
        {"GYS", {{"BH", "001"}}, {{"BH", "001"}}, true},
        {"WZLB", {{"WZBM", "01"}}, {{"WZBM", "01"}}, true},
    };
    for (const auto& uc : cases) {
        const ExpectedTable* want = fixture().table(DatabaseKind::AccountSet, QString::fromLatin1(uc.table));
        ASSERT_NE(want, nullptr) << uc.table;
        SCOPED_TRACE(std::string(uc.table) + (uc.accepted ? " accepted" : " refused"));
        // The two rows are numbered 1 and 2, so their sample columns differ and a refusal can only
        // come from the columns named in the case.
        insertRow(c, *want, valuesOf(uc.first), 1);
        if (uc.accepted) {
            EXPECT_NO_THROW(insertRow(c, *want, valuesOf(uc.second), 2));
        } else {
            try {
                insertRow(c, *want, valuesOf(uc.second), 2);
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                // The kind is checked too, so an insert that fails for another reason, such as a
                // missing column, does not count as a refusal of the duplicate.
                EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << e.message().toStdString();
            }
        }
    }

    // The common database's master codes are unique: two workstations never add one code twice.
    test::ScratchDatabase common(GetParam());
    Connection cc = common.connect();
    test::createCommonSchema(cc);
    // GYS and WZLB take a repeated code in the account set, as the cases above show, but not here:
    // the same table name follows different rules in the two databases.
    for (const auto& [table, column] : {std::pair{"GYS", "BH"}, {"CK", "BH"}, {"LLDW", "BH"}, {"FKLB", "BH"}, {"WZLB", "WZBM"}}) {
        const ExpectedTable& want = *fixture().table(DatabaseKind::Common, QString::fromLatin1(table));
        insertRow(cc, want, {{column, "001"}}, 1);
        try {
            insertRow(cc, want, {{column, "001"}}, 2);
            ADD_FAILURE() << table << " accepted a code twice";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << table;
        }
    }
}

// ---------------------------------------------------------------------------
// Indexes: lines by voucher and material, heads by period and date, our own
// names, the tables' columns untouched.

// A set made before an index joined the catalogue gets it when it opens;
// the statistics the planner reads are kept on both engines.
TEST_P(SchemaTest, MissingIndexesAreAddedAndStatisticsKept) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    createAccountSetSchema(c);
    c.exec(QStringLiteral("DROP INDEX IX_RKDT_GBH_RQ"));
    c.exec(QStringLiteral("DROP INDEX IX_LLDM_WZBM"));
    // Makes sure the drop took effect, since otherwise the test would pass without
    // ensureAccountSetIndexes() adding anything.
    ASSERT_FALSE(c.indexNames("RKDT").contains("IX_RKDT_GBH_RQ"));
    // Taken after the drops, so the full set is this count plus two. KC lost nothing and is
    // included to show that a complete table gains no index.
    const QStringList before = c.indexNames("RKDT") + c.indexNames("LLDM") + c.indexNames("KC");

    ensureAccountSetIndexes(c);
    EXPECT_TRUE(c.indexNames("RKDT").contains("IX_RKDT_GBH_RQ"));
    EXPECT_TRUE(c.indexNames("LLDM").contains("IX_LLDM_WZBM"));
    EXPECT_EQ(c.indexNames("RKDT").size() + c.indexNames("LLDM").size() + c.indexNames("KC").size(), before.size() + 2);
    ensureAccountSetIndexes(c);  // nothing left to add: no error, no second index
    EXPECT_EQ(c.indexNames("RKDT").size() + c.indexNames("LLDM").size() + c.indexNames("KC").size(), before.size() + 2);

    for (int i = 0; i < 50; ++i)
        c.exec(QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, JE) VALUES(?, ?, ?, ?)"),
               {QStringLiteral("K%1").arg(i % 5), QStringLiteral("M%1").arg(i), qint64(1), qint64(1)});
    refreshAccountSetStatistics(c);
    if (!c.isPostgres()) {
        // SQLite creates sqlite_stat1 when ANALYZE runs, so without the refresh this query would
        // fail rather than give 0. LOWER allows for the table name being stored as it was written.
        EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE LOWER(tbl) = 'rkdm'")).toLongLong(), 0);
    } else {
        // The planner's row estimate, which plain inserts do not update; so few rows are read
        // whole by ANALYZE, which makes it exactly 50. PostgreSQL folds unquoted names, hence the
        // lower-case relname.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT reltuples::bigint FROM pg_class WHERE relname = 'rkdm'")).toLongLong(), 50);
    }
}

// The common database's statistics come from its own tables: it has none of
// an account set's, and a connection's private report tables beside it.
TEST_P(SchemaTest, CommonDatabaseStatisticsKept) {
    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    test::createCommonSchema(c);
    // Private tables are made first, so the refresh is tried with them present, as on a working
    // connection.
    createPerConnectionTables(c);
    for (int i = 0; i < 50; ++i)
        c.exec(QStringLiteral("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)"),
               {QStringLiteral("M%1").arg(i), QStringLiteral("钢材%1").arg(i)});
    refreshCommonStatistics(c);
    if (!c.isPostgres()) {
        EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE LOWER(tbl) = 'wzlb'")).toLongLong(), 0);
    } else {
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT reltuples::bigint FROM pg_class WHERE relname = 'wzlb'")).toLongLong(), 50);
    }
}

TEST_P(SchemaTest, IndexesExistInBothDatabases) {
    const QStringList lineTables = {"DHDM", "RKDM", "THDM", "CKDM", "LLDM", "TKDM", "PFDM", "QCYEM", "GCJHM_ALL", "GCJHM_M"};
    const QStringList periodHeads = {"RKDT", "THDT", "CKDT", "GTDT", "LLDT", "TKDT", "PFDT", "QCYET", "PYK", "GCJHT_M"};
    QMap<QString, QStringList> want;  // table -> index names
    for (const QString& t : lineTables) want[t] << "IX_" + t + "_BH" << "IX_" + t + "_WZBM";
    // GTDM has two material columns, CWZBM and RWZBM, each with an index, so it cannot go through
    // the loop for the line tables.
    want["GTDM"] << "IX_GTDM_BH" << "IX_GTDM_CWZBM" << "IX_GTDM_RWZBM";
    for (const QString& t : periodHeads) want[t] << "IX_" + t + "_ZN_ZY" << "IX_" + t + "_RQ";
    // DHDT and GCJHT_ALL are expected to have the date index only, so they are kept out of
    // periodHeads.
    want["DHDT"] << "IX_DHDT_RQ";
    want["GCJHT_ALL"] << "IX_GCJHT_ALL_RQ";
    // Adds to the names the loop above gave PYK; assigning a new list here would drop the period
    // and date indexes from the check.
    want["PYK"] << "IX_PYK_WZBM";
    want["RKDT"] << "IX_RKDT_GBH_RQ";
    want["LLDT"] << "IX_LLDT_LBH_RQ";
    want["GYSFK"] << "IX_GYSFK_GYSBH_RQ";
    want["LLDWFK"] << "IX_LLDWFK_LBH_RQ";
    want["KC"] << "UX_KC_WZBM_CKBH";
    // The unique numbers include GCJHT_ALL and GCJHT_M, which the insert cases of the uniqueness
    // test do not try.
    for (const char* t : {"RKDT", "DHDT", "THDT", "LLDT", "TKDT", "CKDT", "GTDT", "PFDT", "QCYET", "GCJHT_ALL", "GCJHT_M"})
        want[t] << "UX_" + QString(t) + "_BH";

    test::ScratchDatabase db(GetParam());
    Connection c = db.connect();
    createAccountSetSchema(c);
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        const QStringList have = c.indexNames(it.key());
        // Asks only that each name is present, so an index added to the catalogue does not break
        // this test until it is listed here.
        for (const QString& name : it.value()) EXPECT_TRUE(have.contains(name)) << name.toStdString();
    }
    // The account set's tables still hold exactly their columns.
    expectDatabaseMatches(c, {DatabaseKind::AccountSet}, false);

    // The common database: one operator per name.
    test::ScratchDatabase common(GetParam());
    Connection cc = common.connect();
    test::createCommonSchema(cc);
    EXPECT_TRUE(cc.indexNames("XTUSER").contains("UX_XTUSER_MC"));
    // The two operators differ in BH and share MC, so the refusal below must come from the index
    // on the name.
    cc.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC) VALUES(?, ?)"), {"1", "SYSTEM"});
    try {
        cc.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC) VALUES(?, ?)"), {"2", "SYSTEM"});
        ADD_FAILURE() << "a second operator of one name was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    }
    expectDatabaseMatches(cc, {DatabaseKind::Common}, true);
}

// Runs every SchemaTest once per engine, with the engine's name as the suffix. GoogleTest takes
// only letters, digits and underscores there, and the names must not repeat.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
