#include "accountsets/deletion.h"

#include "accountsets/account_sets.h"
#include "accountsets/server_database.h"
#include "base/program_folder.h"
#include "common/password.h"
#include "db/engine_upkeep.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace vurn::accountsets {
namespace {

QString deleteFailed(const QString& why) { return failureText(QString::fromUtf8(kDeleteFailedText), why); }

// SQLite keeps a journal beside the file while (or after) writing. The file
// itself moves last: cut short, it never stays behind without its journal.
const char* const kSidecars[] = {"-journal", "-wal", "-shm", ""};

struct Moved {
    QString from;
    QString to;
};

bool moveFile(const QString& from, const QString& to, QString* why) {
    std::error_code ec;
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    if (ec && why) *why = QString::fromLocal8Bit(ec.message()) + QStringLiteral("：") + QDir::toNativeSeparators(from);
    return !ec;
}

// Moves the set's file and its journals to DATA/DELETED; throws DbError with
// the reason after putting back what it had moved.
void moveSetFileAway(const QString& code) {
    std::vector<Moved> moved;
    const QString path = db::AccountSetFilePath(code);
    const QDir deleted(DeletedSetsFolder());
    if (!QDir().mkpath(deleted.path()))
        throw db::DbError::sentence(QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(deleted.path())));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString base = deleted.filePath(QStringLiteral("VurnCL2003-%1-%2").arg(code, stamp));
    for (int n = 2; QFileInfo::exists(base + QStringLiteral(".vzd")); ++n)
        base = deleted.filePath(QStringLiteral("VurnCL2003-%1-%2-%3").arg(code, stamp).arg(n));
    for (const char* suffix : kSidecars) {
        const QString from = path + QString::fromLatin1(suffix);
        if (!QFileInfo::exists(from)) continue;
        const QString to = base + QStringLiteral(".vzd") + QString::fromLatin1(suffix);
        QString why;
        if (!moveFile(from, to, &why)) {
            for (const auto& m : moved) moveFile(m.to, m.from, nullptr);
            throw db::DbError(why);
        }
        moved.push_back({from, to});
    }
}

}  // namespace

qint64 OtherConnectionsToSet(const db::Connection& server, const QString& code) {
    return db::otherSessionsOn(server, serverDatabaseName(db::AccountSetDatabaseName(code)));
}

namespace {

// A workstation that has just closed the set stays listed for a moment while
// its server process ends: only one still listed after a short wait counts.
bool stillConnected(const db::Connection& server, const QString& code) {
    QElapsedTimer waited;
    waited.start();
    while (OtherConnectionsToSet(server, code) > 0) {
        if (waited.hasExpired(1000)) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

QString DeletedSetsFolder() { return programPath(QStringLiteral("DATA/DELETED")); }

DeletionResult CheckAccountSetDeletion(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                       const QString& confirmation) {
    if (!s.CurSetCode.isEmpty() && s.CurSetCode == code)
        return {DeletionOutcome::SetInUse, QString::fromUtf8(kDeleteSetInUseText)};
    if (confirmation != password)
        return {DeletionOutcome::ConfirmationDiffers, QString::fromUtf8(kDeleteConfirmationDiffersText)};
    if (!IsValidSetCode(code)) return {DeletionOutcome::NotFound, QString::fromUtf8(kDeleteSetMissingText)};
    try {
        const auto stored = StoredSetPassword(d.CommonDatabase, code);
        if (!stored) return {DeletionOutcome::NotFound, QString::fromUtf8(kDeleteSetMissingText)};
        if (!VerifyPassword(*stored, password))
            return {DeletionOutcome::WrongPassword, QString::fromUtf8(kDeleteWrongPasswordText)};
        // Dropping the database under other workstations would cut them off.
        if (s.isServerMode() && stillConnected(d.CommonDatabase, code))
            return {DeletionOutcome::SetConnected, QString::fromUtf8(kDeleteSetConnectedText)};
    } catch (const db::DbError& e) {
        return {DeletionOutcome::Failed, deleteFailed(e.reason())};
    }
    return {DeletionOutcome::Ready, QString()};
}

DeletionResult DeleteAccountSet(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                const QString& confirmation) {
    DeletionResult check = CheckAccountSetDeletion(s, d, code, password, confirmation);
    if (check.outcome != DeletionOutcome::Ready) return check;

    // The registration goes first: cut short after it, the database is an
    // unregistered leftover whose code is never proposed again, never a
    // registered set without its database.
    try {
        if (d.CommonDatabase.exec(QStringLiteral("DELETE FROM ZT WHERE BH=?"), {code.toInt()}) == 0)
            return {DeletionOutcome::NotFound, QString::fromUtf8(kDeleteSetMissingText)};
    } catch (const db::DbError& e) {
        return {DeletionOutcome::Failed, deleteFailed(e.reason())};
    }
    try {
        if (s.isServerMode()) {
            // Not forced: a workstation that connected since the check keeps
            // its connection, and the database stays as a leftover.
            dropServerDatabase(d.CommonDatabase, serverDatabaseName(db::AccountSetDatabaseName(code)), false);
        } else {
            moveSetFileAway(code);
        }
    } catch (const db::DbError& e) {
        return {DeletionOutcome::Failed, deleteFailed(e.reason())};
    }
    // The set's folder goes too once it is empty; a folder with other files stays.
    if (!s.isServerMode()) QDir().rmdir(QFileInfo(db::AccountSetFilePath(code)).absolutePath());
    return {DeletionOutcome::Deleted, QString()};
}

}  // namespace vurn::accountsets
