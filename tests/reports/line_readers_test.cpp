// The line reader and the plan reader read straight, on both engines, over a
// generated account set: for a table of kinds, spans and filters the
// movement lines add up to the movement totals, and the plan totals to the
// plan tables read plainly.

#include "reports/movement_lines.h"
#include "reports/movement_totals.h"
#include "reports/plan_lines.h"

#include "db/document_kinds.h"
#include "db/schema.h"
#include "report_generator.h"
#include "support/movement_reads.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace line_readers {
namespace {

using namespace vurn;
using reports::CodeMatch;
using reports::MovementKind;
using prints::MovementSpan;
using reports::QuantityAmount;

using Sums = std::map<std::pair<QString, int>, QuantityAmount>;  // by material and month (0: none)

// Writes one line per group, as material/month: quantity amount, in the key order of the map.
// Equal sums thus give equal strings, and a failed comparison prints both sides. A group that sums
// to zero still gets its line.
std::string text(const Sums& sums) {
    QStringList out;
    for (const auto& [key, v] : sums)
        out << QStringLiteral("%1/%2: %3 %4").arg(key.first).arg(key.second).arg(v.quantity.toPlainString(), v.amount.toPlainString());
    return out.join(u'\n').toStdString();
}

// Both tests compute the same sums in two ways over one generated account set and compare them as
// text. The first sets the line reader against the movement totals, the second the plan reader
// against plainPlans, which sums the tables itself. No expected figures are written down, so a
// counter at the end of each test makes sure that enough data was compared.
class LineReadersTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = db_->connect();
        // The generator fills the tables, so the schema has to exist first.
        db::createAccountSetSchema(c_);
        set_ = bench::generateReportSet(c_, bench::ReportSetSize::small(false));
    }

    // Declared before the connection so that it outlives it: members are destroyed in reverse
    // order.
    std::unique_ptr<test::ScratchDatabase> db_;
    db::Connection c_;
    bench::ReportSet set_;
};

TEST_P(LineReadersTest, MovementLinesAddUpToTheMovementTotals) {
    const int y = set_.currentYear, m = set_.currentMonth;
    // Both ends lie inside a month, so the date span cuts its first and last month instead of
    // taking them whole.
    const QDate from(set_.startYear, set_.startMonth, 10), to(y, m, 20);
    const std::vector<MovementSpan> spans{MovementSpan::any(), MovementSpan::period(y, m), MovementSpan::dates(from, to),
                                          MovementSpan::yearToDate(y, m), MovementSpan::beforePeriod(y, m)};
    // The first filter stays as constructed; each of the others sets one field only.
    std::vector<reports::MovementFilter> filters(4);
    filters[1].warehouse = set_.catalogue.warehouses.front();
    filters[2].material = CodeMatch::prefix(set_.catalogue.materials.front().left(2));
    filters[3].postedOnly = true;
    int lines = 0;
    for (int k = 0; k < reports::kMovementKindCount; ++k)
        for (std::size_t s = 0; s < spans.size(); ++s)
            for (std::size_t f = 0; f < filters.size(); ++f) {
                SCOPED_TRACE(QStringLiteral("kind %1 span %2 filter %3").arg(k).arg(s).arg(f).toStdString());
                reports::MovementRequest totalsRequest;
                totalsRequest.span = spans[s];
                totalsRequest.filter = filters[f];
                totalsRequest.kinds = {MovementKind(k)};
                totalsRequest.grouping = reports::MovementGrouping::Material;
                Sums totals;
                for (const reports::MovementTotal& t : test::movementTotals(c_, totalsRequest))
                    totals[{t.material, 0}] += {t.quantity, t.amount};

                reports::LineRequest r;
                r.sources = {reports::MovementSource::of(MovementKind(k))};
                r.span = spans[s];
                r.filter = filters[f];
                r.fields = {reports::LineField::Material, reports::LineField::Quantity, reports::LineField::Amount};
                Sums summed;
                // A material gets its entry with its first line. One whose lines cancel out to
                // zero therefore stays in summed, and the totals must list it too.
                reports::streamMovementLines(c_, r, [&](const reports::MovementLine& l) {
                    summed[{l.text(reports::LineField::Material), 0}] +=
                        {l.money(reports::LineField::Quantity), l.money(reports::LineField::Amount)};
                    ++lines;
                });
                EXPECT_EQ(text(summed), text(totals));
            }
    // Counted over all kinds, spans and filters, so one movement counts again for each combination
    // that lets it through. Without this bound, readers that return nothing would pass, as two
    // empty texts are equal.
    EXPECT_GT(lines, 1000);
}

