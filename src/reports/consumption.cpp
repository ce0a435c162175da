#include "reports/consumption.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "db/rows.h"
#include "reports/report_catalogue.h"
#include "reports/movement_totals.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vurn::reports {

namespace {

struct ConsumingUnit {
    QString code;
    QString name;
    int level = 0;
};

// The chosen units in code order (a unit before the units below it).
std::vector<ConsumingUnit> readConsumingUnits(const db::Connection& c, const ConsumptionConditions& k) {
    QString sql = QStringLiteral("SELECT BH, MC, JB FROM LLDW");
    std::vector<db::Value> binds;
    if (!common::isBlank(k.unitCode)) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), QStringLiteral("BH"));
        binds.emplace_back(db::dialect::startsWithPattern(k.unitCode));
    } else if (!common::isBlank(k.unitName)) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), QStringLiteral("MC"));
        binds.emplace_back(db::dialect::containsPattern(k.unitName));
    }
    sql += QStringLiteral(" ORDER BY BH");
    // A few dozen rows: read whole in one round trip.
    db::RowReader s(c, sql);
    s.exec(binds);
    std::vector<ConsumingUnit> units;
    while (s.next()) units.push_back({s.text(0), s.text(1), s.isNull(2) ? 0 : int(s.integer(2))});
    return units;
}

// The codes match as the statements' LIKE does, whatever the letters' case.
bool beginsWith(const QString& code, const QString& prefix) { return code.startsWith(prefix, Qt::CaseInsensitive); }

using Columns = std::array<Money, kConsumptionColumns>;

// The value consumed by partner and by the material code's first
// `prefixLength` characters: the stock-out lines less the returns to stock,
// summed by the database in one statement. Only amounts are read: the
// summary prints no quantity, and summing one costs as much as the amount.
// The server groups the signed rows of both kinds once; SQLite sums each
// kind's rows first, a sort of each table's rows alone being cheaper.
// `unitPrefix` (blank: every unit) keeps the vouchers of the units whose
// codes begin with it, whatever the letters' case.
void streamConsumed(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                    const QString& unitPrefix, int prefixLength,
                    const std::function<void(const QString&, const QString&, Money)>& sink) {
    const bool preSummed = c.engine() == db::Engine::Sqlite;
    std::vector<db::Value> binds;
    QStringList parts;
    for (const auto& [kind, sign] : {std::pair{MovementKind::StockOut, ""}, std::pair{MovementKind::ReturnToStock, "-"}}) {
        const MovementSource& s = MovementSource::of(kind);
        binds.emplace_back(prefixLength);
        const QString material =
            QStringLiteral("SUBSTR(%1, 1, CAST(? AS INTEGER))").arg(movement_sql::field(s, LineField::Material));
        const QString field = movement_sql::field(s, LineField::Partner);
        const QString partner = field.isEmpty() ? QStringLiteral("''") : field;
        const QString amount = QLatin1String(sign) + movement_sql::field(s, LineField::Amount);
        QString part = preSummed ? QStringLiteral("SELECT %1 AS M, %2 AS P, SUM(%3) AS A").arg(material, partner, amount)
                                 : QStringLiteral("SELECT %1 AS M, %2 AS P, %3 AS A").arg(material, partner, amount);
        MovementFilter kindFilter = filter;
        // On the server the code's first characters are compared with the
        // typed code rather than matched to a pattern: the planner takes such
        // a test to keep few heads, as a unit's vouchers are, and fetches
        // their lines through the line table's number index instead of
        // reading every line of the table to join them.
        const bool unitByPrefix = !preSummed && !field.isEmpty() && !common::isBlank(unitPrefix);
        if (!unitByPrefix) kindFilter.partner = unitPrefix;
        const QString from = movement_sql::fromWhere(c.engine(), s, span, kindFilter, {}, binds);
        part += from;
        if (unitByPrefix) {
            part += from.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
            part += QStringLiteral("LOWER(SUBSTR(%1, 1, CHAR_LENGTH(CAST(? AS TEXT)))) = LOWER(CAST(? AS TEXT))").arg(field);
            binds.emplace_back(unitPrefix);
            binds.emplace_back(unitPrefix);
        }
        if (preSummed) part += QStringLiteral(" GROUP BY 1, 2");
        parts << part;
    }
    const QString sql = QStringLiteral("SELECT M, P, SUM(A) AS AMT FROM (%1) x GROUP BY M, P")
                            .arg(parts.join(QStringLiteral(" UNION ALL ")));
    // Grouped rows bounded by the units and the catalogue.
    db::Rows r(c, sql, db::Breadth::Many);
    r.exec(binds);
    while (r.next()) sink(r.text(0), r.text(1), r.money(2));
}

}  // namespace

