#pragma once
// The system file DATA/SYSTEM/LOGO.vzd: which database mode the installation
// runs in (DBSQL), where its server is (DBINI) and the run-time settings
// (SYSINI). In the embedded mode the same file is also the common database.
//
// Each procedure here opens a short-lived connection of its own on the file,
// so nothing needs to stay open on it between start-up and login.

#include "base/session.h"
#include "common/system_settings.h"
#include "db/databases.h"

#include <QString>

namespace vurn::start {

// The default settings row lives with the settings store.
using common::DefaultBackupPath;
using common::kDefaultGridColor1;
using common::kDefaultGridColor2;
using common::kDefaultGridColor3;
using common::kDefaultSkinFile;

// Creates the system file from the schema catalogue when it is missing
// (readable and writable by its owner only), under a temporary name that is
// renamed into place when complete. Returns true when it was made. A file
// that exists is left alone, damaged or not. Throws db::DbError, also when
// the file is missing while DATA/ holds anything besides SYSTEM (account-set
// files or folders): such an installation is damaged, not new.
bool EnsureSystemFile();

// Reads the first SYSINI row into the session's run-time settings, decides
// the mode from DBSQL and opens CommonDatabase: on the server (with the
// session's ServerName and ServerUser) when DBSQL.ASQL is set, otherwise on
// the system file.
//
// Returns "1" (server) or "0" (embedded) and stores it in DbKind; on any
// failure returns the connection failure text ("无法连接数据库！\r原因：...\r请退出！")
// and leaves DbKind as it was. The settings are taken all or nothing: a
// missing SYSINI row, a text column holding NULL or a missing DBSQL row fail
// before any session value changes.
QString LoadSystemSettings(Session& s, db::Databases& d);

// True when a LoadSystemSettings result names a mode rather than a failure.
bool IsDatabaseModeResult(const QString& result);

enum class DatabaseMode {
    FirstRun,  // no DBSQL row: the installation has not been set up
    Embedded,  // SQLite files
    Server,    // PostgreSQL
};

// The DBSQL row's mode. Throws db::DbError when the file or table is missing
// or damaged.
DatabaseMode ReadDatabaseMode();

// True when DBINI holds a row. Throws db::DbError when the file is damaged.
bool HasServerData();

// DBINI's first row by ID, trimmed, into ServerName and ServerUser. The
// password column is not read: the password lives in PostgreSQL's password
// file. Throws db::DbError when the file is damaged or DBINI holds no row.
void ReadServerData(Session& s);

}  // namespace vurn::start
