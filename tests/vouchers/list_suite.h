#pragma once
// Suites run once over a table of voucher kinds: each row names the list it
// opens, and the suite is instantiated once per row (over both engines), so
// a test finds its row by the instantiation's name.

#include "base/session.h"
#include "db/databases.h"
#include "vouchers/management_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace vurn::test {

using ListOpener = std::function<std::unique_ptr<vouchers::VoucherManagementList>(Session&, db::Databases&)>;

template <class W>
ListOpener opener() {
    return [](Session& s, db::Databases& d) -> std::unique_ptr<vouchers::VoucherManagementList> {
        return std::make_unique<W>(s, d);
    };
}

// The row whose name, blanks and signs as underscores, is the running
// test's instantiation prefix.
template <class Row, std::size_t N>
const Row& suiteRow(const Row (&rows)[N]) {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    for (const Row& r : rows) {
        std::string name = r.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        if (suite.rfind(name + '/', 0) == 0) return r;
    }
    ADD_FAILURE() << "no row for " << suite;
    return rows[0];
}

}  // namespace vurn::test