prints::ReportTable consumptionTable() {
    QStringList figures;
    for (int i = 1; i <= kConsumptionColumns; ++i) figures << QStringLiteral("J%1").arg(i);
    figures << QStringLiteral("J0");
    return {QStringLiteral("BB_CLHY"), QStringList{QStringLiteral("BH"), QStringLiteral("MC")} + figures, figures};
}

void FillConsumptionByUnit(const db::Connection& accountSet, const ConsumptionConditions& c, prints::ReportRows& rows) {
    // Two reads, each whole in one round trip and on its own snapshot (as
    // every statement of a read-committed transaction is): no transaction of
    // their own, whose BEGIN and end would cost two more exchanges.
    const std::vector<ConsumingUnit> units = readConsumingUnits(accountSet, c);
    rows.setProgressMaximum(std::max<int>(1, int(units.size())));

    std::vector<int> filled;  // slot indexes with a category code
    for (int i = 0; i < kConsumptionColumns; ++i)
        if (!common::isBlank(c.categoryCodes[size_t(i)])) filled.push_back(i);

    // Each partner's stock-out less returns, by column, from one grouping
    // of both kinds' signed amounts by partner and code prefix; nothing is
    // read without a column or a unit.
    std::map<QString, Columns> byPartner;
    if (!filled.empty() && !units.empty()) {
        MovementFilter filter;
        filter.warehouse = c.warehouse;
        // One account month is a small part of the lines: on the server its
        // heads lead and its lines come through the line table's number
        // index, with no read of every line that a busy server would share
        // out to parallel workers.
        filter.fewHeads = c.period.mode == prints::DateMode::AccountPeriod;
        // Every chosen unit's code begins with the typed code, so only its
        // units' vouchers can count.
        const QString unitPrefix = db::withoutUnstoredCharacters(c.unitCode);
        // No material condition: the columns' prefixes are matched here, as
        // a pattern match over every line would cost more than it saves. A
        // code's first characters, as many as the longest column's code has,
        // decide every column, so the database groups by those alone.
        int longest = 0;
        for (int i : filled) longest = std::max(longest, int(c.categoryCodes[size_t(i)].size()));
        streamConsumed(accountSet, prints::spanOf(c.period), filter, unitPrefix, longest,
                       [&](const QString& material, const QString& partner, Money amount) {
                           Columns* columns = nullptr;
                           for (int i : filled) {
                               if (!beginsWith(material, c.categoryCodes[size_t(i)])) continue;
                               if (!columns) columns = &byPartner[partner];
                               (*columns)[size_t(i)] += amount;
                           }
                       });
    }

    for (const ConsumingUnit& unit : units) {
        // The unit's own vouchers and those of every unit below it.
        Columns net{};
        for (const auto& [partner, columns] : byPartner)
            if (beginsWith(partner, unit.code))
                for (int i : filled) net[size_t(i)] += columns[size_t(i)];
        std::vector<prints::ReportValue> v{unit.code, indentedName(unit.name, unit.level, 4)};
        Money total;
        for (const Money& raw : net) {
            const Money amount = converted({Money(), raw}, Money::fromInt(1), c.exchangeFactor).amount;
            v.emplace_back(amount);
            total += amount;
        }
        v.emplace_back(total);
        rows.add(v);
        rows.advance();
    }
}

}  // namespace vurn::reports
