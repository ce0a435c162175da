#include "reports/plan_reports.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"
#include "reports/movement_totals.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace vurn::reports {

namespace plan_reports_parts {

struct CatalogueRow {
    QString code, name, spec, unit;
    Money factor;
    bool material = false;
    int level = 0;
};

// The chosen catalogue rows in code order; `material` restricts the lines
// read to the chosen code prefix when there is one.
std::vector<CatalogueRow> catalogueRows(const db::Connection& c, const CatalogueChoice& choice) {
    QString sql = QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, MJ, JB FROM WZLB");
    std::vector<db::Value> binds;
    if (!common::trimBlanks(choice.codePrefix).isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), QStringLiteral("WZBM"));
        binds.emplace_back(db::dialect::startsWithPattern(choice.codePrefix));
    } else if (!common::trimBlanks(choice.namePart).isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), QStringLiteral("WZMC"));
        binds.emplace_back(db::dialect::containsPattern(choice.namePart));
    }
    sql += QStringLiteral(" ORDER BY WZBM");
    db::RowReader s(c, sql);
    s.exec(binds);
    std::vector<CatalogueRow> rows;
    rows.reserve(size_t(s.rows()));
    while (s.next())
        rows.push_back({s.text(0), s.text(1), s.text(2), s.text(3), s.money(4), s.flag(5), int(s.integer(6))});
    return rows;
}

// The lines of a code prefix (a blank prefix: every line).
CodeMatch linesOf(const CatalogueChoice& choice) {
    return common::trimBlanks(choice.codePrefix).isEmpty() ? CodeMatch::any() : CodeMatch::prefix(choice.codePrefix);
}

// Adds the line condition of a code match to a statement's conditions.
void addMatch(db::Engine e, const QString& column, const CodeMatch& m, QStringList& where, std::vector<db::Value>& binds) {
    if (m.type != CodeMatch::Type::Prefix) return;
    where << db::dialect::likeClause(e, column);
    binds.emplace_back(db::dialect::startsWithPattern(m.code));
}

// Stored quantity and amount per material.
using ByMaterial = std::map<QString, QuantityAmount>;

// The materials' sums whose codes begin with the category's code.
template <class F>
void eachUnder(const ByMaterial& sums, const QString& prefix, F f) {
    for (auto it = sums.lower_bound(prefix); it != sums.end() && it->first.startsWith(prefix); ++it) f(it->first, it->second);
}

// A category's amount: each material's exact sum converted once, added up.
Money categoryAmount(const ByMaterial& sums, const QString& prefix, Money exchange) {
    Money total;
    eachUnder(sums, prefix, [&](const QString&, const QuantityAmount& v) { total += v.amount.times(exchange); });
    return total;
}

QuantityAmount find(const ByMaterial& sums, const QString& material) {
    const auto it = sums.find(material);
    return it == sums.end() ? QuantityAmount{} : it->second;
}

ByMaterial movementsByMaterial(const db::Connection& c, MovementKind kind, const MovementSpan& span,
                               const MovementFilter& filter) {
    MovementRequest r;
    r.span = span;
    r.filter = filter;
    r.kinds = {kind};
    r.grouping = MovementGrouping::Material;
    ByMaterial out;
    streamMovementTotals(c, r, [&](const MovementTotal& t) { out[t.material] += {t.quantity, t.amount}; });
    return out;
}

}  // namespace plan_reports_parts

namespace ppr = plan_reports_parts;

QString indentedName(const QString& name, int level) {
    switch (level) {
    case 1: return name;
    case 2: return QStringLiteral(" ") + name;
    case 3: return QStringLiteral("  ") + name;
    default: return QStringLiteral("   ") + name;
    }
}

ReportTable arrivalVsStockInTable() {
    return {QStringLiteral("BB_DHRK"),
            {"LB", "BH", "MC", "GG", "JZDW", "DSL", "DDJ", "DJE", "RSL", "RDJ", "RJE", "JSL", "JJE"},
            {"DSL", "DDJ", "DJE", "RSL", "RDJ", "RJE", "JSL", "JJE"}};
}

