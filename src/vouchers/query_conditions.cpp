/*
 * Turns the dialog's texts and dates into a condition with placeholders and a list of bound
 * values. The two lists grow in step, because each value must stand at the position of its
 * placeholder.
 */
#include "vouchers/query_conditions.h"

#include "common/text.h"
#include "db/dialect.h"

namespace vurn::vouchers {

common::HeadSelection querySelection(db::Engine engine, common::VoucherKind kind,
                                     const std::vector<QueryCondition>& conditions, const QueryInput& input) {
    common::HeadSelection sel;
    sel.currentPeriod = false;
    QStringList where;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // A condition without a matching text counts as blank and is skipped.
        const QString text = i < std::size_t(input.texts.size()) ? input.texts.at(qsizetype(i)) : QString();
        if (common::trimBlanks(text).isEmpty()) continue;
        const QueryCondition& c = conditions[i];
        if (c.match == QueryMatch::Contains) {
            where << db::dialect::likeClause(engine, c.column);
            // Blanks are trimmed for the emptiness test alone; the text is bound as typed.
            sel.values.emplace_back(db::dialect::containsPattern(text));
        } else {
            where << c.column + QStringLiteral(" = ?");
            sel.values.emplace_back(text);
        }
    }
    const QString date = common::headTable(kind) + QStringLiteral(".RQ");
    where << date + QStringLiteral(" >= ?") << date + QStringLiteral(" <= ?");
    // One filled box gives three values: its text, the first day, the last day.
    sel.values.emplace_back(input.from);
    sel.values.emplace_back(input.to);
    sel.condition = where.join(QStringLiteral(" AND "));
    return sel;
}

}  // namespace vurn::vouchers
