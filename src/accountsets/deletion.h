#pragma once
// Deleting an account set: its ZT row first, then its database (on the
// server it is dropped; in the embedded mode its file is moved out of
// DATA/<code>/ into DATA/DELETED/ under a timestamped name). The set's own
// password guards it; the set logged in to in this session is refused, and
// on the server so is a set that other workstations are connected to.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

namespace vurn::accountsets {

inline constexpr char kDeleteConfirmationDiffersText[] = "确认口令要同账套口令一致！";
inline constexpr char kDeleteWrongPasswordText[] = "对不起，账套口令不正确，不得删除！";
inline constexpr char kDeleteQuestionText[] = "账套一旦删除，资料将不复存在，您确认要删除当前账套吗？";
inline constexpr char kDeleteSetInUseText[] = "对不起，该账套正在使用，不得删除！";
inline constexpr char kDeleteSetConnectedText[] = "对不起，其他工作站正在使用该账套，不得删除！";
inline constexpr char kDeleteSetMissingText[] = "对不起，该账套已经不存在，不得删除！";
inline constexpr char kDeleteFailedText[] = "对不起，账套删除失败！";

enum class DeletionOutcome {
    Ready,                // the checks pass: ask kDeleteQuestionText, then call DeleteAccountSet
    Deleted,              // nothing to show
    SetInUse,             // the set of Session::CurSetCode
    SetConnected,         // server: other connections to the set's database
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

// Connections other than this one to a set's server database.
qint64 OtherConnectionsToSet(const db::Connection& server, const QString& code);

// The checks before the question, in order: the set in use, the confirmation
// (case-sensitive), the set still in ZT, its password, and on the server no
// other workstation connected to its database.
DeletionResult CheckAccountSetDeletion(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                       const QString& confirmation);

// Runs the same checks again, then removes the ZT row and the database. A
// failure after the row is gone leaves the database as an unregistered
// leftover (reported as Failed).
DeletionResult DeleteAccountSet(const Session& s, db::Databases& d, const QString& code, const QString& password,
                                const QString& confirmation);

}  // namespace vurn::accountsets