void FillArrivalVsStockIn(const db::Connection& accountSet, const ArrivalConditions& c, ReportRows& rows) {
    const std::vector<ppr::CatalogueRow> catalogue = ppr::catalogueRows(accountSet, c.catalogue);
    if (catalogue.empty()) return;
    const CodeMatch lines = ppr::linesOf(c.catalogue);

    // Arrivals: no stock movement, so read here from the kind catalogue's tables.
    ppr::ByMaterial arrivals;
    {
        const db::DocumentKindDef& d = db::documentKind(db::DocumentKind::Arrival);
        const QString line = d.lineTable + u'.';
        QStringList where{d.head(d.dateColumn) + QStringLiteral(" >= ?"), d.head(d.dateColumn) + QStringLiteral(" <= ?")};
        std::vector<db::Value> binds{c.from, c.to};
        if (!common::trimBlanks(c.warehouse).isEmpty()) {
            where << d.head(d.warehouseColumns.value(0)) + QStringLiteral(" = ?");
            binds.emplace_back(c.warehouse);
        }
        ppr::addMatch(accountSet.engine(), line + d.lineCodeColumn, lines, where, binds);
        db::Statement s(accountSet, QStringLiteral("SELECT %1%2, SUM(%1SL), SUM(%1JE) FROM %3 INNER JOIN %4 ON %5 = %1%6 "
                                                   "WHERE %7 GROUP BY %1%2")
                                        .arg(line, d.lineCodeColumn, d.headTable, d.lineTable, d.head(d.numberColumn),
                                             d.numberColumn, where.join(QStringLiteral(" AND "))));
        s.exec(binds);
        while (s.next()) arrivals[s.text(0)] = {s.money(1), s.money(2)};
    }
    MovementFilter filter;
    filter.warehouse = c.warehouse;
    filter.material = lines;
    const ppr::ByMaterial stockIn =
        ppr::movementsByMaterial(accountSet, MovementKind::StockIn, MovementSpan::dates(c.from, c.to), filter);

    const Money f = c.exchangeFactor;
    for (const ppr::CatalogueRow& r : catalogue) {
        const QString name = indentedName(r.name, r.level);
        if (!r.material) {
            const Money arrived = ppr::categoryAmount(arrivals, r.code, f);
            const Money taken = ppr::categoryAmount(stockIn, r.code, f);
            rows.add({QString(), r.code, name, r.spec, r.unit, Money(), Money(), arrived, Money(), Money(), taken, Money(),
                      taken - arrived});
            continue;
        }
        const QuantityAmount a = ppr::find(arrivals, r.code), s = ppr::find(stockIn, r.code);
        const QuantityAmount ac = converted(a, r.factor, f), sc = converted(s, r.factor, f);
        rows.add({QString(), r.code, name, r.spec, r.unit, ac.quantity, convertedPrice(a, r.factor, f), ac.amount,
                  sc.quantity, convertedPrice(s, r.factor, f), sc.amount, sc.quantity - ac.quantity, sc.amount - ac.amount});
    }
}

ReportTable planVsActualTable() {
    return {QStringLiteral("BB_JHSJ"),
            {"BH", "MC", "GG", "DW", "JSL", "JDJ", "JJE", "SSL", "SDJ", "SJE", "CSL", "CJE"},
            {"JSL", "JDJ", "JJE", "SSL", "SDJ", "SJE", "CSL", "CJE"}};
}

void FillPlanVsActual(const db::Connection& accountSet, const PlanActualConditions& c, ReportRows& rows) {
    const std::vector<ppr::CatalogueRow> catalogue = ppr::catalogueRows(accountSet, c.catalogue);
    if (catalogue.empty()) return;
    const CodeMatch lines = ppr::linesOf(c.catalogue);

    ppr::ByMaterial plans;
    {
        const db::DocumentKindDef& d = db::documentKind(db::DocumentKind::MonthPlan);
        const QString line = d.lineTable + u'.';
        QStringList where{d.head(d.yearColumn) + QStringLiteral(" = ?")};
        std::vector<db::Value> binds{c.year};
        if (c.byMonth) {
            where << d.head(d.monthColumn) + QStringLiteral(" = ?");
            binds.emplace_back(c.month);
        }
        ppr::addMatch(accountSet.engine(), line + d.lineCodeColumn, lines, where, binds);
        db::Statement s(accountSet, QStringLiteral("SELECT %1%2, SUM(%1SL), SUM(%1JE) FROM %3 INNER JOIN %4 ON %5 = %1%6 "
                                                   "WHERE %7 GROUP BY %1%2")
                                        .arg(line, d.lineCodeColumn, d.headTable, d.lineTable, d.head(d.numberColumn),
                                             d.numberColumn, where.join(QStringLiteral(" AND "))));
        s.exec(binds);
        while (s.next()) plans[s.text(0)] = {s.money(1), s.money(2)};
    }
    const MovementSpan span = c.byMonth ? MovementSpan::period(c.year, c.month) : MovementSpan::yearToDate(c.year, 12);
    MovementFilter filter;
    filter.material = lines;
    // Actual: stock-in less purchase returns, each material's net sum converted once.
    ppr::ByMaterial actual = ppr::movementsByMaterial(accountSet, MovementKind::StockIn, span, filter);
    for (const auto& [material, v] : ppr::movementsByMaterial(accountSet, MovementKind::PurchaseReturn, span, filter)) {
        QuantityAmount& net = actual[material];
        net.quantity -= v.quantity;
        net.amount -= v.amount;
    }

    const Money f = c.exchangeFactor;
    for (const ppr::CatalogueRow& r : catalogue) {
        const QString name = indentedName(r.name, r.level);
        if (!r.material) {
            const Money planned = ppr::categoryAmount(plans, r.code, f);
            const Money received = ppr::categoryAmount(actual, r.code, f);
            rows.add({r.code, name, r.spec, r.unit, Money(), Money(), planned, Money(), Money(), received, Money(),
                      received - planned});
            continue;
        }
        const QuantityAmount p = ppr::find(plans, r.code), a = ppr::find(actual, r.code);
        const QuantityAmount pc = converted(p, r.factor, f), ac = converted(a, r.factor, f);
        rows.add({r.code, name, r.spec, r.unit, pc.quantity, convertedPrice(p, r.factor, f), pc.amount, ac.quantity,
                  convertedPrice(a, r.factor, f), ac.amount, ac.quantity - pc.quantity, ac.amount - pc.amount});
    }
}

