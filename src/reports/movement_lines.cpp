#include "reports/movement_lines.h"

#include <QStringList>

namespace vurn::reports {

namespace {

QString orderOf(db::Engine e, const MovementSource& s, const prints::MovementSpan& span, LineRequest::Order order) {
    const db::DocumentKindDef& d = *s.def;
    // Then as the voucher keeps its lines (a row without lines by its ID).
    const QString byNumber = d.isNumbered() && d.hasLines() ? QStringLiteral("H.%1, L.ID").arg(d.numberColumn)
                             : d.isNumbered()               ? QStringLiteral("H.%1, H.ID").arg(d.numberColumn)
                                                            : QStringLiteral("H.ID");
    switch (order) {
    case LineRequest::Order::None: return QString();
    case LineRequest::Order::ByNumber: return byNumber;
    case LineRequest::Order::ByDate:
        // SQLite walks the date index for the order and sorts only each day's
        // rows, a third faster than sorting every line of a wide span, unless
        // a period's index serves the span: there, as on PostgreSQL (which
        // sorts what it found faster than it walks the date index), the date
        // as an expression keeps the planner off the date index.
        if (e == db::Engine::Sqlite && !span.byPeriod())
            return QStringLiteral("H.%1 NULLS LAST, ").arg(d.dateColumn) + byNumber;
        return QStringLiteral("COALESCE(H.%1, '9999-12-31'), ").arg(d.dateColumn) + byNumber;
    }
    return QString();
}

}  // namespace

LineStatement movementLinesStatement(db::Engine e, const LineRequest& r) {
    const bool several = r.sources.size() > 1;
    if (several && r.order != LineRequest::Order::None)
        throw db::DbError::fault(QStringLiteral("The lines of several sources come unordered"));
    LineStatement out;
    QStringList parts;
    for (size_t i = 0; i < r.sources.size(); ++i) {
        const MovementSource& s = r.sources[i];
        QStringList select;
        if (several) select << QStringLiteral("%1 AS SRC").arg(i);
        for (LineField f : r.fields) {
            const QString expr = movement_sql::field(s, f);
            select << (expr.isEmpty() ? QStringLiteral("NULL") : expr) + QStringLiteral(" AS ") + lineFieldName(f);
        }
        QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                      movement_sql::fromWhere(e, s, r.span, r.filter, r.fields, out.values);
        const QString order = orderOf(e, s, r.span, r.order);
        if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
        parts << sql;
    }
    out.sql = parts.join(QStringLiteral(" UNION ALL "));
    return out;
}

int MovementLine::source() const { return sourceColumn_ < 0 ? 0 : int(s_.integer(sourceColumn_)); }

int MovementLine::column(LineField f) const {
    const int c = columns_[size_t(f)];
    if (c < 0) throw db::DbError::fault(QStringLiteral("A line field not asked for: ") + lineFieldName(f));
    return c;
}

bool MovementLine::isNull(LineField f) const { return s_.isNull(column(f)); }
QString MovementLine::text(LineField f) const { return s_.text(column(f)); }
Money MovementLine::money(LineField f) const {
    const int c = column(f);
    return s_.isNull(c) ? Money() : s_.money(c);
}
qint64 MovementLine::integer(LineField f) const { return s_.integer(column(f)); }
QDate MovementLine::date(LineField f) const { return s_.date(column(f)); }

void streamMovementLines(const db::Connection& c, const LineRequest& request,
                         const std::function<void(const MovementLine&)>& sink, db::Breadth breadth) {
    if (request.sources.empty()) return;
    const LineStatement st = movementLinesStatement(c.engine(), request);
    db::Rows s(c, st.sql, breadth);
    s.exec(st.values);
    MovementLine line(s);
    line.columns_.fill(-1);
    const int first = request.sources.size() > 1 ? 1 : 0;
    if (first) line.sourceColumn_ = 0;
    for (size_t i = 0; i < request.fields.size(); ++i) line.columns_[size_t(request.fields[i])] = first + int(i);
    while (s.next()) sink(line);
}

}  // namespace vurn::reports
