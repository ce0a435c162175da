#include "reports/plan_lines.h"

#include "common/text.h"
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
    addSpanCondition(r.span, {head(d.dateColumn), d.hasPeriod() ? head(d.yearColumn) : QString(),
                              d.hasPeriod() ? head(d.monthColumn) : QString()},
                     where, values);
    if (!common::isBlank(r.warehouse) && !d.warehouseColumns.isEmpty()) {
        where << head(d.warehouseColumns.first()) + QStringLiteral(" = ?");
        values.emplace_back(r.warehouse);
    }
    if (r.material.type == CodeMatch::Type::Exact) {
        where << material + QStringLiteral(" = ?");
        values.emplace_back(r.material.code);
    } else if (r.material.type == CodeMatch::Type::Prefix && !r.material.code.isEmpty()) {
        where << db::dialect::likeClause(c.engine(), material);
        values.emplace_back(db::dialect::startsWithPattern(r.material.code));
    }
    const bool byMonth = r.byMonth && d.hasPeriod();
    // The unary plus keeps SQLite from ordering the grouping by the line
    // table's code index (a random head lookup per line over a wide span).
    const QString grouped = c.engine() == db::Engine::Sqlite ? QStringLiteral("+") + material : material;
    QString sums = QStringLiteral("SUM(L.SL), SUM(L.JE)");
    std::vector<db::Value> selectValues;
    if (byMonth) {
        // The months as columns of one row per material: twelve times fewer
        // groups to build and to read than a grouping by month.
        QStringList columns;
        for (const char* column : {"SL", "JE"})
            for (int m = 1; m <= 12; ++m) {
                columns << QStringLiteral("SUM(CASE WHEN %1 = ? THEN L.%2 ELSE 0 END)")
                               .arg(head(d.monthColumn), QLatin1String(column));
                selectValues.emplace_back(m);
            }
        sums = columns.join(QStringLiteral(", "));
        values.insert(values.begin(), selectValues.begin(), selectValues.end());
    }
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 H INNER JOIN %4 L ON L.%5 = H.%5")
                      .arg(grouped, sums, d.headTable, d.lineTable, d.numberColumn);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" GROUP BY 1");
    // Groups are bounded by the master data: read whole.
    db::RowReader s(c, sql);
    s.exec(values);
    PlanTotal t;
    while (s.next()) {
        t.material = s.text(0);
        if (!byMonth) {
            t.quantity = s.money(1);
            t.amount = s.money(2);
            sink(t);
            continue;
        }
        for (int m = 1; m <= 12; ++m) {
            t.month = m;
            t.quantity = s.money(m);
            t.amount = s.money(12 + m);
            if (!t.quantity.isZero() || !t.amount.isZero()) sink(t);
        }
    }
}

}  // namespace vurn::reports
