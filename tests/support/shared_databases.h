#pragma once
// Scratch databases made once per engine and kept for the whole suite
// (making server databases is slow): a common database and an account set
// with their tables, the tables a test writes emptied before it runs.

#include "db/connection.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vurn::test {

class SharedDatabasesTest : public ::testing::TestWithParam<db::Engine> {
protected:
    static void TearDownTestSuite();

    // The suite's common database or account set on this test's engine,
    // made with its tables on first use.
    const ScratchDatabase& sharedCommon();
    const ScratchDatabase& sharedAccountSet();

    // Empties the tables in one transaction.
    static void emptyTables(db::Connection& c, std::initializer_list<const char*> tables);
};

}  // namespace vurn::test
