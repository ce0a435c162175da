#pragma once
// A scratch database of each engine holding the common database's tables.

#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace vurn::test {

class CommonSchemaTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        test::createCommonSchema(c_);
        db::createPerConnectionTables(c_);
    }

    std::unique_ptr<ScratchDatabase> scratch_;
    db::Connection c_;
};

}  // namespace vurn::test
