#pragma once
// The plan reader: the lines of the documents that plan or announce stock
// without moving it (the monthly plans and the arrivals), summed by the
// database by material, and by account month where asked, in one grouped
// statement. The comparison reports and the plan chart set them against the
// movement core's stock-in.

#include "base/money.h"
#include "db/connection.h"
#include "reports/movement_source.h"
#include "prints/movement_span.h"

#include <QString>

#include <functional>

namespace vurn::reports {

enum class PlanSource {
    MonthPlan,  // 月度计划, audited or not, by its account period
    Arrival,    // 到货, audited or not, by its business date
};

struct PlanRequest {
    PlanSource source = PlanSource::MonthPlan;
    prints::MovementSpan span = prints::MovementSpan::any();
    CodeMatch material;  // on the line's material
    QString warehouse;   // exact head warehouse (arrivals); blank: every warehouse
    bool byMonth = false;  // by material and account month (monthly plans)
};

// One group: its material, its month when asked (else 0), the stored sums.
// By month only the months 1 to 12 come, and a month whose sums are both 0
// is left out.
struct PlanTotal {
    QString material;
    int month = 0;
    Money quantity;
    Money amount;
};

// Throws db::DbError.
void streamPlanTotals(const db::Connection& c, const PlanRequest& request,
                      const std::function<void(const PlanTotal&)>& sink);

}  // namespace vurn::reports
