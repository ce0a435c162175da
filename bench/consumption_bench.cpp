// The consumption summary on both engines over the report data generator's
// voucher lines (VURN_BENCH_LINES, default 1,000,000), each run written into
// its private report table on the common connection in one transaction, next
// to a hand-written floor that writes the same rows into the same table in
// one transaction, as ratios:
//   - every voucher, every unit, fourteen columns;
//   - one account month, every unit;
//   - a year of business dates, one unit's subtree in one warehouse.
// The floor is one statement: the stock-out lines and the returns (negated)
// in one UNION ALL, grouped by unit and by the code's prefix as long as the
// longest column's code, the groups summed into the fourteen columns by the
// code's prefix (CASE), and every chosen unit written, its name indented by
// its level, with the sums of its own and the units below it. After each run
// the two tables must hold the same rows in every column.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/consumption.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using namespace vurn::prints;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using Set = bench::BenchSet;

// The generator's set: two account years, the second being kYear.
std::unique_ptr<Set> newSet(db::Engine e) { return bench::generatedSet(e); }

// The floor of the conditions: `lineCondition` on each voucher's head H
// with its values, `unitPrefix` the chosen units' code (blank: every unit).
bench::FloorStatement floorOf(const ConsumptionConditions& c, const QString& lineCondition,
                              const std::vector<db::Value>& lineValues, const QString& unitPrefix) {
    // The lines grouped by unit and by the code's prefix as long as the
    // longest column's code, so the columns' tests run once a group.
    int longest = 0;
    for (const QString& code : c.categoryCodes) longest = std::max(longest, int(code.size()));
    QString text = QStringLiteral("WITH g AS (SELECT U, SUBSTR(M, 1, CAST(? AS INTEGER)) AS M, SUM(A) AS A FROM (");
    std::vector<db::Value> values{longest};
    QStringList parts;
    for (const auto& [tables, sign] : {std::pair{"LLDT H JOIN LLDM L", ""}, std::pair{"TKDT H JOIN TKDM L", "-"}}) {
        parts << QStringLiteral("SELECT H.LBH AS U, L.WZBM AS M, %1L.JE AS A FROM %2 ON H.BH = L.BH%3")
                     .arg(QLatin1String(sign), QLatin1String(tables), lineCondition);
        values.insert(values.end(), lineValues.begin(), lineValues.end());
    }
    text += parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") x GROUP BY 1, 2), p AS (SELECT U");
    QStringList columns, sums, total;
    for (int i = 0; i < kConsumptionColumns; ++i) {
        const QString code = c.categoryCodes[size_t(i)];
        text += QStringLiteral(", SUM(CASE WHEN SUBSTR(M, 1, CAST(? AS INTEGER)) = ? THEN A ELSE 0 END) AS J%1").arg(i + 1);
        values.insert(values.end(), {int(code.size()), code});
        columns << QStringLiteral("J%1").arg(i + 1);
        sums << QStringLiteral("COALESCE(SUM(p.J%1), 0)").arg(i + 1);
        total << QStringLiteral("p.J%1").arg(i + 1);
    }
    text += QStringLiteral(" FROM g GROUP BY U) INSERT INTO BB_CLHY(BH, MC, %1, J0) SELECT D.BH, %4, %2, "
                           "COALESCE(SUM(%3), 0) FROM LLDW D LEFT JOIN p ON SUBSTR(p.U, 1, LENGTH(D.BH)) = D.BH")
                .arg(columns.join(u','), sums.join(u','), total.join(u'+'),
                     bench::indentedNameSql(QStringLiteral("D.MC"), QStringLiteral("D.JB")));
    if (!unitPrefix.isEmpty()) {
        text += QStringLiteral(" WHERE SUBSTR(D.BH, 1, CAST(? AS INTEGER)) = ?");
        values.insert(values.end(), {int(unitPrefix.size()), unitPrefix});
    }
    text += QStringLiteral(" GROUP BY D.BH, D.MC, D.JB");
    return {text, values};
}

// Runs the report into its table, then the floor; records both.
void measure(benchmark::State& state, Set* set, const ConsumptionConditions& conditions,
             const bench::FloorStatement& floor) {
    const ReportTable table = consumptionTable();
    bench::measureReport(state, set->c, set->common, table,
                         [&](ReportRows& out) { FillConsumptionByUnit(set->c, conditions, out); }, {floor},
                         {{}, {}, table.columns});
}

// Eight sub-categories of the first top category, two of the second and of
// the third, the fourth and fifth top categories whole.
ConsumptionConditions fourteenColumns() {
    ConsumptionConditions c;
    const char* codes[kConsumptionColumns] = {"0101", "0102", "0103", "0104", "0105", "0106", "0107",
                                              "0108", "0201", "0202", "0301", "0302", "04",   "05"};
    for (int i = 0; i < kConsumptionColumns; ++i) c.categoryCodes[size_t(i)] = QString::fromLatin1(codes[i]);
    return c;
}

void BM_EveryVoucher(benchmark::State& state, Set* set) {
    ConsumptionConditions c = fourteenColumns();
    c.period.mode = DateMode::All;
    measure(state, set, c, floorOf(c, QString(), {}, QString()));
}

void BM_AccountMonth(benchmark::State& state, Set* set) {
    ConsumptionConditions c = fourteenColumns();
    c.period = {DateMode::AccountPeriod, QString::number(kYear), QStringLiteral("6"), {}, {}};
    measure(state, set, c, floorOf(c, QStringLiteral(" WHERE H.ZN = ? AND H.ZY = ?"), {kYear, 6}, QString()));
}

void BM_UnitYearOneWarehouse(benchmark::State& state, Set* set) {
    ConsumptionConditions c = fourteenColumns();
    const QDate from(kYear, 1, 1), to(kYear, 12, 31);
    c.period = {DateMode::BusinessDates, {}, {}, from, to};
    c.unitCode = QStringLiteral("01");
    c.warehouse = QStringLiteral("01");
    measure(state, set, c,
            floorOf(c, QStringLiteral(" WHERE H.RQ >= ? AND H.RQ <= ? AND H.CBH = ? AND SUBSTR(H.LBH, 1, 2) = ?"),
                    {from, to, QStringLiteral("01"), QStringLiteral("01")}, QStringLiteral("01")));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(argc, argv, newSet, "Consumption/",
                                       {{"EveryVoucher", BM_EveryVoucher},
                                        {"AccountMonth", BM_AccountMonth},
                                        {"UnitYearOneWarehouse", BM_UnitYearOneWarehouse}});
}
