#pragma once
// The keyword box of the pickers: up to five keys separated by the full-width
// semicolon "；". Key 1 is matched as the beginning of a code, keys 2 to 5
// anywhere in four further columns; a row matches when any key does.

#include "db/connection.h"

#include <QString>

#include <array>
#include <optional>

namespace vurn::masterdata {

inline constexpr QChar kKeySeparator = QChar(0xFF1B);  // "；"

using SearchKeys = std::array<QString, 5>;

// The box's text as the search reads and shows it: "；" appended unless the
// text already ends in one.
QString withKeySeparator(const QString& box);

// The five keys of a box, blanks kept (they belong to the keys). Separators
// are found one after another from the start; a search that found none
// starts again at the first character, so short boxes repeat their keys
// (a；b gives a, b, b, a, b). An empty key 2 to 5 takes the key before it;
// key 1 stays as it is, even empty. Keys after the fifth are ignored.
// Nothing when the box holds only blanks: the search then lists everything.
std::optional<SearchKeys> splitSearchKeys(const QString& box);

// The columns a search matches: the code and four others, fixed in the code.
struct SearchColumns {
    const char* code;
    std::array<const char*, 4> others;
};

// "(<code> LIKE ? OR <c2> LIKE ? ...)" in the engine's form, the keys escaped
// so that they match literally; the values are appended to `values`.
QString keywordCondition(db::Engine e, const SearchColumns& columns, const SearchKeys& keys,
                         std::vector<db::Value>& values);

}  // namespace vurn::masterdata
