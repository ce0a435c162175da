#pragma once
// The order in which a write takes several rows the user chose in a list:
// sorted by the rows' key, whatever order the list shows them in. Two
// workstations acting on the same rows at once then take them in the same
// order, so neither holds a row the other waits for while it waits for one
// the other holds.

#include <algorithm>
#include <functional>
#include <utility>

namespace vurn::common {

// The rows sorted by key, each key once (the first row of a key stays).
template <class Rows, class Key>
Rows inLockOrder(Rows rows, Key key) {
    const auto keyOf = [&key](const auto& row) -> decltype(auto) { return std::invoke(key, row); };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
    rows.erase(std::unique(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return keyOf(a) == keyOf(b); }),
               rows.end());
    return rows;
}

// Keys themselves (IDs, codes), sorted, each once.
template <class Keys>
Keys inLockOrder(Keys keys) {
    return inLockOrder(std::move(keys), std::identity{});
}

}  // namespace vurn::common
