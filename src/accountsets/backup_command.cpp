/*
 * Wraps the backup in its dialogs: a question, an optional log step, the backup itself and a
 * closing message. The command stops at the first refusal or log error, before any backup file is
 * touched.
 */
#include "accountsets/backup_command.h"

#include "db/connection.h"
#include "platform/dialogs.h"

#include <QApplication>

namespace vurn::accountsets {
namespace {

// The hourglass while the copies or the server work; restored on every path.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

BackupResult RunBackup(QWidget* parent, const Session& s, const QDate& today) {
    BackupResult r;
    {
        // The scope restores the pointer before either message box opens, and also if the backup
        // throws.
        BusyPointer busy;
        r = BackupAccountSet(s, today);
    }
    if (r.outcome == BackupOutcome::Done) platform::information(parent, r.message);
    else platform::plain(parent, r.message);
    return r;
}

bool RunBackupCommand(QWidget* parent, const Session& s, const std::function<void()>& writeLog, const QDate& today) {
    if (!platform::askYesNo(parent, QString::fromUtf8(kBackupQuestionText))) return false;
    // An empty writeLog skips the log step. A db::DbError is shown with the number 0; other
    // exceptions pass through to the caller.
    if (writeLog) {
        try {
            writeLog();
        } catch (const db::DbError& e) {
            platform::plain(parent, BackupErrorText(0, e.userText()));
            return false;
        }
    }
    return RunBackup(parent, s, today).outcome == BackupOutcome::Done;
}

}  // namespace vurn::accountsets
