#pragma once
// SQLite's LIKE ignores case for ASCII letters only. Each SQLite connection of
// the program replaces it with one that lowers every letter first, as
// PostgreSQL's ILIKE does, so a search finds the same rows on both engines
// ("ａｂｃ" finds "ＡＢＣ合同", "ä" finds "Ä").

#include <QSqlDatabase>

namespace vurn::db {

// Registers the LIKE of two and three arguments (pattern, text[, escape]) on
// an open connection of Qt's SQLite driver; throws DbError when it cannot.
void registerSqliteLike(const QSqlDatabase& db);

}  // namespace vurn::db
