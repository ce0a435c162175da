// Statement pieces: each value stays with the mark written with it however
// the text around the pieces orders them, and a piece whose marks and values
// disagree is refused where it is made.

#include "reports/sql_piece.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vurn::reports::SqlPiece;
using vurn::reports::filled;
using vurn::reports::joined;

QStringList shown(const SqlPiece& p) {
    QStringList out;
    for (const vurn::db::Value& v : p.values) out << v.toVariant(vurn::db::Engine::Sqlite).toString();
    return out;
}

TEST(SqlPieceTest, ValuesFollowTheSlotsInTheOrderTheTextTakes) {
    const SqlPiece inner{QStringLiteral("SELECT A FROM T WHERE B = ?"), {QStringLiteral("inner")}};
    const SqlPiece outer{QStringLiteral("CASE WHEN C = ? THEN 1 END"), {QStringLiteral("outer")}};
    const SqlPiece before = filled(QStringLiteral("SELECT {outer} FROM ({inner}) g"), {{"inner", inner}, {"outer", outer}});
    EXPECT_EQ(before.sql, QStringLiteral("SELECT CASE WHEN C = ? THEN 1 END FROM (SELECT A FROM T WHERE B = ?) g"));
    EXPECT_EQ(shown(before), (QStringList{"outer", "inner"}));
    // The same pieces in a text that puts them the other way round.
    const SqlPiece after = filled(QStringLiteral("SELECT * FROM ({inner}) g WHERE {outer} = 1"), {{"inner", inner}, {"outer", outer}});
    EXPECT_EQ(shown(after), (QStringList{"inner", "outer"}));
    // A piece put twice binds its values twice.
    EXPECT_EQ(shown(filled(QStringLiteral("{x} OR {x}"), {{"x", outer}})), (QStringList{"outer", "outer"}));
}

TEST(SqlPieceTest, JoinedAndAddedPiecesKeepTheirValuesInTextOrder) {
    const SqlPiece a{QStringLiteral("A = ?"), {1}};
    const SqlPiece b = QStringLiteral("B IS NULL");
    const SqlPiece c{QStringLiteral("C IN (?, ?)"), {2, 3}};
    const SqlPiece all = joined({a, b, c}, QStringLiteral(" AND "));
    EXPECT_EQ(all.sql, QStringLiteral("A = ? AND B IS NULL AND C IN (?, ?)"));
    EXPECT_EQ(shown(all), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(shown(SqlPiece(QStringLiteral("NOT ")) + c + QStringLiteral(" OR ") + a), (QStringList{"2", "3", "1"}));
    const SqlPiece none = joined({}, QStringLiteral(", "));
    EXPECT_TRUE(none.sql.isEmpty());
    EXPECT_TRUE(none.values.empty());
}

TEST(SqlPieceTest, MarksThatDisagreeWithTheValuesOrSlotsWithoutPiecesAreRefused) {
    EXPECT_THROW(SqlPiece(QStringLiteral("A = ?")), std::logic_error);
    EXPECT_THROW(SqlPiece(QStringLiteral("A = ? AND B = ?"), {1}), std::logic_error);
    EXPECT_THROW(SqlPiece(QStringLiteral("A = 1"), {1}), std::logic_error);
    const SqlPiece a{QStringLiteral("A = ?"), {1}};
    EXPECT_THROW(filled(QStringLiteral("WHERE {a} AND {b}"), {{"a", a}}), std::logic_error);   // no piece for a slot
    EXPECT_THROW(filled(QStringLiteral("WHERE {a}"), {{"a", a}, {"b", a}}), std::logic_error);  // a piece without a slot
    EXPECT_THROW(filled(QStringLiteral("WHERE {a} AND B = ?"), {{"a", a}}), std::logic_error);  // a mark of the text's own
    EXPECT_THROW(filled(QStringLiteral("WHERE {a"), {{"a", a}}), std::logic_error);
}

}  // namespace
