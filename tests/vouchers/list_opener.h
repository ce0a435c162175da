#pragma once
// A management list of the window class W, opened as its menu command does,
// for suites whose rows name the list they run over.

#include "base/session.h"
#include "db/databases.h"
#include "vouchers/management_list.h"

#include <functional>
#include <memory>

namespace vurn::test {

using ListOpener = std::function<std::unique_ptr<vouchers::VoucherManagementList>(Session&, db::Databases&)>;

template <class W>
ListOpener opener() {
    return [](Session& s, db::Databases& d) -> std::unique_ptr<vouchers::VoucherManagementList> {
        return std::make_unique<W>(s, d);
    };
}

}  // namespace vurn::test
