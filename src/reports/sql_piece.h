#pragma once
// Statement text that carries the values of its marks. A piece goes into a
// text at a slot the text names ("{rows}"), and the values follow the order
// the slots take in the text: a value is bound to the mark written with it
// however the text around it is rearranged.

#include "db/connection.h"
#include "prints/movement_span.h"

#include <QString>

#include <utility>
#include <vector>

namespace vurn::reports {

struct SqlPiece {
    QString sql;
    std::vector<db::Value> values;

    SqlPiece() = default;
    // Text without marks.
    SqlPiece(const QString& text);
    // Text and the value of each of its marks, in order. Throws
    // std::logic_error when the number of marks is not that of the values.
    SqlPiece(const QString& text, std::vector<db::Value> markValues);
    SqlPiece(const prints::SqlCondition& condition);

    SqlPiece& operator+=(const SqlPiece& o);
};
SqlPiece operator+(SqlPiece a, const SqlPiece& b);

// The pieces in order with the separator between them.
SqlPiece joined(const std::vector<SqlPiece>& pieces, const QString& separator);

// The text with each "{name}" slot replaced by the piece of that name; the
// values come in the order of the slots (a piece put in twice gives its
// values twice). Throws std::logic_error for a slot no piece is named for,
// a piece no slot names or marks in the text itself: the fault of the code
// that builds the statement, never of the data.
SqlPiece filled(const QString& text, const std::vector<std::pair<QString, SqlPiece>>& pieces);

}  // namespace vurn::reports
