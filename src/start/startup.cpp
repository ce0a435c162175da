#include "start/startup.h"

#include "base/program_folder.h"
#include "start/system_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

namespace vurn::start {

QString systemFileDamagedMessage(const QString& reason) { return reason + u'\r' + kSystemFileDamagedText; }

SingleInstanceLock::SingleInstanceLock() = default;
SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::lockFilePath() { return programPath(QStringLiteral("Vurnmat.lock")); }

bool SingleInstanceLock::acquire() {
    if (lock_ && lock_->isLocked()) return true;
    auto tryPath = [this](const QString& path) {
        lock_ = std::make_unique<QLockFile>(path);
        // The program runs for hours: only a dead owner makes the lock stale, never its age.
        lock_->setStaleLockTime(0);
        return lock_->tryLock(0);
    };
    if (tryPath(lockFilePath())) return true;
    if (lock_->error() == QLockFile::LockFailedError) return false;
    // A program folder the user may not write to: lock in the temporary folder
    // instead, under a name that stands for this program folder.
    const QByteArray folder = QCryptographicHash::hash(ProgramFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    return tryPath(QDir(QDir::tempPath()).filePath(QStringLiteral("Vurnmat-%1.lock").arg(QString::fromLatin1(folder.left(16)))));
}

StartupOutcome StartupTick(Session& s, db::Databases& d) {
    StartupOutcome out;
    try {
        EnsureSystemFile();
        switch (ReadDatabaseMode()) {
        case DatabaseMode::FirstRun:
            out.action = StartupAction::ShowFirstRun;
            return out;
        case DatabaseMode::Server: {
            // The server mode without its server data: the program ended while
            // the server window was open, before saving. The set-up starts over,
            // as it does when that window is left.
            if (!HasServerData()) {
                out.action = StartupAction::ShowFirstRun;
                return out;
            }
            ReadServerData(s);
            s.DbKind = QStringLiteral("1");
            const QString failure = db::OpenCommonSql(s, d);
            out.action = failure.isEmpty() ? StartupAction::ShowLogin : StartupAction::EndProgram;
            out.message = failure;
            return out;
        }
        case DatabaseMode::Embedded: {
            s.DbKind = QStringLiteral("0");
            const QString failure = db::OpenCommonJet(s, d);
            out.action = failure.isEmpty() ? StartupAction::ShowLogin : StartupAction::Retry;
            out.message = failure;
            return out;
        }
        }
    } catch (const db::DbError& e) {
        out.action = StartupAction::EndProgram;
        out.message = systemFileDamagedMessage(e.userText());
        out.informationIcon = true;
    }
    return out;
}

}  // namespace vurn::start
