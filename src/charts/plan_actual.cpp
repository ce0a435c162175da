#include "charts/plan_actual.h"

#include "db/dialect.h"
#include "db/document_kinds.h"

namespace vurn::charts {

namespace {

using Months = std::map<QString, std::array<MonthFigures, 12>>;

// Adds (or with subtract, takes away) the sums of one kind's lines by
// material and month of the year.
void readMonths(const db::Connection& c, const db::DocumentKindDef& k, const QString& code, int year, Months& out,
                bool subtract) {
    QString sql = QStringLiteral("SELECT L.WZBM, H.ZY, SUM(L.SL), SUM(L.JE) FROM %1 H INNER JOIN %2 L ON L.BH = H.BH "
                                 "WHERE H.ZN = ?")
                      .arg(k.headTable, k.lineTable);
    std::vector<db::Value> v{year};
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + db::dialect::likeClause(c.engine(), QStringLiteral("L.WZBM"));
        v.emplace_back(db::dialect::startsWithPattern(code));
    }
    sql += QStringLiteral(" GROUP BY L.WZBM, H.ZY");
    db::Statement s(c, sql, db::Statement::Mode::Streaming);
    s.exec(v);
    while (s.next()) {
        const qint64 month = s.integer(1);
        if (month < 1 || month > 12) continue;
        MonthFigures& f = out[s.text(0)][size_t(month - 1)];
        if (subtract) {
            f.quantity -= s.money(2);
            f.amount -= s.money(3);
        } else {
            f.quantity += s.money(2);
            f.amount += s.money(3);
        }
    }
}

// The year's figures of every code in the map that begins with the prefix.
MonthFigures yearUnder(const Months& m, const QString& prefix) {
    MonthFigures total;
    for (auto it = m.lower_bound(prefix); it != m.end() && it->first.startsWith(prefix); ++it)
        for (const MonthFigures& f : it->second) {
            total.quantity += f.quantity;
            total.amount += f.amount;
        }
    return total;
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
    readMonths(c, db::documentKind(db::DocumentKind::MonthPlan), code, year, m.planned, false);
    readMonths(c, db::documentKind(db::DocumentKind::StockIn), code, year, m.actual, false);
    readMonths(c, db::documentKind(db::DocumentKind::PurchaseReturn), code, year, m.actual, true);
    return m;
}

std::vector<PlanActualRow> PlanActualTable(const db::Connection& c, const QString& code, int year,
                                           Money exchangeFactor) {
    const PlanActualMonths months = ReadPlanActualMonths(c, code, year);
    std::vector<PlanActualRow> rows;
    QString sql = QStringLiteral("SELECT WZBM, WZMC, WZGG, DW, PP, CD, XS, MJ FROM WZLB");
    std::vector<db::Value> v;
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), QStringLiteral("WZBM"));
        v.emplace_back(db::dialect::startsWithPattern(code));
    }
    sql += QStringLiteral(" ORDER BY WZBM, ID");
    db::Statement s(c, sql, db::Statement::Mode::Streaming);
    s.exec(v);
    while (s.next()) {
        PlanActualRow r;
        r.code = s.text(0);
        r.name = s.text(1);
        r.spec = s.text(2);
        r.unit = s.text(3);
        r.brand = s.text(4);
        r.origin = s.text(5);
        const Money factor = s.money(6);
        r.material = s.flag(7);
        const MonthFigures plan = yearUnder(months.planned, r.code);
        const MonthFigures actual = yearUnder(months.actual, r.code);
        r.plannedQuantity = plan.quantity.times(factor);
        r.plannedAmount = plan.amount.times(exchangeFactor);
        r.actualQuantity = actual.quantity.times(factor);
        r.actualAmount = actual.amount.times(exchangeFactor);
        rows.push_back(std::move(r));
    }
    return rows;
}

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

platform::ChartData PlanActualCurves(const db::Connection& c, const QString& code, int year) {
    const PlanActualMonths months = ReadPlanActualMonths(c, code, year);
    platform::ChartData d;
    d.setColumnCount(2);
    d.setRowCount(12);
    d.setColumnLabel(0, QStringLiteral("计划金额"));
    d.setColumnLabel(1, QStringLiteral("实际金额"));
    const std::array<Money, 12> planned = monthlyAmounts(months.planned);
    const std::array<Money, 12> actual = monthlyAmounts(months.actual);
    for (int m = 0; m < 12; ++m) {
        d.setRowLabel(m, QString::number(m + 1) + QStringLiteral("月"));
        d.setValue(m, 0, planned[size_t(m)]);
        d.setValue(m, 1, actual[size_t(m)]);
    }
    return d;
}

QString planActualTableCaption(const QString& name, const QString& year) {
    return QStringLiteral("表格汇总分析   物资类别为 [") + name + QStringLiteral("] 于 [") + year + QStringLiteral("] 年");
}

QString planActualCurveCaption(const QString& name, const QString& year) {
    return QStringLiteral("曲线分析   物资类别为 [") + name + QStringLiteral("] 于 [") + year + QStringLiteral("] 年");
}

}  // namespace vurn::charts
