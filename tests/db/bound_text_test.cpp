// A text bound on any path reaches the engine without the characters no
// engine stores, so a box holding one asks both engines the same question:
// the driver's statements (whole and streamed), the engines' own readers, the
// row inserter and the server's one-trip batch.
#include "common_schema_fixture.h"
#include "db/column_width.h"
#include "db/native_handle.h"
#include "db/row_inserter.h"
#include "db/row_reader.h"
#include "db/streamed_read.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::db;

namespace bound_text_test {

const QChar kNul(u'\0');

// The text as handed to a path, and the text the engine should then hold; where the two are equal,
// nothing may be dropped.
struct Case {
    const char* what;
    QString typed;
    QString bound;
};

// Only halves without a partner go. In the case of two first halves before a pair, the units are
// D83D D83D D83D DE00: the first two have no second half after them and are dropped, the last two
// form the pair and stay. U+FFFD is an ordinary storable character, so it must not be taken for
// one of the dropped ones.
const Case kCases[] = {
    {"a NUL at the start", kNul + QStringLiteral("01"), QStringLiteral("01")},
    {"a NUL in the middle", QStringLiteral("0") + kNul + QStringLiteral("1"), QStringLiteral("01")},
    {"a NUL at the end", QStringLiteral("01") + kNul, QStringLiteral("01")},
    {"NULs only", QString(3, kNul), QString()},
    {"NULs around Chinese", kNul + QStringLiteral("现金") + kNul + kNul + QStringLiteral("支票") + kNul,
     QStringLiteral("现金支票")},
    {"a lone first half of a pair", QStringLiteral("现") + QChar(0xD83D) + QStringLiteral("金"), QStringLiteral("现金")},
    {"a lone second half at the end", QStringLiteral("01") + QChar(0xDE00), QStringLiteral("01")},
    {"two first halves before a pair", QString(2, QChar(0xD83D)) + QString::fromUcs4(U"\U0001F600"),
     QString::fromUcs4(U"\U0001F600")},
    {"a U+FFFF in a number", QStringLiteral("F") + QChar(0xFFFF) + QStringLiteral("1"), QStringLiteral("F1")},
    {"a U+FFFE before Chinese", QChar(0xFFFE) + QStringLiteral("现金"), QStringLiteral("现金")},
    {"U+FFFD and the private use area untouched", QStringLiteral("F") + QChar(0xFFFD) + QChar(0xF8FF),
     QStringLiteral("F") + QChar(0xFFFD) + QChar(0xF8FF)},
    {"Chinese untouched", QStringLiteral("现金支票，转账（银行）"), QStringLiteral("现金支票，转账（银行）")},
    {"beyond the BMP untouched", QStringLiteral("水泥") + QString::fromUcs4(U"\U0001F600"),
     QStringLiteral("水泥") + QString::fromUcs4(U"\U0001F600")},
    {"quotes, blanks and lines untouched", QStringLiteral(" a'b\"c\t\\\n "), QStringLiteral(" a'b\"c\t\\\n ")},
};

// One path a value is bound on: it binds the text to "SELECT ?" (or stores
// it in a row) and gives back what the engine holds.
struct Path {
    const char* what;
    bool postgresOnly;
    // Returns text even when no row comes back: the words "no row" keep that failure apart from an
    // empty text.
    std::function<QString(Connection&, const QString&)> echo;
    // Takes UTF-8 bytes, which cannot hold half a pair.
    bool bytes = false;
};

QString fromUtf8(const char* text, qsizetype size) { return QString::fromUtf8(text, size); }

// The cast states the parameter's type, and the name T is the one under which the streamed read
// asks for the column.
const QString kEcho = QStringLiteral("SELECT CAST(? AS VARCHAR(200)) AS T");

// Each entry is a full round trip on its own. Those that use DY_TJCX empty it first, so neither
// the order of the paths nor the case before matters.
const Path kPaths[] = {
    {"a statement", false,
     [](Connection& c, const QString& t) {
         Statement s(c, kEcho);
         s.exec({t});
         return s.next() ? s.text(0) : QStringLiteral("no row");
     }},
    {"a statement of an optional text", false,
     [](Connection& c, const QString& t) {
         Statement s(c, kEcho);
         // The same question as above, with the text wrapped in an optional, since a value can be
         // made from either.
         s.exec({std::optional<QString>(t)});
         return s.next() ? s.text(0) : QStringLiteral("no row");
     }},
    {"a streamed statement", false,
     [](Connection& c, const QString& t) {
         Statement s(c, kEcho, Statement::Mode::Streaming);
         s.exec({t});
         return s.next() ? s.text(0) : QStringLiteral("no row");
     }},
    {"a comparison in a statement", false,
     [](Connection& c, const QString& t) {
         c.exec(QStringLiteral("DELETE FROM DY_TJCX"));
         // One row for each of three answers: 01 gives a, 现金支票 gives b and the empty text gives c.
         // A text of NULs only must therefore arrive as an empty text, because BH = NULL would
         // find no row.
         c.exec(QStringLiteral("INSERT INTO DY_TJCX(BH, WZBM) VALUES('01', 'a'), ('现金支票', 'b'), ('', 'c')"));
         Statement s(c, QStringLiteral("SELECT WZBM FROM DY_TJCX WHERE BH = ? ORDER BY WZBM"));
         s.exec({t});
         QString found;
         while (s.next()) found += s.text(0);
         // The prefix keeps an answer without rows readable and distinct from an echoed text.
         return QStringLiteral("rows ") + found;
     }},
    {"the row reader", false,
     [](Connection& c, const QString& t) {
         RowReader r(c, kEcho);
         r.exec({t});
         return r.next() ? r.text(0) : QStringLiteral("no row");
     }},
    {"the row reader, serial", false,
     [](Connection& c, const QString& t) {
         RowReader r(c, kEcho, RowReader::Plan::Serial);
         r.exec({t});
         return r.next() ? r.text(0) : QStringLiteral("no row");
     }},
    {"the streamed read", false,
     [](Connection& c, const QString& t) {
         StreamedRead r(c, kEcho, {{QStringLiteral("T"), StreamedRead::As::Text}});
         r.exec({t});
         return r.next() ? fromUtf8(r.field(0).text, r.field(0).size) : QStringLiteral("no row");
     }},
    {"the row inserter", false,
     [](Connection& c, const QString& t) {
         c.exec(QStringLiteral("DELETE FROM DY_TJCX"));
         {
             // The order is add, flush, commit, and the block closes the inserter and the
             // transaction before the row is read back.
             Transaction tx(c);
             RowInserter out(c, *findTable(DatabaseKind::Common, QStringLiteral("DY_TJCX")), {QStringLiteral("BEI")});
             out.add({t});
             out.flush();
             tx.commit();
         }
         return c.scalar(QStringLiteral("SELECT BEI FROM DY_TJCX")).toString();
     }},
    {"the row inserter, UTF-8 bytes", false,
     [](Connection& c, const QString& t) {
         c.exec(QStringLiteral("DELETE FROM DY_TJCX"));
         // Kept in a named variable because the inserter is given only a pointer and a size; the
         // bytes must live until the row has been flushed. The size is passed along so that a NUL
         // inside does not end the text.
         const QByteArray bytes = t.toUtf8();
         {
             Transaction tx(c);
             RowInserter out(c, *findTable(DatabaseKind::Common, QStringLiteral("DY_TJCX")), {QStringLiteral("BEI")});
             out.add({Utf8Text{bytes.constData(), bytes.size()}});
             out.flush();
             tx.commit();
         }
         return c.scalar(QStringLiteral("SELECT BEI FROM DY_TJCX")).toString();
     },
     true},
    {"the server's batch", true,
     [](Connection& c, const QString& t) {
         // Statements are queued by add() and answered after run(); the rows are then asked for by
         // the statement's place in the batch, here 0.
         PostgresBatch batch(c);
         batch.add(kEcho, {t});
         batch.run();
         PostgresRows& rows = batch.rows(0);
         return rows.next() ? rows.text(0) : QStringLiteral("no row");
     }},
};

// What a path gives for the bound text, as the plain text would give it.
QString expected(const Path& p, const QString& bound) {
    // Echoing paths give the bound text itself. The comparison path is recognised by its label, so
    // a new label in kPaths has to be repeated here, or its answers would be checked against the
    // plain text.
    if (QLatin1String(p.what) != QLatin1String("a comparison in a statement")) return bound;
    if (bound == QStringLiteral("01")) return QStringLiteral("rows a");
    if (bound == QStringLiteral("现金支票")) return QStringLiteral("rows b");
    if (bound.isEmpty()) return QStringLiteral("rows c");
    // Texts that match none of the three rows, such as F1, find nothing.
    return QStringLiteral("rows ");
}

class BoundTextTest : public test::CommonSchemaTest {};

TEST_P(BoundTextTest, EveryPathDropsWhatNoEngineStoresAndKeepsTheRest) {
    for (const Path& p : kPaths) {
        // The batch speaks to one engine only, so its path is left out on the others.
        if (p.postgresOnly && GetParam() != Engine::Postgres) continue;
        for (const Case& k : kCases) {
            // Half a pair is replaced on the way to UTF-8, so the text read back differs from the
            // typed one and the case has no meaning for a path that takes bytes.
            if (p.bytes && QString::fromUtf8(k.typed.toUtf8()) != k.typed) continue;
            SCOPED_TRACE(std::string(p.what) + ": " + k.what);
            try {
                // QString holds a null and an empty text equal, so for NULs only either one passes
                // on the echoing paths; the comparison path is the one that tells them apart.
                EXPECT_EQ(p.echo(c_, k.typed), expected(p, k.bound));
            } catch (const DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    }
}

// Checks the dropping by itself, without a database. The null text is tested with isNull(), as
// comparing it with an empty text would succeed either way.
TEST(WithoutUnstoredCharacters, KeepsANullTextNullAndEveryOtherTextAsItCameOrWithoutThem) {
    EXPECT_TRUE(withoutUnstoredCharacters(QString()).isNull());
    EXPECT_EQ(withoutUnstoredCharacters(QString(2, kNul)), QString());
    for (const Case& k : kCases) EXPECT_EQ(withoutUnstoredCharacters(k.typed), k.bound) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundTextTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace bound_text_test
