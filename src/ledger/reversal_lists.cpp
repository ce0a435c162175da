/*
 * Builds one SELECT for a kind's reversal list by collecting head conditions and their bound
 * values side by side, then handing both to the shared voucher list query. Placeholders are
 * positional, so each condition with a question mark needs its value appended in the same order.
 */
#include "ledger/reversal_lists.h"

#include "common/list_queries.h"
#include "common/posted_flag.h"
#include "common/text.h"
#include "db/dialect.h"

namespace vurn::ledger {

common::BoundQuery reversalListQuery(const ReversalKind& k, const Session& s, db::Engine engine,
                                     const std::optional<ReversalNarrowing>& narrowing, const common::HeadPage& page) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    common::HeadSelection sel;
    // The shared current-period filter stays off, as the conditions below want the same year but
    // other months: in period 2024/5, months 1 to 4 and 6 to 12 of 2024 pass.
    sel.currentPeriod = false;
    sel.posted = true;
    QStringList where;
    where << d.head(d.yearColumn) + QStringLiteral(" = ?") << d.head(d.monthColumn) + QStringLiteral(" <> ?")
          << common::unpostedCondition(d.head(d.reversedColumn));
    sel.values.emplace_back(s.CurYear.toLongLong());
    sel.values.emplace_back(s.CurMonth.toLongLong());
    // A NULL kind text is neither equal nor unequal: in neither list.
    if (k.listed != ListedSubKinds::All) {
        where << d.head(d.kindColumn) + (k.listed == ListedSubKinds::Only ? QStringLiteral(" = ?") : QStringLiteral(" <> ?"));
        sel.values.emplace_back(k.subKindText);
    }
    if (narrowing) {
        const std::pair<QString, QString> parts[] = {{d.head(d.numberColumn), narrowing->number},
                                                     {d.head(QStringLiteral("SBH")), narrowing->manualNumber}};
        for (const auto& [column, text] : parts) {
            // Trimming only decides whether the box counts as blank; the pattern takes the text as
            // typed.
            if (common::trimBlanks(text).isEmpty()) continue;
            where << db::dialect::likeClause(engine, column);
            sel.values.emplace_back(db::dialect::containsPattern(text));
        }
        where << d.head(d.dateColumn) + QStringLiteral(" >= ?") << d.head(d.dateColumn) + QStringLiteral(" <= ?");
        sel.values.emplace_back(narrowing->from);
        sel.values.emplace_back(narrowing->to);
    }
    sel.condition = where.join(QStringLiteral(" AND "));
    // Holds because every condition above is built on a head column; one on a joined name would
    // break it.
    sel.conditionOnHeadOnly = true;
    sel.page = page;
    return common::voucherListQuery(k.kind, s, sel);
}

}  // namespace vurn::ledger
