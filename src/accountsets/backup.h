#pragma once
// Backup of the logged-in account set's database and the common database
// into the backup folder. Embedded mode: online copies of the set's SQLite
// file and the system file, named with the date. Server mode: pg_dump of both
// databases in its custom format (restored with pg_restore).
//
// The server password never appears on a command line or in the environment:
// pg_dump's client library reads PostgreSQL's password file itself.

#include "base/session.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vurn::accountsets {

inline constexpr char kBackupQuestionText[] = "您确认要将当前账套数据进行备份吗？";
inline constexpr char kBackupDoneText[] = "数据备份完毕！";

enum class BackupOutcome { Done, Failed };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    // Done: "数据备份完毕！" (information icon). Failed: the error number, two
    // blanks and the description (a plain message box).
    QString message;
    QStringList files;  // the backup files written, in order
};

// "<number>  <description>"
QString BackupErrorText(qint64 number, const QString& description);

// Session::BackupPath, or the program folder's BACKUP when none is set.
// The backup does not create the folder (the first run creates the default
// one); a missing folder is named in the failure.
QString BackupFolder(const Session& s);

// The files a backup of the session's set writes on the given day, the
// account set's first: VurnCL2003-<code>-<date>.vzd and LOGO-<date>.vzd
// (embedded), VurnCL2003<code>.vzs and VurnCL2003ZT.vzs (server).
QStringList BackupFilePaths(const Session& s, const QDate& today);

// Backs up the set of Session::CurSetCode. A later run replaces the files of
// the same names; a failed run leaves the earlier file of its name in place.
BackupResult BackupAccountSet(const Session& s, const QDate& today);

}  // namespace vurn::accountsets
