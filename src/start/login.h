#pragma once
// Login: the operators and account sets offered, the built-in operator
// SYSTEM, the operator password with its count of failures, and entering an
// account set (its database, master-data copy, year list and period).

#include "base/session.h"
#include "db/databases.h"
#include "start/menu_rights.h"

#include <QString>
#include <QStringList>

namespace vurn::start {

inline const QString kLoginCaption = QStringLiteral("选择操作员登记账套");
inline const QString kNoAccountSetText = QStringLiteral("对不起，您没有建立账套，请“新增账套”。");
inline const QString kNoSetToDeleteText = QStringLiteral("对不起，目前用户没有账套，不得删除！");
inline const QString kNoSetChosenText = QStringLiteral("对不起，用户没有选择删除的账套，不得删除！");
inline const QString kWrongPasswordText = QStringLiteral("对不起，您输入的口令错误！请重新输入！");
inline const QString kIllegalUserText = QStringLiteral("对不起，您连续输入口令错误，系统认为您是非法用户！");
inline const QString kQuitQuestion = QStringLiteral("您确认要退出本系统吗？");

// The built-in operator, created whenever no operator bears its name.
inline const QString kSystemOperatorName = QStringLiteral("SYSTEM");
inline const QString kSystemOperatorNumber = QStringLiteral("999");
inline const QString kDefaultSystemOperatorPassword = QStringLiteral("QORVAL");
// The environment variable that sets SYSTEM's initial password.
inline const char kSystemPasswordVariable[] = "VURNMAT_SYSTEM_PASSWORD";

// The built-in operator's row as stored (neither changed nor deleted).
inline bool isSystemOperatorRecord(const QString& number, const QString& name) {
    return number == kSystemOperatorNumber && name == kSystemOperatorName;
}

// VURNMAT_SYSTEM_PASSWORD when set and not empty, else "QORVAL".
QString SystemOperatorInitialPassword();

// Inserts SYSTEM (number 999, all eight rights, the initial password as an
// Argon2id hash) when no operator is named SYSTEM, counting and inserting in
// one transaction under a lock (XTUSER.MC is also unique). Returns true when
// it did.
bool EnsureSystemOperator(db::Connection& common);

// Operator names (XTUSER.MC) in ID order.
QStringList ListOperators(const db::Connection& common);
// One entry per account set, "code name", in ID order.
QStringList ListAccountSets(const db::Connection& common);

// What the login window shows when it loads: the settings are read again
// (LoadSystemSettings, which opens CommonDatabase), SYSTEM is made when
// missing, and both lists are filled. A failure stops the filling there and
// is returned in `failure` (the settings' failure text, or the text a window
// shows for the database's failure: the connection-lost text for a dropped
// connection).
struct LoginWindowData {
    QStringList operators;
    QStringList accountSets;
    QString failure;
};
LoginWindowData PrepareLoginWindow(Session& s, db::Databases& d);

enum class PasswordCheck {
    Correct,       // the count of failures starts again
    Wrong,         // kWrongPasswordText; try again
    TooManyWrong,  // kIllegalUserText; the program ends at once
};
QString messageOf(PasswordCheck r);

// Compares the typed password with that of the first operator of this name
// (letter case counts; a NULL password matches nothing; an operator gone
// meanwhile counts as wrong). The third wrong one in a row ends the program;
// a correct one resets Session::PasswordFailures. A correct password stored
// in the clear (before hashing) is replaced by its hash. Throws db::DbError.
PasswordCheck CheckOperatorPassword(Session& s, const db::Connection& common, const QString& operatorName,
                                    const QString& typed);

// The first operator record of a name.
struct OperatorRecord {
    bool found = false;
    qint64 id = 0;   // XTUSER.ID
    QString number;  // XTUSER.BH
    Rights rights;
    // The administrator is recognised by the record's number exactly as
    // stored: a number that only looks like 999 (" 999") is another one.
    bool isAdministrator() const { return number == kSystemOperatorNumber; }
};
OperatorRecord ReadOperator(const db::Connection& common, const QString& operatorName);

struct LoginResult {
    bool ok = false;
    QString message;  // a failure: the opening's failure text or the database's description
    bool started = false;  // the set has a period (ZN holds a row)
    Rights rights;         // the operator's; menus: MenuStatesAfterLogin(rights, started, before)
};

// Enters the account set of `setEntry` ("code name") as the operator, after a
// correct password: opens the account-set database (server or file by
// DbKind), adds this calendar year to YY when missing, copies the master
// data (currency and factor included) and, for a started set, reads the
// current and start period. The session (code, name, operator, number,
// administrator mark, period) and AccountSetDatabase change only when all of
// it succeeds: a failure leaves the running session exactly as it was.
LoginResult CompleteLogin(Session& s, db::Databases& d, const QString& operatorName, const QString& setEntry);

}  // namespace vurn::start
