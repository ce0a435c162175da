#include "reports/plan_reports.h"

#include "common/text.h"
#include "db/utf8_text.h"
#include "reports/movement_totals.h"
#include "reports/plan_lines.h"
#include "reports/report_catalogue.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace vurn::reports {

namespace plan_reports_parts {

// The catalogue rows a choice names, without the texts no plan report lists.
CatalogueFilter catalogueFilter(const CatalogueChoice& choice) {
    CatalogueFilter f;
    f.codePrefix = choice.codePrefix;
    f.nameContains = choice.namePart;
    f.allTexts = false;
    return f;
}

// The chosen catalogue rows in code order.
std::vector<CatalogueRow> catalogueRows(const db::Connection& c, const CatalogueChoice& choice) {
    return readCatalogue(c, catalogueFilter(choice));
}

// The lines of a code prefix (a blank prefix: every line).
CodeMatch linesOf(const CatalogueChoice& choice) {
    return common::trimBlanks(choice.codePrefix).isEmpty() ? CodeMatch::any() : CodeMatch::prefix(choice.codePrefix);
}

// Stored quantity and amount per material.
using ByMaterial = std::map<QString, QuantityAmount>;

// Each category's amount: each material's exact sum converted once, added up
// over the materials whose codes begin with the category's code.
std::vector<Money> categoryAmounts(const ByMaterial& sums, PrefixRollUp& categories, Money exchange) {
    std::vector<Money> out(size_t(categories.count()));
    for (const auto& [material, v] : sums) {
        const std::vector<int>& under = categories.under(material);
        if (under.empty()) continue;
        const Money amount = v.amount.times(exchange);
        for (int i : under) out[size_t(i)] += amount;
    }
    return out;
}

QuantityAmount find(const ByMaterial& sums, const QString& material) {
    const auto it = sums.find(material);
    return it == sums.end() ? QuantityAmount{} : it->second;
}

ByMaterial movementsByMaterial(const db::Connection& c, MovementKind kind, const prints::MovementSpan& span,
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

ByMaterial plansByMaterial(const db::Connection& c, const PlanRequest& r) {
    ByMaterial out;
    streamPlanTotals(c, r, [&](const PlanTotal& t) { out[t.material] += {t.quantity, t.amount}; });
    return out;
}

}  // namespace plan_reports_parts

namespace ppr = plan_reports_parts;

prints::ReportTable arrivalVsStockInTable() {
    return {QStringLiteral("BB_DHRK"),
            {"LB", "BH", "MC", "GG", "JZDW", "DSL", "DDJ", "DJE", "RSL", "RDJ", "RJE", "JSL", "JJE"},
            {"DSL", "DDJ", "DJE", "RSL", "RDJ", "RJE", "JSL", "JJE"}};
}

void FillArrivalVsStockIn(const db::Connection& accountSet, const ArrivalConditions& c, prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    const std::vector<CatalogueRow> catalogue = ppr::catalogueRows(accountSet, c.catalogue);
    if (catalogue.empty()) return;
    const CodeMatch lines = ppr::linesOf(c.catalogue);

    PlanRequest arrived;
    arrived.source = PlanSource::Arrival;
    arrived.span = prints::MovementSpan::dates(c.from, c.to);
    arrived.material = lines;
    arrived.warehouse = c.warehouse;
    const ppr::ByMaterial arrivals = ppr::plansByMaterial(accountSet, arrived);
    MovementFilter filter;
    filter.warehouse = c.warehouse;
    filter.material = lines;
    const ppr::ByMaterial stockIn =
        ppr::movementsByMaterial(accountSet, MovementKind::StockIn, prints::MovementSpan::dates(c.from, c.to), filter);

    const Money f = c.exchangeFactor;
    PrefixRollUp categories = PrefixRollUp::categoriesOf(catalogue);
    const std::vector<Money> arrivedAmounts = ppr::categoryAmounts(arrivals, categories, f);
    const std::vector<Money> takenAmounts = ppr::categoryAmounts(stockIn, categories, f);
    for (const CatalogueRow& r : catalogue) {
        const QString name = indentedName(r.name, r.level, 4);
        if (!r.material) {
            const Money arrived = arrivedAmounts[size_t(categories.indexOf(r.code))];
            const Money taken = takenAmounts[size_t(categories.indexOf(r.code))];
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

prints::ReportTable planVsActualTable() {
    return {QStringLiteral("BB_JHSJ"),
            {"BH", "MC", "GG", "DW", "JSL", "JDJ", "JJE", "SSL", "SDJ", "SJE", "CSL", "CJE"},
            {"JSL", "JDJ", "JJE", "SSL", "SDJ", "SJE", "CSL", "CJE"}};
}

void FillPlanVsActual(const db::Connection& accountSet, const PlanActualConditions& c, prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    const std::vector<CatalogueRow> catalogue = ppr::catalogueRows(accountSet, c.catalogue);
    if (catalogue.empty()) return;
    const CodeMatch lines = ppr::linesOf(c.catalogue);

    PlanRequest planned;
    planned.span = c.byMonth ? prints::MovementSpan::period(c.year, c.month) : prints::MovementSpan::wholeYear(c.year);
    planned.material = lines;
    const ppr::ByMaterial plans = ppr::plansByMaterial(accountSet, planned);
    const prints::MovementSpan span = c.byMonth ? prints::MovementSpan::period(c.year, c.month) : prints::MovementSpan::yearToDate(c.year, 12);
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
    PrefixRollUp categories = PrefixRollUp::categoriesOf(catalogue);
    const std::vector<Money> plannedAmounts = ppr::categoryAmounts(plans, categories, f);
    const std::vector<Money> receivedAmounts = ppr::categoryAmounts(actual, categories, f);
    for (const CatalogueRow& r : catalogue) {
        const QString name = indentedName(r.name, r.level, 4);
        if (!r.material) {
            const Money planned = plannedAmounts[size_t(categories.indexOf(r.code))];
            const Money received = receivedAmounts[size_t(categories.indexOf(r.code))];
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

prints::ReportTable planSummaryTable() {
    prints::ReportTable t{QStringLiteral("BB_JHHZ"), {"BH", "MC", "GG", "DW"}, {}};
    for (int m = 0; m <= 12; ++m) {
        t.columns << QStringLiteral("SL%1").arg(m);
        t.zeroColumns << QStringLiteral("SL%1").arg(m);
    }
    return t;
}

void FillPlanSummary(const db::Connection& accountSet, const CatalogueChoice& choice, int year, prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    // The texts go on into the rows as they came, with no QString made of each.
    const CatalogueRead catalogue(accountSet, ppr::catalogueFilter(choice));
    if (catalogue.rows().empty()) return;

    // The stored quantity of each material in each month of the year, and
    // of each category (the materials under its code) by the roll-up.
    using Months = std::array<Money, 13>;
    using Row = CatalogueRead::Row;
    std::vector<int> categoryOf(catalogue.rows().size(), -1);  // by row
    QStringList categoryCodes;
    for (size_t i = 0; i < catalogue.rows().size(); ++i) {
        if (catalogue.rows()[i].material) continue;
        categoryCodes << CatalogueRead::text(catalogue.rows()[i].code);
    }
    PrefixRollUp categories(categoryCodes);
    for (size_t i = 0, c = 0; i < catalogue.rows().size(); ++i)
        if (!catalogue.rows()[i].material) categoryOf[i] = categories.indexOf(categoryCodes[int(c++)]);
    QHash<QByteArray, Months> material;  // by the code's UTF-8 bytes
    std::vector<Months> category(size_t(categories.count()));
    {
        PlanRequest r;
        r.span = prints::MovementSpan::wholeYear(year);
        r.material = ppr::linesOf(choice);
        r.byMonth = true;
        streamPlanTotals(accountSet, r, [&](const PlanTotal& t) {
            if (t.month < 1 || t.month > 12) return;
            material[t.material.toUtf8()][size_t(t.month)] += t.quantity;
            for (int i : categories.under(t.material)) category[size_t(i)][size_t(t.month)] += t.quantity;
        });
    }

    std::vector<prints::ReportValue> values(17);
    QByteArray indented;  // the name behind its blanks, while its row is added
    for (size_t i = 0; i < catalogue.rows().size(); ++i) {
        const Row& r = catalogue.rows()[i];
        // A material its own lines; a category the lines under its code,
        // by its own factor.
        Months stored{};
        if (r.material) {
            const auto it = material.constFind(CatalogueRead::key(r.code));
            if (it != material.cend()) stored = *it;
        } else {
            stored = category[size_t(categoryOf[i])];
        }
        values[0] = r.code;
        // As indentedName: a missing name is an empty one.
        if (const int blanks = indentOf(r.level, 4); blanks == 0) {
            values[1] = r.name.isNull() ? db::Utf8Text{"", 0} : r.name;
        } else {
            indented.fill(' ', blanks);
            indented.append(r.name.data, r.name.size);
            values[1] = db::Utf8Text{indented.constData(), indented.size()};
        }
        values[2] = r.spec;
        values[3] = r.unit;
        Money total;
        for (int m = 1; m <= 12; ++m) {
            // Most months plan nothing.
            const Money q = stored[size_t(m)].isZero() ? Money() : stored[size_t(m)].times(r.factor);
            total += q;
            values[size_t(4 + m)] = q;
        }
        values[4] = total;
        rows.add(values);
    }
}

}  // namespace vurn::reports
