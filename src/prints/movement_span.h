#pragma once
// Spans of account periods or business dates, and the one place that turns a
// span (or a report period) into the condition a statement puts on a kind's
// date, year and month columns. The condition is one boolean expression with
// its values in order, so it serves a WHERE as well as a CASE WHEN that sums
// several spans in one scan.

#include "db/connection.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vurn::prints {

struct ReportPeriod;
enum class DateMode;

// Which movements count, by account period or by business date. Dates are
// whole days; a span that starts on a date leaves that date to the span, and
// "before" that date ends the day before (so a stock figure counts a
// movement on the first date once).
struct MovementSpan {
    enum class Type {
        BeforeDate,     // date < from
        Dates,          // from <= date <= to
        UpToDate,       // date <= to
        BeforePeriod,   // every period before (year, month); month 13: up to the end of the year
        Period,         // the one period (year, month)
        UpToPeriodEnd,  // every period up to and including (year, month)
        YearToDate,     // months 1 to month of the year
        Year,           // every period of the year
        Any,            // every movement, whatever its period and date
    };
    Type type = Type::Period;
    int year = 0;
    int month = 0;
    QDate from;
    QDate to;

    static MovementSpan beforeDate(const QDate& d) { return {Type::BeforeDate, 0, 0, d, {}}; }
    static MovementSpan dates(const QDate& f, const QDate& t) { return {Type::Dates, 0, 0, f, t}; }
    static MovementSpan upToDate(const QDate& t) { return {Type::UpToDate, 0, 0, {}, t}; }
    static MovementSpan beforePeriod(int y, int m) { return {Type::BeforePeriod, y, m, {}, {}}; }
    static MovementSpan period(int y, int m) { return {Type::Period, y, m, {}, {}}; }
    static MovementSpan upToPeriodEnd(int y, int m) { return {Type::UpToPeriodEnd, y, m, {}, {}}; }
    static MovementSpan yearToDate(int y, int m) { return {Type::YearToDate, y, m, {}, {}}; }
    static MovementSpan wholeYear(int y) { return {Type::Year, y, 0, {}, {}}; }
    static MovementSpan any() { return {Type::Any, 0, 0, {}, {}}; }

    bool byPeriod() const {
        return type == Type::BeforePeriod || type == Type::Period || type == Type::UpToPeriodEnd ||
               type == Type::YearToDate || type == Type::Year;
    }
    bool byDate() const { return type == Type::BeforeDate || type == Type::Dates || type == Type::UpToDate; }
};

// The span of a report period: every voucher, the one account period, or
// the business dates from the first to the last, both included.
MovementSpan spanOf(const ReportPeriod& period);
MovementSpan spanOf(DateMode mode, int year, int month, const QDate& from, const QDate& to);

// A kind's columns a span is put on, qualified as the statement names them.
struct SpanColumns {
    QString date;   // "H.RQ"
    QString year;   // "H.ZN"; empty: the kind keeps no period
    QString month;  // "H.ZY"
};

// One boolean expression and its values, in the order of its ?s; an empty
// expression holds for every row.
struct SqlCondition {
    QString sql;
    std::vector<db::Value> values;
    bool holdsAlways() const { return sql.isEmpty(); }
};

// The condition that a row lies in the span. Throws db::DbError for a span
// by period on a kind without one.
SqlCondition spanCondition(const MovementSpan& span, const SpanColumns& columns);

// Appends the span's condition, if any, to a statement's conditions.
void addSpanCondition(const MovementSpan& span, const SpanColumns& columns, QStringList& where,
                      std::vector<db::Value>& values);

}  // namespace vurn::prints
