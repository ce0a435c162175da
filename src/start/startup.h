#pragma once
// Start-up: one running copy per program folder, then the decision between
// the first-run window, the login window and ending the program.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

#include <memory>

class QLockFile;

namespace vurn::start {

inline const QString kAlreadyRunningText = QStringLiteral("对不起，系统已经运行中！");
inline const QString kSystemFileDamagedText = QStringLiteral("对不起，系统文件被毁坏，系统不得运行！");

// "<reason>\r对不起，系统文件被毁坏，系统不得运行！"
QString systemFileDamagedMessage(const QString& reason);

// Holds a lock file in the program folder for as long as the program runs
// (in the temporary folder when the program folder cannot be written).
// A lock left behind by a copy that died is taken over.
class SingleInstanceLock {
public:
    SingleInstanceLock();
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this copy now holds the lock; false when another running copy
    // holds it (show kAlreadyRunningText and end).
    bool acquire();
    static QString lockFilePath();

private:
    std::unique_ptr<QLockFile> lock_;
};

enum class StartupAction {
    ShowFirstRun,  // no mode chosen yet: the first-run window
    ShowLogin,     // common database open: the login window
    Retry,         // embedded file did not open: show the message, try at the next tick
    EndProgram,    // show the message, then end
};

struct StartupOutcome {
    StartupAction action = StartupAction::EndProgram;
    QString message;               // empty for ShowFirstRun and ShowLogin
    bool informationIcon = false;  // the damaged-file message has one; failure texts none
};

// One tick of the splash window: makes the system file when missing, reads
// the mode, in server mode the server data, and opens CommonDatabase.
// DbKind is set to the mode read ("1" or "0") so the server panels show.
StartupOutcome StartupTick(Session& s, db::Databases& d);

}  // namespace vurn::start
