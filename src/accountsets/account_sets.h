#pragma once
// What every account-set procedure shares: the list of sets as the login list
// shows it, set codes, and the outcome every procedure hands to its window.
//
// The procedures of this folder create no widgets and show no messages. Each
// returns an outcome and, where the window has something to show, the exact
// text to show; the texts themselves are constants in the headers.

#include "base/failure_text.h"
#include "db/connection.h"

#include <QString>

#include <optional>
#include <vector>

namespace vurn::accountsets {

// One account set as the login list shows it: code, a blank, name.
struct AccountSetEntry {
    QString code;  // ZT.BH as decimal digits
    QString name;  // ZT.MC as stored
    QString entryText() const { return code + u' ' + name; }
    // An entry's text split at its first blank: the code before it, the
    // name (blanks included) after it.
    static AccountSetEntry fromText(const QString& entry);
};

// Every account set in ZT, in ID order (the order of the login list).
std::vector<AccountSetEntry> ListAccountSets(const db::Connection& common);

// The code of a login-list entry: the text before its first blank.
QString CodeOfEntry(const QString& entry);

// A set code is decimal digits naming a positive number; only such codes
// ever reach a database name or a file path.
bool IsValidSetCode(const QString& code);

// True when a database of the code is already there, registered or not (a
// leftover of a creation or deletion that was cut short): on the server of
// `common` when it is a server connection, otherwise as a file under DATA/.
bool SetDatabaseExists(const db::Connection& common, const QString& code);

// The stored password (ZT.PASS) of a set, or nothing when the set is not in ZT.
std::optional<QString> StoredSetPassword(const db::Connection& common, const QString& code);

}  // namespace vurn::accountsets