ReportTable planSummaryTable() {
    ReportTable t{QStringLiteral("BB_JHHZ"), {"BH", "MC", "GG", "DW"}, {}};
    for (int m = 0; m <= 12; ++m) {
        t.columns << QStringLiteral("SL%1").arg(m);
        t.zeroColumns << QStringLiteral("SL%1").arg(m);
    }
    return t;
}

void FillPlanSummary(const db::Connection& accountSet, const CatalogueChoice& choice, int year, ReportRows& rows) {
    const std::vector<ppr::CatalogueRow> catalogue = ppr::catalogueRows(accountSet, choice);
    if (catalogue.empty()) return;

    // The stored quantity of each material in each month of the year, in
    // code order, so a category's materials are one run of it.
    using Months = std::array<Money, 13>;
    std::vector<std::pair<QString, Months>> months;
    {
        const db::DocumentKindDef& d = db::documentKind(db::DocumentKind::MonthPlan);
        const QString line = d.lineTable + u'.';
        QStringList where{d.head(d.yearColumn) + QStringLiteral(" = ?")};
        std::vector<db::Value> binds{year};
        ppr::addMatch(accountSet.engine(), line + d.lineCodeColumn, ppr::linesOf(choice), where, binds);
        db::RowReader s(accountSet, QStringLiteral("SELECT %1%2, %3, SUM(%1SL) FROM %4 INNER JOIN %5 ON %6 = %1%7 "
                                                   "WHERE %8 GROUP BY %1%2, %3")
                                        .arg(line, d.lineCodeColumn, d.head(d.monthColumn), d.headTable, d.lineTable,
                                             d.head(d.numberColumn), d.numberColumn, where.join(QStringLiteral(" AND "))));
        s.exec(binds);
        std::map<QString, Months> byCode;
        while (s.next()) {
            const qint64 m = s.integer(1);
            if (m >= 1 && m <= 12) byCode[s.text(0)][size_t(m)] += s.money(2);
        }
        months.assign(byCode.begin(), byCode.end());
    }
    QHash<QString, int> material;
    material.reserve(int(months.size()));
    for (int i = 0; i < int(months.size()); ++i) material.insert(months[size_t(i)].first, i);

    std::vector<ReportValue> values(17);
    for (const ppr::CatalogueRow& r : catalogue) {
        // A material its own lines; a category the lines under its code,
        // by its own factor.
        Months stored{};
        if (r.material) {
            if (const auto it = material.constFind(r.code); it != material.cend()) stored = months[size_t(*it)].second;
        } else {
            auto it = std::lower_bound(months.begin(), months.end(), r.code,
                                       [](const auto& e, const QString& code) { return e.first < code; });
            for (; it != months.end() && it->first.startsWith(r.code); ++it)
                for (int m = 1; m <= 12; ++m) stored[size_t(m)] += it->second[size_t(m)];
        }
        values[0] = r.code;
        values[1] = indentedName(r.name, r.level);
        values[2] = r.spec;
        values[3] = r.unit;
        Money total;
        for (int m = 1; m <= 12; ++m) {
            const Money q = stored[size_t(m)].times(r.factor);
            total += q;
            values[size_t(4 + m)] = q;
        }
        values[4] = total;
        rows.add(values);
    }
}

}  // namespace vurn::reports
