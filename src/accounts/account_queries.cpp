#include "accounts/account_queries.h"

#include "common/text.h"
#include "db/dialect.h"
#include "prints/movement_span.h"

#include <QStringList>

namespace vurn::accounts {

namespace {

bool emptyBox(const QString& text) { return common::trimBlanks(text).isEmpty(); }

std::optional<int> wholeNumber(const QString& text) {
    const QString t = common::trimBlanks(text);
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return t.toInt();
}

QString where(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

}  // namespace

common::BoundQuery openingQuery(PartnerSide side, db::Engine e, const OpeningConditions& c) {
    const AccountSide& as = accountSide(side);
    const QString pc = as.partnerColumn();
    common::BoundQuery q;
    QStringList cond;
    if (!emptyBox(c.code)) {
        cond << db::dialect::likeClause(e, QStringLiteral("O.") + pc);
        q.values.emplace_back(db::dialect::containsPattern(c.code));
    }
    if (!emptyBox(c.name)) {
        cond << db::dialect::likeClause(e, QStringLiteral("P.MC"));
        q.values.emplace_back(db::dialect::containsPattern(c.name));
    }
    if (c.audited) cond << (*c.audited ? QStringLiteral("O.SH <> 0") : QStringLiteral("O.SH = 0"));
    reports::addSpanCondition(reports::MovementSpan::dates(c.from, c.to), {QStringLiteral("O.RQ"), {}, {}}, cond,
                              q.values);
    q.sql = QStringLiteral("SELECT O.%1 AS BH, P.MC, O.ID, O.RQ, O.JE, O.ZD, O.SH FROM %2 O LEFT JOIN %3 P ON P.BH = O.%1")
                .arg(pc, as.openingTable(), db::partnerTable(db::documentKind(as.openingKind).partner)) +
            where(cond) + QStringLiteral(" ORDER BY O.RQ ASC, O.ID ASC");
    return q;
}

common::BoundQuery instalmentQuery(PartnerSide side, db::Engine e, const InstalmentConditions& c) {
    const AccountSide& as = accountSide(side);
    common::BoundQuery q;
    QStringList cond;
    reports::addSpanCondition(reports::spanOf(c.rule, c.year, c.month, c.from, c.to),
                              {QStringLiteral("RQ"), QStringLiteral("ZN"), QStringLiteral("ZY")}, cond,
                              q.values);
    if (!emptyBox(c.number)) {
        cond << db::dialect::likeClause(e, QStringLiteral("RBH"));
        q.values.emplace_back(db::dialect::containsPattern(c.number));
    }
    if (!emptyBox(c.partnerCode)) {
        cond << as.partnerColumn() + QStringLiteral(" = ?");
        q.values.emplace_back(c.partnerCode);
    }
    if (!emptyBox(c.kindCode)) {
        cond << QStringLiteral("FKBH = ?");
        q.values.emplace_back(c.kindCode);
    }
    q.sql = QStringLiteral("SELECT * FROM %1").arg(as.instalmentTable()) + where(cond) +
            QStringLiteral(" ORDER BY RBH ASC, ID ASC");
    return q;
}

std::optional<int> wholeYear(const QString& text) { return wholeNumber(text); }

std::optional<int> wholeMonth(const QString& text) {
    const std::optional<int> m = wholeNumber(text);
    if (!m || *m < 1 || *m > 12) return std::nullopt;
    return m;
}

}  // namespace vurn::accounts
