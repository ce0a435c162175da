#include "reports/consumption.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "reports/report_catalogue.h"
#include "reports/movement_totals.h"

#include <algorithm>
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
    // their own, whose start and end would cost two more exchanges.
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
        // units' vouchers can count: few of them when a code is typed.
        filter.partner = c.unitCode;
        filter.fewPartnerHeads = true;
        // No material condition: the columns' prefixes are matched here, as
        // a pattern match over every line would cost more than it saves. A
        // code's first characters, as many as the longest column's code has,
        // decide every column, so the database groups by those alone. Only
        // amounts are read: the summary prints no quantity.
        int longest = 0;
        for (int i : filled) longest = std::max(longest, int(c.categoryCodes[size_t(i)].size()));
        const std::vector<SignedKind> consumed{{MovementKind::StockOut}, {MovementKind::ReturnToStock, true}};
        streamPartnerNetFigures(
            accountSet, prints::spanOf(c.period), filter, consumed, longest,
            [&](const StockFigure& f) {
                Columns* columns = nullptr;
                for (int i : filled) {
                    if (!beginsWith(f.material, c.categoryCodes[size_t(i)])) continue;
                    if (!columns) columns = &byPartner[f.partner];
                    (*columns)[size_t(i)] += f.amount;
                }
            },
            NetValues::AmountOnly);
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
