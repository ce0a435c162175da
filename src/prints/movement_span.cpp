/*
 * Turns a report period into a span, and a span into SQL text with ? marks plus the values to
 * bind. spanCondition chooses the expression by span type, and addSpanCondition appends the result
 * to the parts of a larger statement. Throughout, the values must stand in the order of their ?
 * marks.
 */
#include "prints/movement_span.h"

#include "prints/report_period.h"

#include <QStringList>

namespace vurn::prints {

MovementSpan spanOf(DateMode mode, int year, int month, const QDate& from, const QDate& to) {
    switch (mode) {
    case DateMode::All: return MovementSpan::any();
    case DateMode::AccountPeriod: return MovementSpan::period(year, month);
    case DateMode::BusinessDates: return MovementSpan::dates(from, to);
    }
    return MovementSpan::any();
}

// Only the account period needs the typed year and month parsed; the other modes pass 0 for both,
// which the overload above does not use for them.
MovementSpan spanOf(const ReportPeriod& p) {
    return p.mode == DateMode::AccountPeriod ? MovementSpan::period(p.year(), p.month())
                                             : spanOf(p.mode, 0, 0, p.from, p.to);
}

SqlCondition spanCondition(const MovementSpan& sp, const SpanColumns& c) {
    using T = MovementSpan::Type;
    // Checked before any text is built, because an empty column name would produce a comparison
    // with nothing on its left.
    if (sp.byPeriod() && (c.year.isEmpty() || c.month.isEmpty()))
        throw db::DbError::fault(QStringLiteral("A span by account period on rows without one: ") + c.date);
    SqlCondition out;
    switch (sp.type) {
    case T::BeforeDate:
        out.sql = c.date + QStringLiteral(" < ?");
        out.values = {sp.from};
        break;
    case T::Dates:
        out.sql = QStringLiteral("%1 >= ? AND %1 <= ?").arg(c.date);
        out.values = {sp.from, sp.to};
        break;
    case T::UpToDate:
        out.sql = c.date + QStringLiteral(" <= ?");
        out.values = {sp.to};
        break;
    case T::BeforePeriod:
    case T::UpToPeriodEnd:
        // For year 2024 and month 3, BeforePeriod takes 2023-12 and 2024-02 but not 2024-03, while
        // UpToPeriodEnd takes 2024-03 as well. The outer brackets keep the OR together when other
        // conditions are joined with AND. The year is bound twice, once for each comparison.
        out.sql = QStringLiteral("(%1 < ? OR (%1 = ? AND %2 %3 ?))")
                      .arg(c.year, c.month, sp.type == T::BeforePeriod ? QStringLiteral("<") : QStringLiteral("<="));
        out.values = {sp.year, sp.year, sp.month};
        break;
    case T::Period:
        out.sql = QStringLiteral("%1 = ? AND %2 = ?").arg(c.year, c.month);
        out.values = {sp.year, sp.month};
        break;
    case T::YearToDate:
        out.sql = QStringLiteral("%1 = ? AND %2 <= ?").arg(c.year, c.month);
        out.values = {sp.year, sp.month};
        break;
    case T::Year:
        out.sql = c.year + QStringLiteral(" = ?");
        out.values = {sp.year};
        break;
    // Leaves the expression empty, which holdsAlways reads as no restriction.
    case T::Any: break;
    }
    return out;
}

void addSpanCondition(const MovementSpan& span, const SpanColumns& columns, QStringList& where,
                      std::vector<db::Value>& values) {
    SqlCondition c = spanCondition(span, columns);
    if (c.holdsAlways()) return;
    where << c.sql;
    // The values go to the end, so they match only if the caller joins the conditions in list
    // order and has added its earlier values in that order too.
    values.insert(values.end(), std::make_move_iterator(c.values.begin()), std::make_move_iterator(c.values.end()));
}

}  // namespace vurn::prints