// The plan tables read plainly, a line with its head, summed in the test.
Sums plainPlans(const db::Connection& c, const reports::PlanRequest& r) {
    const db::DocumentKindDef& d = db::documentKind(r.source == reports::PlanSource::MonthPlan
                                                        ? db::DocumentKind::MonthPlan
                                                        : db::DocumentKind::Arrival);
    // A kind without period columns selects a constant 0 instead, and the warehouse below falls
    // back to a literal in the same way, so the column positions read in the loop hold for both
    // kinds.
    const QString year = d.hasPeriod() ? QStringLiteral("H.") + d.yearColumn : QStringLiteral("0");
    const QString month = d.hasPeriod() ? QStringLiteral("H.") + d.monthColumn : QStringLiteral("0");
    const QString warehouse = d.warehouseColumns.isEmpty() ? QStringLiteral("''") : QStringLiteral("H.") + d.warehouseColumns.first();
    // All lines are fetched and the request is applied in the loop, so the SQL carries none of the
    // filtering that is under test.
    db::Statement s(c, QStringLiteral("SELECT L.%1, %2, %3, H.%4, %5, L.SL, L.JE FROM %6 H JOIN %7 L ON L.%8 = H.%8")
                           .arg(d.lineCodeColumn, year, month, d.dateColumn, warehouse, d.headTable, d.lineTable, d.numberColumn));
    s.exec();
    Sums out;
    while (s.next()) {
        const QString material = s.text(0);
        const int y = int(s.integer(1)), m = int(s.integer(2));
        const QDate date = s.date(3);
        // Only these two span types narrow the rows; every other type lets them all through, so a
        // new case with, say, yearToDate needs its own branch here first. Each continue goes on
        // with the next row of the while loop.
        switch (r.span.type) {
        case MovementSpan::Type::Period:
            if (y != r.span.year || m != r.span.month) continue;
            break;
        case MovementSpan::Type::Dates:
            // Both ends are included, and a head without a valid date never falls into a date
            // span.
            if (!date.isValid() || date < r.span.from || date > r.span.to) continue;
            break;
        default: break;
        }
        if (!r.warehouse.isEmpty() && s.text(4) != r.warehouse) continue;
        if (r.material.type == CodeMatch::Type::Exact && material != r.material.code) continue;
        if (r.material.type == CodeMatch::Type::Prefix && !material.startsWith(r.material.code)) continue;
        // With byMonth a material planned in months 2 and 3 gives two groups, otherwise one under
        // month 0.
        out[{material, r.byMonth && d.hasPeriod() ? m : 0}] += {s.money(5), s.money(6)};
    }
    // By month only the months of the year come, and a month of nothing not.
    if (r.byMonth && d.hasPeriod())
        std::erase_if(out, [](const auto& e) {
            // Tested after the summing, as lines of 5 and -5 cancel only then. A group with
            // quantity 0 but some amount stays.
            return e.first.second < 1 || e.first.second > 12 || (e.second.quantity.isZero() && e.second.amount.isZero());
        });
    return out;
}

TEST_P(LineReadersTest, PlanTotalsAreThePlanTablesSummed) {
    using reports::PlanSource;
    const int y = set_.currentYear, m = set_.currentMonth;
    const QDate from(set_.startYear, set_.startMonth, 10), to(y, m, 20);
    struct Case {
        PlanSource source;
        MovementSpan span;
        CodeMatch material;
        bool warehouse;
        bool byMonth;
    };
    const QString prefix = set_.catalogue.materials.front().left(2);
    const std::vector<Case> cases{
        {PlanSource::MonthPlan, MovementSpan::any(), CodeMatch::any(), false, false},
        {PlanSource::MonthPlan, MovementSpan::any(), CodeMatch::any(), false, true},
        {PlanSource::MonthPlan, MovementSpan::period(y, m), CodeMatch::any(), false, false},
        {PlanSource::MonthPlan, MovementSpan::period(y, m), CodeMatch::prefix(prefix), false, true},
        {PlanSource::MonthPlan, MovementSpan::any(), CodeMatch::exact(set_.catalogue.materials.front()), false, true},
        {PlanSource::Arrival, MovementSpan::any(), CodeMatch::any(), false, false},
        {PlanSource::Arrival, MovementSpan::dates(from, to), CodeMatch::any(), false, false},
        {PlanSource::Arrival, MovementSpan::dates(from, to), CodeMatch::prefix(prefix), true, false},
        {PlanSource::Arrival, MovementSpan::any(), CodeMatch::any(), true, false},
    };
    int groups = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        reports::PlanRequest r;
        r.source = cases[i].source;
        r.span = cases[i].span;
        r.material = cases[i].material;
        if (cases[i].warehouse) r.warehouse = set_.catalogue.warehouses.front();
        r.byMonth = cases[i].byMonth;
        Sums read;
        reports::streamPlanTotals(c_, r, [&](const reports::PlanTotal& t) {
            // Checked before the assignment, which would silently replace the earlier group and
            // hide the duplicate.
            EXPECT_EQ(read.count({t.material, t.month}), 0u) << "a group came twice";
            read[{t.material, t.month}] = {t.quantity, t.amount};
        });
        EXPECT_EQ(text(read), text(plainPlans(c_, r)));
        groups += int(read.size());
    }
    // Guards against empty results on both sides, which would compare as equal.
    EXPECT_GT(groups, 50);
}

INSTANTIATE_TEST_SUITE_P(Engines, LineReadersTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace line_readers
