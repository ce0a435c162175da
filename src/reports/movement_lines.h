#pragma once
// Movement lines: the movement core's lines beside its totals. A request
// names its sources (kinds of movement as the totals count them, or every
// row of one movement of the kind catalogue), the span, the filter, the
// fields each line carries and their order; the lines come from one
// statement (several sources as parts of one UNION ALL), streamed to a sink
// or handed over as the statement for a result grid to stream.
//
//     LineRequest r;
//     r.sources = {MovementSource::of(MovementKind::StockIn)};
//     r.span = prints::MovementSpan::dates(from, to);
//     r.fields = {LineField::Number, LineField::Material, LineField::Amount};
//     streamMovementLines(c, r, [&](const MovementLine& l) { ... l.text(LineField::Number) ... });

#include "base/money.h"
#include "db/connection.h"
#include "db/rows.h"
#include "reports/movement_source.h"
#include "prints/movement_span.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace vurn::reports {

struct LineRequest {
    std::vector<MovementSource> sources;
    prints::MovementSpan span = prints::MovementSpan::any();
    MovementFilter filter;
    // Each under its lineFieldName(); a field a source's kind lacks is NULL.
    std::vector<LineField> fields;
    enum class Order {
        None,
        ByNumber,  // voucher number, then as the voucher keeps its lines
        ByDate,    // business date (rows without one last), then by number
    };
    // One source only: the parts of a UNION ALL are not ordered.
    Order order = Order::None;
};

// A request's statement and its values. With more than one source its first
// column "SRC" holds the index of the line's source. Throws db::DbError for
// an order over several sources.
struct LineStatement {
    QString sql;
    std::vector<db::Value> values;
};
LineStatement movementLinesStatement(db::Engine e, const LineRequest& request);

// One line as read: the request's fields by role.
class MovementLine {
public:
    int source() const;  // index in the request's sources
    bool isNull(LineField f) const;
    QString text(LineField f) const;
    Money money(LineField f) const;  // NULL: 0
    qint64 integer(LineField f) const;
    QDate date(LineField f) const;

private:
    friend void streamMovementLines(const db::Connection&, const LineRequest&,
                                    const std::function<void(const MovementLine&)>&, db::Breadth);
    explicit MovementLine(const db::Rows& s) : s_(s) {}
    int column(LineField f) const;

    const db::Rows& s_;
    int sourceColumn_ = -1;
    std::array<int, kLineFieldCount> columns_{};
};

// Runs the request and hands each line to the sink as it is read, read as
// the lines' breadth suits (db::Rows). Throws db::DbError.
void streamMovementLines(const db::Connection& c, const LineRequest& request,
                         const std::function<void(const MovementLine&)>& sink,
                         db::Breadth breadth = db::Breadth::Unbounded);

}  // namespace vurn::reports
