/*
 * Puts the C++ fitting behind an SQL function name and builds calls to that name, so a statement
 * made with sqliteFitted runs only on a connection that registerSqliteFitted has prepared.
 */
#include "db/sqlite_fitted.h"

#include "db/column_width.h"
#include "db/connection.h"
#include "db/native_handle.h"

#include <sqlite3.h>

namespace vurn::db {
namespace {

constexpr char kFitted[] = "vurn_fitted";

// vurn_fitted(value, width): the value's text as fitText makes it, its bytes
// as they stand where they store so.
void fittedText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!data) return sqlite3_result_error_nomem(ctx);
    // The byte count is read after sqlite3_value_text, which may convert the value to UTF-8 and so
    // change its length.
    const Utf8Text text{data, sqlite3_value_bytes(argv[0])};
    const int width = sqlite3_value_int(argv[1]);
    if (storesAsGiven(text, width)) return sqlite3_result_text(ctx, data, int(text.size), SQLITE_TRANSIENT);
    const QByteArray fitted = fitUtf8Text(text, width);
    // SQLITE_TRANSIENT makes SQLite copy the bytes before `fitted` is destroyed on return.
    sqlite3_result_text(ctx, fitted.constData(), int(fitted.size()), SQLITE_TRANSIENT);
}

}  // namespace

void registerSqliteFitted(const QSqlDatabase& db) {
    sqlite3* h = sqliteHandle(db);
    const int rc = sqlite3_create_function_v2(h, kFitted, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, fittedText, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
}

QString sqliteFitted(const QString& expression, int width) {
    // For example, T.MC and 20 give "vurn_fitted(T.MC, 20)"; the expression goes in unquoted, as
    // SQL.
    return QStringLiteral("%1(%2, %3)").arg(QLatin1String(kFitted), expression).arg(width);
}

}  // namespace vurn::db
