#pragma once
// The writes and reads of the warehouse, payment-kind and unit windows and
// of the disabled-records window. No widgets and no messages: the windows
// gather their boxes into an entry and show what comes back.
//
// Every write is a master write (see writeMaster): the common database in
// one transaction, then the account set's copy in one transaction. They
// throw db::DbError when nothing was written (a code the common database
// already holds: DbError::Kind::DuplicateKey), NoRowError when a change met
// no row in the common database, CopyWriteError when only the common
// database holds the change. The common rows are found by code, as the
// copies are, except where an ID is given. Texts are cut to their columns'
// widths before they are written.

#include "common/list_kind.h"
#include "db/databases.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "platform/list_line.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::masterdata {

// The master tables of the place windows, for the code check.
enum class PlaceTable { Warehouse, PaymentKind, Unit };
// Whether the common database already holds the code in the table.
bool placeCodeExists(const db::Connection& common, PlaceTable table, const QString& code);

// Warehouses (CK). Texts as typed.
struct WarehouseEntry {
    QString code, name, person, remark;
};
void addWarehouse(db::Databases& dbs, const WarehouseEntry& e);
// Name, person and remark of the warehouse of e.code.
void changeWarehouse(db::Databases& dbs, const WarehouseEntry& e);
void disableWarehouse(db::Databases& dbs, const QString& code);

// Payment kinds (FKLB). The code as it is stored (see paddedPaymentKindCode).
struct PaymentKindEntry {
    QString code, name, remark;
};
void addPaymentKind(db::Databases& dbs, const PaymentKindEntry& e);
// Name and remark of the kind of e.code.
void changePaymentKind(db::Databases& dbs, const PaymentKindEntry& e);
// The common row by its ID, the copy by the code that row holds (the two
// IDs differ), or by `code` when the row is gone.
void disablePaymentKind(db::Databases& dbs, qint64 commonId, const QString& code);
// A stored kind's name and remark by its common ID, as stored.
struct StoredPaymentKind {
    QString name, remark;
};
std::optional<StoredPaymentKind> loadPaymentKind(const db::Connection& common, qint64 id);
// Whether the account set's copy of the kind is disabled; nothing when the
// copy has no such code.
std::optional<bool> paymentKindDisabled(const db::Connection& accountSet, const QString& code);

// Requisitioning units (LLDW): top units are the tree's nodes (MJ 0),
// extended units the list's rows (MJ 1). A unit's code (BH) is its parent's
// code followed by the typed code (TBH).
struct UnitEntry {
    QString typedCode;  // TBH
    QString code;       // BH
    QString name, shortName, contact, phone, address, region;
};
// Where a new unit goes: the parent's key (SJL) and its level (JB).
struct UnitPlace {
    QString parentKey;
    int level = 1;
};
void addUnit(db::Databases& dbs, const UnitEntry& e, const UnitPlace& place);
// Every field but the codes, of the unit of e.code.
void changeUnit(db::Databases& dbs, const UnitEntry& e);
// A top unit holds a code and a name; its other texts are empty.
void addTopUnit(db::Databases& dbs, const QString& typedCode, const QString& code, const QString& name,
                const UnitPlace& place);
void renameTopUnit(db::Databases& dbs, const QString& code, const QString& name);
// Disables the units of the codes (see unitSubtreeCodes for a top unit's).
void disableUnitCodes(db::Databases& dbs, const QStringList& codes);
// A stored unit by its common ID, texts as stored.
struct StoredUnit {
    qint64 id = 0;
    UnitEntry entry;
};
std::optional<StoredUnit> loadUnit(const db::Connection& common, qint64 id);
// The top unit's name as stored; empty when there is none.
QString unitName(const db::Connection& common, const QString& code);
// The distinct regions of the common database's units, without the empty one.
QStringList unitRegions(const db::Connection& common);

// The disabled-records window's list of a kind.
common::ListKind disabledListKind(DisabledKind kind);
// The kind's records of the common database whose SF is not 0, by code:
// categories and material items alike for materials. Each line holds the
// code as stored, the trimmed texts and last the common ID as text; it
// carries the ID, the code (NumberRole) and the disabled picture (2).
// Throws db::DbError.
std::vector<platform::ListLine> disabledRecordLines(const db::Databases& dbs, DisabledKind kind);

// The disabled-records window: restoring sets the records back in use;
// deleting removes them (a supplier with its material rows of the account
// set). Deleting does not check uses: see recordUsesInSets. Only records the
// common database still holds disabled are acted on; the positions in records
// of the others (another workstation restored or deleted them meanwhile) go
// to *changedElsewhere, in order, once the common database is written (so
// also when the copy then fails).
void restoreDisabled(db::Databases& dbs, DisabledKind kind, const std::vector<DisabledRecord>& records,
                     std::vector<size_t>* changedElsewhere = nullptr);
void deleteDisabled(db::Databases& dbs, DisabledKind kind, const std::vector<DisabledRecord>& records,
                    std::vector<size_t>* changedElsewhere = nullptr);

}  // namespace vurn::masterdata
