/*
 * Builds SQL text together with the values for its "?" marks, so that the two stay in step while
 * statements are put together from parts. The constructors check that marks and values agree in
 * number, and joined and filled append whole pieces, text and values at once.
 */
#include "reports/sql_piece.h"

#include <stdexcept>

namespace vurn::reports {

namespace {

// Counts every question mark, even one inside a quoted literal, so a text containing one has to be
// passed as a bound value.
void expectMarks(const QString& text, size_t values) {
    if (size_t(text.count(u'?')) != values)
        throw std::logic_error("a statement piece holds " + std::to_string(text.count(u'?')) + " marks for " +
                               std::to_string(values) + " values: " + text.toStdString());
}

}  // namespace

SqlPiece::SqlPiece(const QString& text) : sql(text) { expectMarks(sql, 0); }

SqlPiece::SqlPiece(const QString& text, std::vector<db::Value> markValues) : sql(text), values(std::move(markValues)) {
    expectMarks(sql, values.size());
}

SqlPiece::SqlPiece(const prints::SqlCondition& condition) : SqlPiece(condition.sql, condition.values) {}

SqlPiece& SqlPiece::operator+=(const SqlPiece& o) {
    sql += o.sql;
    values.insert(values.end(), o.values.begin(), o.values.end());
    return *this;
}

SqlPiece operator+(SqlPiece a, const SqlPiece& b) { return a += b; }

SqlPiece joined(const std::vector<SqlPiece>& pieces, const QString& separator) {
    SqlPiece out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The separator is added to the text alone, without a check, so it must hold no marks.
        if (i > 0) out.sql += separator;
        out += pieces[i];
    }
    return out;
}

SqlPiece filled(const QString& text, const std::vector<std::pair<QString, SqlPiece>>& pieces) {
    expectMarks(text, 0);
    SqlPiece out;
    std::vector<bool> used(pieces.size(), false);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0) break;
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0) throw std::logic_error("an unclosed slot in a statement: " + text.toStdString());
        out.sql += text.mid(at, open - at);
        const QString name = text.mid(open + 1, close - open - 1);
        // The first piece of the name is taken. A second piece under the same name is never used
        // and makes the check at the end throw.
        size_t i = 0;
        while (i < pieces.size() && pieces[i].first != name) ++i;
        if (i == pieces.size()) throw std::logic_error("no piece for the slot {" + name.toStdString() + "}");
        // For "{b} AND {a}" the values of b come first, whatever the order of the pieces.
        out += pieces[i].second;
        used[i] = true;
        at = close + 1;
    }
    out.sql += text.mid(at);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!used[i]) throw std::logic_error("no slot for the piece " + pieces[i].first.toStdString());
    return out;
}

}  // namespace vurn::reports
