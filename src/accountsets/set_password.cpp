/*
 * Renames the session's account set or changes its password, both as an update of its ZT row on
 * the common database. Each operation reads the stored password by CurSetCode and verifies the
 * typed one before it writes, and a DbError on the way becomes a Failed result with its reason. A
 * rename also updates the session's set name, which the password texts then show.
 */
#include "accountsets/set_password.h"

#include "accountsets/account_sets.h"
#include "common/password.h"
#include "common/text.h"

#include <exception>

namespace vurn::accountsets {
namespace {
QString changeFailed(const QString& why) { return failureText(QString::fromUtf8(kSetChangeFailedText), why); }
}  // namespace

RenameResult RenameAccountSet(Session& s, db::Databases& d, const QString& newName, const QString& password) {
    // Blanks alone are no password; any other character is one, as the
    // password window takes it.
    if (common::trimBlanks(password).isEmpty())
        return {RenameOutcome::PasswordMissing, QString::fromUtf8(kRenameNeedsPasswordText)};
    // Trimming serves this test alone: a name of blanks is refused, but " A " is stored with its
    // blanks.
    if (newName.trimmed().isEmpty()) return {RenameOutcome::EmptyName, QString::fromUtf8(kRenameEmptyNameText)};
    try {
        const auto stored = StoredSetPassword(d.CommonDatabase, s.CurSetCode);
        if (!stored) return {RenameOutcome::Failed, QString::fromUtf8(kSetMissingText)};
        if (!VerifyPassword(*stored, password))
            return {RenameOutcome::WrongPassword, QString::fromUtf8(kRenameWrongPasswordText)};
        d.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET MC=? WHERE BH=?"), {newName, s.CurSetCode.toInt()});
    } catch (const db::DbError& e) {
        return {RenameOutcome::Failed, changeFailed(e.reason())};
    }
    // Reached only when the UPDATE did not throw, so after a failed rename the session still shows
    // the old name.
    s.CurSetName = newName;
    return {RenameOutcome::Renamed, QString::fromUtf8(kRenameDoneText)};
}

QString PasswordChangeQuestion(const Session& s) {
    return QStringLiteral("您确认要修改账套编号为 [%1] 名称为 [%2] 的账套口令吗？").arg(s.CurSetCode, s.CurSetName);
}

QString PasswordChangedText(const Session& s) {
    return QStringLiteral("编号为 [%1] 名称为 [%2] 的账套口令已经修改完毕！").arg(s.CurSetCode, s.CurSetName);
}

PasswordChangeResult ChangeAccountSetPassword(const Session& s, db::Databases& d, const QString& oldPassword,
                                              const QString& newPassword, const QString& confirmation) {
    try {
        const auto stored = StoredSetPassword(d.CommonDatabase, s.CurSetCode);
        if (!stored) return {PasswordChangeOutcome::Failed, QString::fromUtf8(kSetMissingText)};
        if (!VerifyPassword(*stored, oldPassword))
            return {PasswordChangeOutcome::WrongOldPassword, QString::fromUtf8(kWrongOldPasswordText)};
        // Compared after the old password, so when both are wrong the user hears about the old
        // password first. The match is exact, including case and blanks.
        if (newPassword != confirmation)
            return {PasswordChangeOutcome::ConfirmationDiffers, QString::fromUtf8(kConfirmationDiffersText)};
        // The hash is computed before exec runs: if hashing throws, no statement is sent and the
        // old password stays valid.
        d.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET PASS=? WHERE BH=?"),
                              {HashPassword(newPassword), s.CurSetCode.toInt()});
    } catch (const db::DbError& e) {
        return {PasswordChangeOutcome::Failed, changeFailed(e.reason())};
    } catch (const std::exception& e) {
        return {PasswordChangeOutcome::Failed, changeFailed(QString::fromLocal8Bit(e.what()))};
    }
    return {PasswordChangeOutcome::Changed, PasswordChangedText(s)};
}

}  // namespace vurn::accountsets
