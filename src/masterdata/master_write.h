#pragma once
// Master records (materials, categories, suppliers, units, warehouses,
// payment kinds) live in the common database with a copy in the account
// set. A change is written to the common database first, in one
// transaction; then, in one transaction, the copies of the records it
// changed become the common rows as they stand at that moment (see
// common/master_copy.h), so a change another workstation made to the same
// records in between is not lost in the copy. When the copy fails the
// common database keeps the change and the next login's master-data copy
// makes the copy equal again; what the account set alone holds is not
// written, and the window keeps it for the user to save again.

#include "common/master_copy.h"
#include "db/databases.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vurn::masterdata {

// The copy could not be written after the common database was.
class CopyWriteError : public db::DbError {
public:
    explicit CopyWriteError(const db::DbError& e) : db::DbError(e) {}
};

// Thrown inside a master write when an update or delete met no row: another
// workstation deleted the record since the window read it.
class NoRowError : public db::DbError {
public:
    NoRowError() : db::DbError(db::DbError::fault(QStringLiteral("no row"))) {}
};
// Runs the statement and throws NoRowError when it changed no row.
void execExpectingRows(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values);
// Runs an UPDATE or DELETE that ends in "RETURNING <code column>" and gives
// the codes of the rows it changed, each as the common database holds it:
// the code a list shows may have lost a character no engine stores (Qt's
// driver reads U+FFFF from SQLite as U+FFFD, a bound text drops it), and the
// copy follows the code as stored. Throws NoRowError when it changed no row.
QStringList changedCodes(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values);

// What a window shows for a failed copy: the common database holds the
// change and the next login copies it into the account set, then why the
// copy failed. `notSaved` names what the account set alone would have held
// (a supplier's material rows): no login brings it back.
QString copyFailureText(const db::DbError& e, const QString& notSaved = QString());

// The records a write changed in the common database: their table and codes.
struct MasterRows {
    common::MasterTable table = common::MasterTable::Material;
    QStringList codes;
};
// The write on the common database, inside its transaction.
using CommonWrite = std::function<MasterRows(const db::Connection& common)>;
// What the account set alone holds of the records (a supplier's material
// rows), written in the copy's transaction once the copies are; `held` are
// the codes the common database still holds.
using SetOnlyWrite = std::function<void(const db::Connection& accountSet, const QStringList& held)>;

// Throws the common database's db::DbError when nothing was written,
// CopyWriteError when only the common database holds the change. A
// supplier's material rows go with the supplier where the common database
// no longer holds it.
void writeMaster(db::Databases& dbs, const CommonWrite& write, const SetOnlyWrite& setOnly = {});

// Sets (on) or clears a flag column of one record, by its common row's ID
// (a list line's); the copy follows the code that row holds. A row another
// workstation deleted meanwhile changes nothing, and its copy follows by
// `listedCode`, the code the list showed. The column comes from the
// caller's fixed list.
void setMasterFlag(db::Databases& dbs, common::MasterTable table, const QString& column, qint64 commonId,
                   const QString& listedCode, bool on);

// The next master write on this thread runs `meanwhile` once its common
// database has committed and before its copy is written: a test acts there
// as another workstation may.
void beforeNextCopy(std::function<void()> meanwhile);

}  // namespace vurn::masterdata
