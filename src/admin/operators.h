#pragma once
// The operators of the whole system (XTUSER in the common database) as the
// operators window and the password dialog keep them. Passwords are stored
// as Argon2id hashes and never read back into a window. Every write names a
// row by its ID, runs in one transaction under a lock of the table, and
// expects exactly that row to change; the built-in operator is recognised by
// its stored row, never by what a window's boxes hold.

#include "base/session.h"
#include "db/connection.h"

#include <QString>

#include <optional>
#include <vector>

namespace vurn::admin {

// The operator's row without its password.
struct OperatorRow {
    qint64 id = 0;
    QString number;  // BH, as stored
    QString name;    // MC, as stored
    Rights rights;
    // The built-in operator: number "999" and name "SYSTEM" as stored.
    bool builtIn() const;
};

// Every operator in ID order. Throws db::DbError.
std::vector<OperatorRow> ListOperatorRows(const db::Connection& common);
// One row by ID; nothing when it is gone. Throws db::DbError.
std::optional<OperatorRow> ReadOperatorRow(const db::Connection& common, qint64 id);

// What an add or change writes. The number and name go in as typed.
struct OperatorValues {
    QString number;
    QString name;
    Rights rights;
};

enum class OperatorWrite {
    Done,
    NumberTaken,  // another operator has the number
    NameTaken,    // another operator has the name
    Gone,         // the row is no longer there
    BuiltIn,      // the built-in operator is neither changed nor deleted
};

// Adds an operator with a hashed password (an empty one too). The number is
// tested before the name; one that differs from another operator's only by
// blanks around it counts as taken.
OperatorWrite AddOperator(db::Connection& common, const OperatorValues& v, const QString& password);
// Changes the row with the add's tests against every other row; the password
// is hashed and written only when given.
OperatorWrite ChangeOperator(db::Connection& common, qint64 id, const OperatorValues& v,
                             const std::optional<QString>& password);
OperatorWrite DeleteOperator(db::Connection& common, qint64 id);

enum class OwnPasswordChange {
    Changed,
    WrongOld,     // the old password does not match the stored one
    Mismatch,     // the new one and its confirmation differ
    Gone,         // the operator's row is gone: nothing written
};
// The logged-in operator's own password, on its row by ID: the old password
// is tested before the confirmation; the new hash goes in by one update that
// expects the password it tested.
OwnPasswordChange ChangeOwnPassword(db::Connection& common, qint64 operatorId, const QString& oldPassword,
                                    const QString& newPassword, const QString& confirmation);

}  // namespace vurn::admin
