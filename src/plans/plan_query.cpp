#include "plans/plan_query.h"

#include "common/text.h"
#include "db/dialect.h"

#include <QStringList>

namespace vurn::plans {

common::BoundQuery planQuery(db::Engine engine, PlanKind kind, const PlanQueryInput& input) {
    const PlanKindDescription& k = planKind(kind);
    common::BoundQuery q;
    QStringList where;
    const auto add = [&](const char* column, const QString& text, bool fromStart) {
        if (common::trimBlanks(text).isEmpty()) return;
        where << db::dialect::likeClause(engine, QString::fromLatin1(column));
        q.values.emplace_back(fromStart ? db::dialect::startsWithPattern(text) : db::dialect::containsPattern(text));
    };
    add("BH", input.number, false);
    add("MC", input.projectName, false);
    add("ZDR", input.maker, true);
    add("SHR", input.auditor, false);
    q.sql = QStringLiteral("SELECT * FROM %1").arg(k.headTable);
    if (!where.isEmpty()) q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    q.sql += QStringLiteral(" ORDER BY RQ DESC, ID DESC");
    return q;
}

common::BoundQuery allPlansQuery(PlanKind kind) { return common::planListQuery(planKind(kind).monthly); }

}  // namespace vurn::plans
