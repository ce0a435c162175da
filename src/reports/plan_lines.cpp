#include "reports/plan_lines.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"

#include <QStringList>

namespace vurn::reports {

void streamPlanTotals(const db::Connection& c, const PlanRequest& r, const std::function<void(const PlanTotal&)>& sink) {
    const db::DocumentKindDef& d =
        db::documentKind(r.source == PlanSource::MonthPlan ? db::DocumentKind::MonthPlan : db::DocumentKind::Arrival);
    const QString material = QStringLiteral("L.") + d.lineCodeColumn;
    auto head = [](const QString& column) { return QStringLiteral("H.") + column; };

    QStringList where;
    std::vector<db::Value> values;
    prints::addSpanCondition(r.span, {head(d.dateColumn), d.hasPeriod() ? head(d.yearColumn) : QString(),
                              d.hasPeriod() ? head(d.monthColumn) : QString()},
                     where, values);
    // Texts compared whole drop what the store never keeps, as the patterns do.
    if (const QString warehouse = db::withoutUnstoredCharacters(r.warehouse);
        !common::isBlank(warehouse) && !d.warehouseColumns.isEmpty()) {
        where << head(d.warehouseColumns.first()) + QStringLiteral(" = ?");
        values.emplace_back(warehouse);
    }
    if (r.material.type == CodeMatch::Type::Exact) {
        where << material + QStringLiteral(" = ?");
        values.emplace_back(r.material.code);
    } else if (r.material.type == CodeMatch::Type::Prefix && !r.material.code.isEmpty()) {
        where << db::dialect::likeClause(c.engine(), material);
        values.emplace_back(db::dialect::startsWithPattern(r.material.code));
    }
    const bool byMonth = r.byMonth && d.hasPeriod();
    // Not grouped in the order of the line table's code index.
    const QString grouped = db::dialect::withoutIndexOrder(c.engine(), material);
    // By month a group per material and month: plans are few lines, so
    // most groups hold one or two of them, and two sums a line cost less
    // than a sum per month and figure.
    const QString groups = byMonth ? grouped + QStringLiteral(", ") + head(d.monthColumn) : grouped;
    QString sql = QStringLiteral("SELECT %1, SUM(L.SL), SUM(L.JE) FROM %2 H INNER JOIN %3 L ON L.%4 = H.%4")
                      .arg(groups, d.headTable, d.lineTable, d.numberColumn);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += byMonth ? QStringLiteral(" GROUP BY 1, 2") : QStringLiteral(" GROUP BY 1");
    // Groups are bounded by the master data: read whole, on the server's
    // own plan as every wide read (db::Rows).
    db::RowReader s(c, sql);
    s.exec(values);
    const int first = byMonth ? 2 : 1;
    PlanTotal t;
    while (s.next()) {
        t.material = s.text(0);
        t.month = byMonth ? int(s.integer(1)) : 0;
        t.quantity = s.money(first);
        t.amount = s.money(first + 1);
        if (byMonth && (t.month < 1 || t.month > 12 || (t.quantity.isZero() && t.amount.isZero()))) continue;
        sink(t);
    }
}

}  // namespace vurn::reports
