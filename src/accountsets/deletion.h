#pragma once
// Deleting an account set: its database first (on the server it is dropped;
// in the embedded mode its file is moved out of DATA/<code>/ into
// DATA/DELETED/ under a timestamped name), then its ZT row. The set's own
// password guards it, and the set logged in to in this session is refused.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

namespace vurn::accountsets {

inline constexpr char kDeleteConfirmationDiffersText[] = "确认口令要同账套口令一致！";
inline constexpr char kDeleteWrongPasswordText[] = "对不起，账套口令不正确，不得删除！";
inline constexpr char kDeleteQuestionText[] = "账套一旦删除，资料将不复存在，您确认要删除当前账套吗？";
inline constexpr char kDeleteSetInUseText[] = "对不起，该账套正在使用，不得删除！";
inline constexpr char kDeleteSetMissingText[] = "对不起，该账套已经不存在，不得删除！";
inline constexpr char kDeleteFailedText[] = "对不起，账套删除失败！";

enum class DeletionOutcome {
    Ready,                // the checks pass: ask kDeleteQuestionText, then call DeleteAccountSet
    Deleted,              // nothing to show
    SetInUse,             // the set of Session::CurSetCode
    ConfirmationDiffers,
    WrongPassword,
    NotFound,             // no ZT row of the code
    Failed,
};

struct DeletionResult {
    DeletionOutcome outcome = DeletionOutcome::Failed;
    QString message;  // what to show (information icon, no title); empty for Ready and Deleted
};

// Where a deleted embedded set's files go.
QString DeletedSetsFolder();  // DATA/DELETED under the program folder

// The checks before the question, in order: the set in use, the confirmation
// (case-sensitive), the set still in ZT, its password.
DeletionResult CheckAccountSetDeletion(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                       const QString& confirmation);

// Runs the same checks again, then removes the database and the ZT row.
DeletionResult DeleteAccountSet(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                const QString& confirmation);

}  // namespace vurn::accountsets
