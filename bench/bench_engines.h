#pragma once
// The engines a benchmark measures: SQLite, and PostgreSQL when
// VURNMAT_TEST_PG is set.

#include "db/connection.h"
#include "support/test_support.h"

#include <cstdio>
#include <vector>

namespace vurn::bench {

inline std::vector<db::Engine> benchEngines() {
    std::vector<db::Engine> engines{db::Engine::Sqlite};
    if (test::havePostgres()) engines.push_back(db::Engine::Postgres);
    else std::printf("VURNMAT_TEST_PG is not set: PostgreSQL skipped\n");
    return engines;
}

}  // namespace vurn::bench
