#pragma once
// The one order in which a write takes several rows: sorted by the rows'
// keys, whatever order a list shows them in or a voucher's lines hold them.
// Two workstations acting on the same rows at once then take them in the
// same order, so neither holds a row the other waits for while it waits for
// one the other holds. Texts go by their UTF-8 bytes, the order in which
// PostgreSQL's COLLATE "C" and SQLite's BINARY sort them, so the order taken
// here and the one a statement locks in agree.

#include "db/dialect.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>

namespace vurn::db {

// Whether text `a` comes before `b`: by code point, the order of their UTF-8
// bytes (a unit of a pair above U+FFFF comes after every unit from U+E000,
// not before it as in UTF-16's own order).
inline bool lockOrderLess(QStringView a, QStringView b) {
    const auto rank = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ib == b.end()) return false;
    if (ia == a.end()) return true;
    return rank(ia->unicode()) < rank(ib->unicode());
}
template <std::integral T>
constexpr bool lockOrderLess(T a, T b) {
    return a < b;
}

// The rows sorted by key, each key once (the first row of a key stays). A
// key of a type of its own is ordered by its lockOrderLess.
template <class Rows, class Key>
Rows inLockOrder(Rows rows, Key key) {
    const auto keyOf = [&key](const auto& row) -> decltype(auto) { return std::invoke(key, row); };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto& a, const auto& b) { return lockOrderLess(keyOf(a), keyOf(b)); });
    rows.erase(std::unique(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return keyOf(a) == keyOf(b); }),
               rows.end());
    return rows;
}

// Keys themselves (IDs, codes, stock rows), sorted, each once.
template <class Keys>
Keys inLockOrder(Keys keys) {
    return inLockOrder(std::move(keys), std::identity{});
}

// The rows of `table` that `condition` picks, for a write that acts on
// them as "WHERE ID IN (these)": taken one after the other by ID in the
// write's own statement, the one order in which every write takes several
// rows of a table, whatever codes or list chose them. `table` and
// `condition` come from the code, never from text.
inline QString rowsInLockOrder(Engine e, const QString& table, const QString& condition) {
    return QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID%3").arg(table, condition, dialect::forUpdate(e));
}

}  // namespace vurn::db
