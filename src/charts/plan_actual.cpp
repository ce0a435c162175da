/*
 * Sets planned stock-in against actual for a category and year, as table rows and as two curves.
 * Both paths stream grouped totals into maps keyed by material code, planned and actual apart, so
 * a material may stand in only one of them. The table path then adds these materials up under each
 * catalogue code and applies the factors; the curve path adds all of them up by month and applies
 * none. The cells and columns of the table form a pair that must keep the same order.
 */
#include "charts/plan_actual.h"

#include "reports/movement_totals.h"
#include "reports/plan_lines.h"
#include "reports/report_catalogue.h"

namespace vurn::charts {

namespace {

using Months = std::map<QString, std::array<MonthFigures, 12>>;

// The figures of a month of the year: index 0 is 1月; none for another month.
MonthFigures* monthOf(Months& out, const QString& material, int month) {
    // The check comes before out[material], so a rejected month leaves no empty entry behind. A
    // first valid month creates all twelve at zero: month 3 of a new code fills index 2 and the
    // rest stay 0.
    if (month < 1 || month > 12) return nullptr;
    return &out[material][size_t(month - 1)];
}

// The lines of a code prefix (a blank code: every line).
reports::CodeMatch linesOf(const QString& code) {
    return code.trimmed().isEmpty() ? reports::CodeMatch::any() : reports::CodeMatch::prefix(code);
}

// The year's figures of each material: plans and actual (stock-in less
// purchase returns) of the months 1 to 12, one group per material.
struct YearFigures {
    std::map<QString, MonthFigures> planned;
    std::map<QString, MonthFigures> actual;
};

YearFigures readYear(const db::Connection& c, const QString& code, int year) {
    // The months 1 to 12 of the year, as the months of the curves.
    const prints::MovementSpan span = prints::MovementSpan::yearToDate(year, 12);
    YearFigures y;
    reports::PlanRequest plans;
    plans.span = span;
    plans.material = linesOf(code);
    reports::streamPlanTotals(c, plans, [&](const reports::PlanTotal& t) {
        MonthFigures& f = y.planned[t.material];
        f.quantity += t.quantity;
        f.amount += t.amount;
    });
    reports::MovementRequest actual;
    actual.span = span;
    actual.filter.material = linesOf(code);
    actual.kinds = {reports::MovementKind::StockIn, reports::MovementKind::PurchaseReturn};
    actual.grouping = reports::MovementGrouping::Material;
    reports::streamMovementTotals(c, actual, [&](const reports::MovementTotal& t) {
        // Each row carries one kind, so a material's stock-in and returns meet in this entry in
        // whichever order they come. Stock-in of 10 and a return of 3 leave 7; a return of 3 alone
        // leaves -3.
        MonthFigures& f = y.actual[t.material];
        if (t.kind == reports::MovementKind::PurchaseReturn) {
            f.quantity -= t.quantity;
            f.amount -= t.amount;
        } else {
            f.quantity += t.quantity;
            f.amount += t.amount;
        }
    });
    return y;
}

// The year's figures of each code of the roll-up: every material code in the
// map that begins with it.
std::vector<MonthFigures> yearsUnder(const std::map<QString, MonthFigures>& m, reports::PrefixRollUp& codes) {
    // Slots follow the roll-up's index, not the map's order; a code with no figures keeps zeros.
    std::vector<MonthFigures> out(size_t(codes.count()));
    for (const auto& [material, year] : m) {
        // One material counts under every code that begins its own: with 01 and 0102 in the
        // roll-up, 010203 adds to both. Table rows therefore overlap, and adding them together
        // would count a material more than once.
        for (int i : codes.under(material)) {
            out[size_t(i)].quantity += year.quantity;
            out[size_t(i)].amount += year.amount;
        }
    }
    return out;
}

std::array<Money, 12> monthlyAmounts(const Months& m) {
    std::array<Money, 12> out{};
    for (const auto& [code, months] : m)
        for (int i = 0; i < 12; ++i) out[size_t(i)] += months[size_t(i)].amount;
    return out;
}

}  // namespace

PlanActualMonths ReadPlanActualMonths(const db::Connection& c, const QString& code, int year) {
    PlanActualMonths m;
    reports::PlanRequest plans;
    plans.span = prints::MovementSpan::wholeYear(year);
    plans.material = linesOf(code);
    // Without the split by month t.month could not choose a slot; readYear() leaves it off and
    // sums the year per material.
    plans.byMonth = true;
    reports::streamPlanTotals(c, plans, [&](const reports::PlanTotal& t) {
        if (MonthFigures* f = monthOf(m.planned, t.material, t.month)) {
            f->quantity += t.quantity;
            f->amount += t.amount;
        }
    });
    // Actual: stock-in less purchase returns, by material and month.
    reports::MovementRequest actual;
    actual.span = prints::MovementSpan::wholeYear(year);
    actual.filter.material = linesOf(code);
    actual.kinds = {reports::MovementKind::StockIn, reports::MovementKind::PurchaseReturn};
    actual.grouping = reports::MovementGrouping::MaterialMonth;
    reports::streamMovementTotals(c, actual, [&](const reports::MovementTotal& t) {
        MonthFigures* f = monthOf(m.actual, t.material, t.month);
        if (!f) return;
        if (t.kind == reports::MovementKind::PurchaseReturn) {
            f->quantity -= t.quantity;
            f->amount -= t.amount;
        } else {
            f->quantity += t.quantity;
            f->amount += t.amount;
        }
    });
    return m;
}

std::vector<PlanActualRow> PlanActualTable(const db::Connection& c, const QString& code, int year,
                                           Money exchangeFactor) {
    const YearFigures figures = readYear(c, code, year);
    reports::CatalogueFilter filter;
    // The same blank rule as linesOf(), so the rows and the figures cover the same codes.
    if (!code.trimmed().isEmpty()) filter.codePrefix = code;
    const std::vector<reports::CatalogueRow> catalogue = reports::readCatalogue(c, filter);
    // Every row sums the codes that begin with its own, a material's too.
    QStringList codes;
    for (const reports::CatalogueRow& r : catalogue) codes << r.code;
    // One roll-up serves both calls below, so a single index finds a code's planned and actual
    // sums.
    reports::PrefixRollUp rollUp(codes);
    const std::vector<MonthFigures> planned = yearsUnder(figures.planned, rollUp);
    const std::vector<MonthFigures> actual = yearsUnder(figures.actual, rollUp);
    std::vector<PlanActualRow> rows;
    rows.reserve(catalogue.size());
    // Inside the loop c is the catalogue row and hides the connection, which is no longer needed.
    for (const reports::CatalogueRow& c : catalogue) {
        PlanActualRow r;
        r.code = c.code;
        r.name = c.name;
        r.spec = c.spec;
        r.unit = c.commonUnit;
        r.brand = c.brand;
        r.origin = c.origin;
        r.material = c.material;
        const size_t i = size_t(rollUp.indexOf(c.code));
        // The factor is the row's own, applied to the finished sum: 12 at a factor of 0.5 gives 6.
        // On a category row the sum can mix materials of different units, and planActualCells()
        // leaves such quantities blank.
        r.plannedQuantity = planned[i].quantity.times(c.factor);
        r.plannedAmount = planned[i].amount.times(exchangeFactor);
        r.actualQuantity = actual[i].quantity.times(c.factor);
        r.actualAmount = actual[i].amount.times(exchangeFactor);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The position is the contract: twelve cells in the order of planActualColumns(), the first two
// blank under columns of width 0. Amounts are filled on all rows, quantities on material rows
// alone.
std::vector<QString> planActualCells(const PlanActualRow& r) {
    return {QString(),
            QString(),
            r.code,
            r.name,
            r.spec,
            r.unit,
            r.brand,
            r.origin,
            r.material ? formatQuantity(r.plannedQuantity) : QString(),
            formatAmount(r.plannedAmount),
            r.material ? formatQuantity(r.actualQuantity) : QString(),
            formatAmount(r.actualAmount)};
}

std::vector<platform::ResultColumn> planActualColumns() {
    using platform::CellFormat;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QString(), 0, Qt::AlignLeft, CellFormat::Text},
        {QString(), 0, Qt::AlignLeft, CellFormat::Text},
        {QStringLiteral("   物资编码"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资名称"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资规格"), 1300, left, CellFormat::Text},
        {QStringLiteral("单位"), 800, Qt::AlignCenter, CellFormat::Text},
        {QStringLiteral("   物资品牌"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资产地"), 1300, left, CellFormat::Text},
        {QStringLiteral("计划数量   "), 1300, right, CellFormat::Text},
        {QStringLiteral("计划金额   "), 1300, right, CellFormat::Text},
        {QStringLiteral("实际数量   "), 1300, right, CellFormat::Text},
        {QStringLiteral("实际金额   "), 1300, right, CellFormat::Text},
    };
}

platform::ChartData PlanActualCurves(const db::Connection& c, const QString& code, int year,
                                     const std::function<void()>& monthWritten) {
    const PlanActualMonths months = ReadPlanActualMonths(c, code, year);
    platform::ChartData d;
    d.setColumnCount(2);
    d.setRowCount(12);
    d.setColumnLabel(0, QStringLiteral("计划金额"));
    d.setColumnLabel(1, QStringLiteral("实际金额"));
    const std::array<Money, 12> planned = monthlyAmounts(months.planned);
    const std::array<Money, 12> actual = monthlyAmounts(months.actual);
    // All twelve rows are written, a month without lines as 0, so monthWritten is called twelve
    // times whatever the data. Everything has been read by then; a read error comes before the
    // first call.
    for (int m = 0; m < 12; ++m) {
        d.setRowLabel(m, QString::number(m + 1) + QStringLiteral("月"));
        d.setValue(m, 0, planned[size_t(m)]);
        d.setValue(m, 1, actual[size_t(m)]);
        if (monthWritten) monthWritten();
    }
    return d;
}

// Joined with + and not arg(), so a name containing %1 stays as it is.
QString planActualTableCaption(const QString& name, const QString& year) {
    return QStringLiteral("表格汇总分析   物资类别为 [") + name + QStringLiteral("] 于 [") + year + QStringLiteral("] 年");
}

QString planActualCurveCaption(const QString& name, const QString& year) {
    return QStringLiteral("曲线分析   物资类别为 [") + name + QStringLiteral("] 于 [") + year + QStringLiteral("] 年");
}

}  // namespace vurn::charts
