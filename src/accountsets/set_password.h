#pragma once
// Renaming the logged-in account set and changing its password. Both are
// guarded by the set's own password (ZT.PASS), which the login never asks.
// A new password is stored as a hash.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

namespace vurn::accountsets {

inline constexpr char kRenameNeedsPasswordText[] = "对不起，更改账套名称需要该账套口令，请输入当前账套口令！";
inline constexpr char kRenameWrongPasswordText[] = "对不起，账套口令输入不正确，不得修改账套名称！";
inline constexpr char kRenameEmptyNameText[] = "对不起，账套名称不得为空，请输入账套名称！";
inline constexpr char kRenameDoneText[] = "账套名称修改完毕！";
inline constexpr char kConfirmationDiffersText[] = "对不起，请将确认口令和新口令保持一致！";
inline constexpr char kWrongOldPasswordText[] = "对不起，账套旧口令不正确，不得修改账套口令！";
inline constexpr char kSetMissingText[] = "对不起，该账套已经不存在！";
inline constexpr char kSetChangeFailedText[] = "对不起，账套修改失败！";

enum class RenameOutcome {
    Renamed,
    PasswordMissing,  // the password box is empty or blanks only
    EmptyName,
    WrongPassword,
    Failed,           // includes a set no longer in ZT
};

struct RenameResult {
    RenameOutcome outcome = RenameOutcome::Failed;
    QString message;  // what to show (information icon, no title)
};

// Renames the set of Session::CurSetCode when the typed password is its own;
// on success Session::CurSetName (the set-name panel) holds the new name.
// The name is stored as typed.
RenameResult RenameAccountSet(Session& s, db::Databases& d, const QString& newName, const QString& password);

enum class PasswordChangeOutcome {
    Changed,
    WrongOldPassword,
    ConfirmationDiffers,
    Failed,
};

struct PasswordChangeResult {
    PasswordChangeOutcome outcome = PasswordChangeOutcome::Failed;
    QString message;
};

// "您确认要修改账套编号为 [1] 名称为 [总账] 的账套口令吗？"
QString PasswordChangeQuestion(const Session& s);
// "编号为 [1] 名称为 [总账] 的账套口令已经修改完毕！"
QString PasswordChangedText(const Session& s);

// Checks the old password, then that the new one and its confirmation are
// equal (case-sensitive), and stores the new password's hash.
PasswordChangeResult ChangeAccountSetPassword(const Session& s, db::Databases& d, const QString& oldPassword,
                                              const QString& newPassword, const QString& confirmation);

}  // namespace vurn::accountsets
