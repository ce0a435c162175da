#include "accountsets/deletion.h"

#include "accountsets/account_sets.h"
#include "accountsets/server_database.h"
#include "base/program_folder.h"
#include "common/password.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace vurn::accountsets {
namespace {

QString deleteFailed(const QString& why) { return failureText(QString::fromUtf8(kDeleteFailedText), why); }

// SQLite keeps a journal beside the file while (or after) writing.
const char* const kSidecars[] = {"", "-journal", "-wal", "-shm"};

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
// the reason. Returns what was moved, so a later failure can put it back.
std::vector<Moved> moveSetFileAway(const QString& code) {
    std::vector<Moved> moved;
    const QString path = db::AccountSetFilePath(code);
    const QDir deleted(DeletedSetsFolder());
    if (!QDir().mkpath(deleted.path()))
        throw db::DbError(QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(deleted.path())));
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
    return moved;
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
    } catch (const db::DbError& e) {
        return {DeletionOutcome::Failed, deleteFailed(e.message())};
    }
    return {DeletionOutcome::Ready, QString()};
}

DeletionResult DeleteAccountSet(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                const QString& confirmation) {
    DeletionResult check = CheckAccountSetDeletion(s, d, code, password, confirmation);
    if (check.outcome != DeletionOutcome::Ready) return check;

    std::vector<Moved> moved;
    try {
        if (s.isServerMode()) {
            // Other workstations still connected to the set are disconnected.
            dropServerDatabase(d.CommonDatabase, serverDatabaseName(db::AccountSetDatabaseName(code)));
        } else {
            moved = moveSetFileAway(code);
        }
    } catch (const db::DbError& e) {
        return {DeletionOutcome::Failed, deleteFailed(e.message())};
    }
    try {
        d.CommonDatabase.exec(QStringLiteral("DELETE FROM ZT WHERE BH=?"), {code.toInt()});
    } catch (const db::DbError& e) {
        // The file can still go back, so the set stays whole; a dropped
        // server database cannot, and the row then names a set without one.
        for (const auto& m : moved) moveFile(m.to, m.from, nullptr);
        return {DeletionOutcome::Failed, deleteFailed(e.message())};
    }
    // The set's folder goes too once it is empty; a folder with other files stays.
    if (!s.isServerMode()) QDir().rmdir(QFileInfo(db::AccountSetFilePath(code)).absolutePath());
    return {DeletionOutcome::Deleted, QString()};
}

}  // namespace vurn::accountsets
