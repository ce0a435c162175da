#pragma once
// The movement totals of a request gathered into a list, for tests that
// look at all of them at once (the program hands them to a sink as read).

#include "reports/movement_totals.h"

#include <vector>

namespace vurn::test {

inline std::vector<reports::MovementTotal> movementTotals(const db::Connection& c,
                                                          const reports::MovementRequest& request) {
    std::vector<reports::MovementTotal> out;
    reports::streamMovementTotals(c, request, [&](const reports::MovementTotal& t) { out.push_back(t); });
    return out;
}

}  // namespace vurn::test
