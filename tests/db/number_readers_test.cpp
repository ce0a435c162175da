// Every reader of the db layer reads a number by one rule on both engines:
// a real or a decimal by its whole part, cut toward zero, and a figure
// beyond the 64-bit range, whether the engine refuses it or hands it over,
// as MoneyOverflow and never as another figure.
#include "db/connection.h"
#include "db/row_reader.h"
#include "db/streamed_read.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace vurn;
using namespace vurn::db;

namespace number_readers_test {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

class NumberReadersTest : public ::testing::TestWithParam<Engine> {
protected:
    test::ScratchDatabase scratch_{GetParam()};
    Connection c_ = scratch_.connect();
};

// One reader: runs the statement and reads its one value as a figure, the
// way a caller asks for it (integer or money).
struct Reader {
    const char* name;
    std::function<qint64(const Connection&, const QString&, const std::vector<Value>&)> read;
};

std::vector<Reader> readers() {
    auto statement = [](Statement::Mode mode, bool asMoney) {
        return [mode, asMoney](const Connection& c, const QString& sql, const std::vector<Value>& values) {
            Statement s(c, sql, mode);
            s.exec(values);
            if (!s.next()) throw std::logic_error("no row");
            const qint64 n = asMoney ? s.money(0).raw() : s.integer(0);
            while (s.next()) {
            }
            return n;
        };
    };
    auto rowReader = [](RowReader::Plan plan, bool asMoney) {
        return [plan, asMoney](const Connection& c, const QString& sql, const std::vector<Value>& values) {
            RowReader r(c, sql, plan);
            r.exec(values);
            if (!r.next()) throw std::logic_error("no row");
            return asMoney ? r.money(0).raw() : r.integer(0);
        };
    };
    return {
        {"Statement", statement(Statement::Mode::Whole, false)},
        {"Statement money", statement(Statement::Mode::Whole, true)},
        {"Statement streaming", statement(Statement::Mode::Streaming, false)},
        {"RowReader", rowReader(RowReader::Plan::AsPlanned, false)},
        {"RowReader money", rowReader(RowReader::Plan::AsPlanned, true)},
        {"RowReader serial", rowReader(RowReader::Plan::Serial, false)},
        {"StreamedRead",
         [](const Connection& c, const QString& sql, const std::vector<Value>& values) {
             StreamedRead r(c, sql, {{QStringLiteral("N"), StreamedRead::As::Figure}});
             r.exec(values);
             if (!r.next()) throw std::logic_error("no row");
             const qint64 n = r.field(0).number;
             while (r.next()) {
             }
             return n;
         }},
    };
}

TEST_P(NumberReadersTest, EveryReaderReadsANumberByOneRule) {
    struct Case {
        const char* sql;  // one row, its value named N
        std::vector<Value> values;
        std::optional<qint64> figure;  // none: refused as out of range
    };
    const std::vector<Case> cases = {
        // A fraction: a NUMERIC on PostgreSQL, a real on SQLite.
        {"SELECT 2.5 AS N", {}, 2},
        {"SELECT -2.5 AS N", {}, -2},
        {"SELECT 3.5 AS N", {}, 3},
        {"SELECT 0.9999 AS N", {}, 0},
        {"SELECT CAST(? AS NUMERIC) AS N", {QStringLiteral("-12500.5")}, -12500},
        // A real on both engines.
        {"SELECT CAST(? AS REAL) AS N", {QStringLiteral("2.5")}, 2},
        {"SELECT CAST(? AS REAL) AS N", {QStringLiteral("-7.75")}, -7},
        {"SELECT CAST(? AS DOUBLE PRECISION) AS N", {QStringLiteral("123456789.9")}, 123456789},
        {"SELECT CAST(? AS DOUBLE PRECISION) AS N", {QStringLiteral("9.2e18")}, 9200000000000000000},
        {"SELECT 1e15 AS N", {}, 1000000000000000},
        // A number's text.
        {"SELECT ? AS N", {QStringLiteral("2.5")}, 2},
        // Integers at the range's ends.
        {"SELECT CAST(? AS BIGINT) AS N", {kMax}, kMax},
        {"SELECT CAST(? AS BIGINT) AS N", {kMin}, kMin},
        // Beyond the range, as a value handed over.
        {"SELECT 1e20 AS N", {}, std::nullopt},
        {"SELECT -1e20 AS N", {}, std::nullopt},
        {"SELECT CAST(? AS DOUBLE PRECISION) AS N", {QStringLiteral("1e20")}, std::nullopt},
        {"SELECT 1e999 AS N", {}, std::nullopt},
        // Beyond the range, as a value one engine hands over (an infinite
        // real, a sum as NUMERIC, an integer sum turned real) and the other
        // refuses with its own words.
        {"SELECT CAST(? AS DOUBLE PRECISION) * 10 AS N", {QStringLiteral("1e308")}, std::nullopt},
        {"SELECT SUM(X) AS N FROM (SELECT CAST(? AS BIGINT) AS X UNION ALL SELECT CAST(? AS BIGINT)) T",
         {kMax, qint64(1)},
         std::nullopt},
        {"SELECT CAST(? AS BIGINT) + CAST(? AS BIGINT) AS N", {kMax, qint64(1)}, std::nullopt},
        {"SELECT ABS(CAST(? AS BIGINT)) AS N", {kMin}, std::nullopt},
    };
    for (const Reader& reader : readers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.sql);
            const QString sql = QString::fromLatin1(c.sql);
            if (c.figure) EXPECT_EQ(reader.read(c_, sql, c.values), *c.figure);
            else EXPECT_THROW(reader.read(c_, sql, c.values), MoneyOverflow);
            // Whatever was refused, the connection reads on.
            EXPECT_EQ(c_.transactionDepth(), 0);
            EXPECT_EQ(c_.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, NumberReadersTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace number_readers_test
