#pragma once
// Creating an account set: its own database (a PostgreSQL database on the
// server, an SQLite file under DATA/ in the embedded mode) with every table,
// then its ZT row and, for the first set, the ZTWZ row that fixes the code
// levels of every later set.
//
// A database or file that already carries the new code is never touched. The
// new database is built under a temporary name and renamed to the set's name
// only when complete; then the set is registered. A failure removes what was
// made, so a retry starts clean; a run killed midway leaves at most an
// unregistered database, whose code is never proposed again.

#include "accountsets/wizard.h"
#include "base/session.h"
#include "db/databases.h"

#include <QString>

#include <functional>

namespace vurn::accountsets {

enum class CreationOutcome {
    Created,
    Invalid,         // a wizard check failed: message is its refusal
    CodeInUse,       // another set has taken the code meanwhile
    DatabaseExists,  // a database or file of the code is already there
    Failed,          // a database or file step failed: message says why
};

struct CreationResult {
    CreationOutcome outcome = CreationOutcome::Failed;
    // What to show; empty after a creation on the server, which shows nothing.
    QString message;
};

// The database, then each of its 40 tables: the bar ends at 41.
inline constexpr int kCreationSteps = 41;
using CreationProgress = std::function<void(int position, int total)>;

inline constexpr char kCreationFailedText[] = "对不起，账套数据库创建失败！";

// "对不起，账套编号 [3] 已经被其他账套使用，请重新打开向导！"
QString CodeInUseText(const QString& code);
// "对不起，编号为 [3] 的账套数据库已经存在，不得覆盖，请与系统管理员联系！"
QString DatabaseExistsText(const QString& code);
// Embedded mode: "建库成功！文件保存在 <program folder>/DATA/<code> 里面。"
QString CreationSuccessText(const QString& code);

// Creates the set described by the wizard's fields on the session's kind of
// database; registers it on d.CommonDatabase. d.AccountSetDatabase is left
// as it is: the login opens the new set's database.
CreationResult CreateAccountSet(const Session& s, db::Databases& d, const AccountSetParams& p,
                                const CreationProgress& progress = {});

}  // namespace vurn::accountsets
