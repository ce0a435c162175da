#include "db/sqlite_like.h"

#include "db/connection.h"
#include "db/native_handle.h"

#include <sqlite3.h>

#include <string>

namespace vurn::db {
namespace {

// Each code point lowered by Unicode's simple mapping, one for one (as
// PostgreSQL lowers both sides of ILIKE), so "_" still stands for one
// character of the text.
std::u32string lowered(sqlite3_value* v) {
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const QString s = QString::fromUtf8(utf8, sqlite3_value_bytes(v));
    std::u32string out;
    out.reserve(size_t(s.size()));
    for (char32_t c : s.toUcs4()) out.push_back(QChar::toLower(c));
    return out;
}

// SQL LIKE over code points: "%" any run, "_" any one character, the escape
// character makes the next one literal. An escape at the pattern's end
// matches nothing.
bool likeMatches(const std::u32string& p, const std::u32string& t, char32_t escape, bool hasEscape) {
    size_t pi = 0, ti = 0;
    size_t starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const char32_t c = p[pi];
            if (hasEscape && c == escape) {
                if (pi + 1 < p.size() && p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (c == U'_' || c == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // Let the last "%" take one more character and try again.
        if (starP == std::u32string::npos) return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'%' && !(hasEscape && escape == U'%')) ++pi;
    return pi == p.size();
}

void caseInsensitiveLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = lowered(argv[2]);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e.front();
    }
    // The pattern is the same for every row of a statement: lower it once.
    auto* pattern = static_cast<const std::u32string*>(sqlite3_get_auxdata(ctx, 0));
    std::u32string first;
    if (!pattern) {
        first = lowered(argv[0]);
        pattern = &first;
        sqlite3_set_auxdata(ctx, 0, new std::u32string(first), [](void* p) { delete static_cast<std::u32string*>(p); });
    }
    sqlite3_result_int(ctx, likeMatches(*pattern, lowered(argv[1]), escape, argc == 3));
}

}  // namespace

void registerSqliteLike(const QSqlDatabase& db) {
    sqlite3* h = sqliteHandle(db);
    for (int args : {2, 3}) {
        const int rc = sqlite3_create_function_v2(h, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                  caseInsensitiveLike, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    }
}

}  // namespace vurn::db
