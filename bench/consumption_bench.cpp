// The consumption summary on both engines over the report data generator's
// voucher lines (VURN_BENCH_LINES, default 1,000,000), each run written into its private report table in
// one transaction, next to a hand-written grouped SQL over the same rows
// read bare (the units, and the stock-out and return amounts by unit and
// material), as ratios:
//   - every voucher, every unit, fourteen columns;
//   - one account month, every unit;
//   - a year of business dates, one unit's subtree in one warehouse.
// `rows` says how many rows the report wrote.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_set.h"
#include "bench_timing.h"
#include "reports/consumption.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vurn;
using namespace vurn::reports;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using bench::timeMs;

using Set = bench::BenchSet;

// The generator's set: two account years, the second being kYear.
std::unique_ptr<Set> newSet(db::Engine e) { return bench::generatedSet(e); }

struct Floor {
    QString sql;
    std::vector<db::Value> values;
};

// The floor of a span: the units, then each voucher table's amounts grouped
// by unit and material under the same conditions.
std::vector<Floor> floorsOf(const QString& condition, const std::vector<db::Value>& values) {
    std::vector<Floor> floors{{QStringLiteral("SELECT BH, MC, JB FROM LLDW ORDER BY BH"), {}}};
    for (const char* tables : {"LLDT H JOIN LLDM L", "TKDT H JOIN TKDM L"})
        floors.push_back({QStringLiteral("SELECT H.LBH, L.WZBM, SUM(L.JE) FROM %1 ON H.BH = L.BH%2 GROUP BY H.LBH, L.WZBM")
                              .arg(QLatin1String(tables), condition),
                          values});
    return floors;
}

// Runs the report into its table in one transaction, then the floor; records both.
void measure(benchmark::State& state, Set* set, const ConsumptionConditions& conditions, const std::vector<Floor>& floors) {
    db::Connection& c = set->c;
    const ReportTable table = consumptionTable();
    bench::FloorRatio ratio;
    int rows = 0;
    for (auto _ : state) {
        const double ours = timeMs([&] {
            db::Transaction tx(c);
            c.exec(QStringLiteral("DELETE FROM ") + table.name);
            ReportRows out(c, table.name, table.columns, {});
            FillConsumptionByUnit(c, conditions, out);
            out.flush();
            rows = out.count();
            tx.commit();
        });
        const double floor = timeMs([&] {
            for (const Floor& f : floors) bench::readBare(c, f.sql, f.values, 1);
        });
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["rows"] = rows;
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
    measure(state, set, c, floorsOf(QString(), {}));
}

void BM_AccountMonth(benchmark::State& state, Set* set) {
    ConsumptionConditions c = fourteenColumns();
    c.period = {DateMode::AccountPeriod, QString::number(kYear), QStringLiteral("6"), {}, {}};
    measure(state, set, c, floorsOf(QStringLiteral(" WHERE H.ZN = ? AND H.ZY = ?"), {kYear, 6}));
}

void BM_UnitYearOneWarehouse(benchmark::State& state, Set* set) {
    ConsumptionConditions c = fourteenColumns();
    const QDate from(kYear, 1, 1), to(kYear, 12, 31);
    c.period = {DateMode::BusinessDates, {}, {}, from, to};
    c.unitCode = QStringLiteral("01");
    c.warehouse = QStringLiteral("01");
    measure(state, set, c,
            floorsOf(QStringLiteral(" WHERE H.RQ >= ? AND H.RQ <= ? AND H.CBH = ? AND H.LBH LIKE ?"),
                     {from, to, QStringLiteral("01"), QStringLiteral("01%")}));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(argc, argv, newSet, "Consumption/",
                                       {{"EveryVoucher", BM_EveryVoucher},
                                        {"AccountMonth", BM_AccountMonth},
                                        {"UnitYearOneWarehouse", BM_UnitYearOneWarehouse}});
}
