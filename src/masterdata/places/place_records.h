#pragma once
// The shared rules of the warehouse, payment-kind and unit windows and of the
// disabled-records window: code checks, disabling a unit with everything
// below it, and restoring or deleting disabled records in both databases.
// No widgets and no messages here.

#include "base/session.h"
#include "common/master_copy.h"
#include "db/databases.h"
#include "db/schema.h"
#include "masterdata/codes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vurn::masterdata {

// A payment-kind code: the trimmed digits, zero-filled on the left to three.
QString paddedPaymentKindCode(const QString& typed);

// The top unit's code, every top unit below it and every extended unit under
// any of them, found through the parent keys (SJL) of the common database.
QStringList unitSubtreeCodes(const db::Connection& common, const QString& topUnitCode);
// Disables the units by code on one database (a statement of a master
// write), their rows taken by ID.
void disableUnits(const db::Connection& c, const QStringList& codes);

// The five kinds of the disabled-records window.
enum class DisabledKind { Material, PaymentKind, Unit, Warehouse, Supplier };

struct DisabledRecord {
    qint64 id = 0;  // in the common database
    QString code;   // as stored
};

// What every account set still uses of the records, one statement a set
// whatever their number. The current set is
// read through its open connection; every other set registered in ZT is
// opened for the check alone (server: its database; embedded: its file,
// read-only).
struct RecordUse {
    size_t record = 0;  // position in the records checked
    QString set;        // the set as the login list shows it: code, blank, name
    // The names of the vouchers, stock, plans or payables of the set that
    // name the record's code, each once, in a fixed order of the kind.
    QStringList uses;
};
struct RecordUseCheck {
    std::vector<RecordUse> uses;
    // A set that could not be opened, and why: nothing may be deleted then.
    QString unopenedSet;
    QString reason;
    bool clear() const { return uses.empty() && unopenedSet.isEmpty(); }
};
// Throws db::DbError when the common database or the current set fails.
RecordUseCheck recordUsesInSets(const Session& s, const db::Databases& dbs, DisabledKind kind,
                                const std::vector<DisabledRecord>& records);
// Why the records may not be deleted, under "对不起，选中的<what>不能删除：":
// one line per record and set that uses it ("[label] 仍被账套 [set] 的…使用"),
// or the set that could not be opened; empty when the check is clear.
// labels are the records' texts, in the records' order.
QString deleteRefusalText(const QString& what, const QStringList& labels, const RecordUseCheck& check);

// The common database's statements of the disabled-records window's master
// writes (see writeMaster), on its rows by ID. Restoring sets SF back to 0;
// deleting removes the rows. Only rows still disabled are acted on (another
// workstation may have restored or deleted some since the list was read);
// both give the records acted on, each with its code as the common database
// holds it, whose copies then follow.
std::vector<DisabledRecord> restoreRecords(const db::Connection& common, DisabledKind kind,
                                           const std::vector<DisabledRecord>& records);
std::vector<DisabledRecord> deleteRecords(const db::Connection& common, DisabledKind kind,
                                          const std::vector<DisabledRecord>& records);

// The master table of a kind.
common::MasterTable masterTableOf(DisabledKind kind);

// The records another workstation restored or deleted meanwhile, by their
// labels, under "对不起，选中的<what>中，下列记录已被其他工作站恢复使用或删除，
// 未能<done>：" (done: "恢复使用" or "删除"), one "[label]" a line; empty when
// there is none. labels are the records' texts, in the records' order.
QString changedElsewhereText(const QString& what, const QString& done, const QStringList& labels,
                             const std::vector<size_t>& changed);

}  // namespace vurn::masterdata
