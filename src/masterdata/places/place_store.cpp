/*
 * Stores and reads the warehouse (CK), payment-kind (FKLB) and unit (LLDW) master rows, and lists,
 * restores or deletes the disabled records of five kinds. Entries typed for an add or a change are
 * first fitted to their column widths. A write then runs its statement in a writeMaster callback,
 * which returns the table and the codes touched so that the copies can follow. Disabling keeps the
 * row and sets SF; restoring and deleting act only on rows where SF is still set. Reads go
 * straight to the connection they are given.
 */
#include "masterdata/places/place_store.h"

#include "common/list_fill.h"
#include "db/column_width.h"
#include "masterdata/master_write.h"

#include <QSet>

namespace vurn::masterdata {

namespace {

// Texts are held to their columns' widths, so both engines store the same.
QString fitted(const char* table, const char* column, const QString& text) {
    // The width is looked up by table and column name, so the pair given must be the column the
    // text is later bound to.
    return db::fitTextColumn(db::DatabaseKind::Common, QLatin1String(table), QLatin1String(column), text);
}

// The braces fill the entry by position: the order here must stay that of the WarehouseEntry
// members, or texts land in the wrong fields without a compile error.
WarehouseEntry fittedWarehouse(const WarehouseEntry& e) {
    return {fitted("CK", "BH", e.code), fitted("CK", "MC", e.name), fitted("CK", "RY", e.person),
            fitted("CK", "BEI", e.remark)};
}

PaymentKindEntry fittedPaymentKind(const PaymentKindEntry& e) {
    return {fitted("FKLB", "BH", e.code), fitted("FKLB", "MC", e.name), fitted("FKLB", "BEI", e.remark)};
}

// Same positional rule, with eight texts. The order is the members' order, which differs from the
// column order in the INSERT and UPDATE statements below.
UnitEntry fittedUnit(const UnitEntry& e) {
    return {fitted("LLDW", "TBH", e.typedCode), fitted("LLDW", "BH", e.code),     fitted("LLDW", "MC", e.name),
            fitted("LLDW", "JC", e.shortName),  fitted("LLDW", "LXR", e.contact), fitted("LLDW", "DH", e.phone),
            fitted("LLDW", "DZ", e.address),    fitted("LLDW", "DQ", e.region)};
}

using common::MasterTable;

// A change of the row of a code: the common database must hold it.
void changePlaceRow(db::Databases& dbs, MasterTable table, const QString& code, const QString& sql,
                    const std::vector<db::Value>& values) {
    writeMaster(dbs, [&](const db::Connection& c) {
        execExpectingRows(c, sql, values);
        return MasterRows{table, {code}};
    });
}

// For inserts and for disabling a warehouse. Unlike changePlaceRow it does not ask whether a row
// was touched: an UPDATE that matches no row still reports its code.
void writePlaceRow(db::Databases& dbs, MasterTable table, const QString& code, const QString& sql,
                   const std::vector<db::Value>& values) {
    writeMaster(dbs, [&](const db::Connection& c) {
        c.exec(sql, values);
        return MasterRows{table, {code}};
    });
}

}  // namespace

// SF is not part of the condition, so the code of a disabled record counts as taken as well.
bool placeCodeExists(const db::Connection& common, PlaceTable table, const QString& code) {
    const QString sql = table == PlaceTable::Warehouse     ? QStringLiteral("SELECT COUNT(*) FROM CK WHERE BH = ?")
                        : table == PlaceTable::PaymentKind ? QStringLiteral("SELECT COUNT(*) FROM FKLB WHERE BH = ?")
                                                           : QStringLiteral("SELECT COUNT(*) FROM LLDW WHERE BH = ?");
    return common.scalar(sql, {code}).toLongLong() != 0;
}

void addWarehouse(db::Databases& dbs, const WarehouseEntry& typed) {
    const WarehouseEntry e = fittedWarehouse(typed);
    // The fitted code is both inserted and reported, so the copy is looked up under the code the
    // row really has. SF starts at 0, in use.
    writePlaceRow(dbs, MasterTable::Warehouse, e.code, QStringLiteral("INSERT INTO CK(BH,MC,RY,BEI,SF) VALUES(?,?,?,?,0)"),
              {e.code, e.name, e.person, e.remark});
}

// The code only selects the row and is never changed here; SF is left as it is, so changing a
// disabled warehouse does not restore it. The code is fitted as in addWarehouse, so that it finds
// the row stored then.
void changeWarehouse(db::Databases& dbs, const WarehouseEntry& typed) {
    const WarehouseEntry e = fittedWarehouse(typed);
    changePlaceRow(dbs, MasterTable::Warehouse, e.code, QStringLiteral("UPDATE CK SET MC = ?, RY = ?, BEI = ? WHERE BH = ?"),
              {e.name, e.person, e.remark, e.code});
}

// The row stays and moves to the list disabledRecordLines reads. Repeating the call changes
// nothing further in the row.
void disableWarehouse(db::Databases& dbs, const QString& code) {
    writePlaceRow(dbs, MasterTable::Warehouse, code, QStringLiteral("UPDATE CK SET SF = 1 WHERE BH = ?"), {code});
}

void addPaymentKind(db::Databases& dbs, const PaymentKindEntry& typed) {
    const PaymentKindEntry e = fittedPaymentKind(typed);
    writePlaceRow(dbs, MasterTable::PaymentKind, e.code, QStringLiteral("INSERT INTO FKLB(BH,MC,BEI,SF) VALUES(?,?,?,0)"),
                  {e.code, e.name, e.remark});
}

void changePaymentKind(db::Databases& dbs, const PaymentKindEntry& typed) {
    const PaymentKindEntry e = fittedPaymentKind(typed);
    changePlaceRow(dbs, MasterTable::PaymentKind, e.code, QStringLiteral("UPDATE FKLB SET MC = ?, BEI = ? WHERE BH = ?"),
                   {e.name, e.remark, e.code});
}

// Unlike a warehouse or a unit, a payment kind is named by its row ID in the common database
// together with its code.
void disablePaymentKind(db::Databases& dbs, qint64 commonId, const QString& code) {
    setMasterFlag(dbs, MasterTable::PaymentKind, QStringLiteral("SF"), commonId, code, true);
}

// Empty when no row has the ID, for example after another workstation deleted it. A disabled kind
// is loaded like any other.
std::optional<StoredPaymentKind> loadPaymentKind(const db::Connection& common, qint64 id) {
    db::Statement s(common, QStringLiteral("SELECT MC, BEI FROM FKLB WHERE ID = ?"));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return StoredPaymentKind{s.text(0), s.text(1)};
}

// Asks the account set's own copy, not the common database. There are three answers: no such code
// (empty), disabled (true), in use (false). Testing the optional alone only tells whether the code
// exists; the flag is the value inside.
std::optional<bool> paymentKindDisabled(const db::Connection& accountSet, const QString& code) {
    db::Statement s(accountSet, QStringLiteral("SELECT SF FROM FKLB WHERE BH = ?"));
    s.exec({code});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

void addUnit(db::Databases& dbs, const UnitEntry& typed, const UnitPlace& place) {
    const UnitEntry e = fittedUnit(typed);
    // MJ is 1, which makes the unit a leaf: unitSubtreeCodes takes its code but does not look
    // below it. The parent key is stored as given and must be "J" plus the parent's code, so a
    // unit under 01 needs J01 to be found. The unit's own code is bound twice, for BH and for FLM.
    writePlaceRow(dbs, MasterTable::Unit, e.code,
              QStringLiteral("INSERT INTO LLDW(TBH,BH,MC,DZ,DH,LXR,JC,DQ,SF,SJL,FLM,MJ,JB) "
                             "VALUES(?,?,?,?,?,?,?,?,0,?,?,1,?)"),
              {e.typedCode, e.code, e.name, e.address, e.phone, e.contact, e.shortName, e.region, place.parentKey, e.code,
               place.level});
}

// TBH, BH, SJL and JB are not in the statement, so a unit keeps its codes and its place in the
// tree.
void changeUnit(db::Databases& dbs, const UnitEntry& typed) {
    const UnitEntry e = fittedUnit(typed);
    changePlaceRow(dbs, MasterTable::Unit, e.code,
                   QStringLiteral("UPDATE LLDW SET MC = ?, DZ = ?, DH = ?, LXR = ?, JC = ?, DQ = ? WHERE BH = ?"),
              {e.name, e.address, e.phone, e.contact, e.shortName, e.region, e.code});
}

// Differs from addUnit in storing MJ as 0, which lets unitSubtreeCodes descend into the units
// below it, and in leaving the address, contact and region columns as empty texts.
void addTopUnit(db::Databases& dbs, const QString& typedCode, const QString& code, const QString& name,
                const UnitPlace& place) {
    const QString fittedCode = fitted("LLDW", "BH", code);
    writePlaceRow(dbs, MasterTable::Unit, fittedCode,
              QStringLiteral("INSERT INTO LLDW(TBH,BH,MC,DZ,DH,LXR,JC,DQ,SJL,FLM,MJ,SF,JB) "
                             "VALUES(?,?,?,'','','','','',?,?,0,0,?)"),
              {fitted("LLDW", "TBH", typedCode), fittedCode, fitted("LLDW", "MC", name), place.parentKey, fittedCode,
               place.level});
}

// Units below point to the code, not the name, so renaming leaves them attached.
void renameTopUnit(db::Databases& dbs, const QString& code, const QString& name) {
    changePlaceRow(dbs, MasterTable::Unit, code, QStringLiteral("UPDATE LLDW SET MC = ? WHERE BH = ?"),
                   {fitted("LLDW", "MC", name), code});
}

// Only the codes listed are disabled. To take a whole branch, the caller passes what
// unitSubtreeCodes gives, and all of it goes into one master write.
void disableUnitCodes(db::Databases& dbs, const QStringList& codes) {
    writeMaster(dbs, [&](const db::Connection& c) {
        disableUnits(c, codes);
        return MasterRows{MasterTable::Unit, codes};
    });
}

std::optional<StoredUnit> loadUnit(const db::Connection& common, qint64 id) {
    db::Statement s(common, QStringLiteral("SELECT ID, TBH, BH, MC, JC, LXR, DH, DZ, DQ FROM LLDW WHERE ID = ?"));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    StoredUnit u;
    u.id = s.integer(0);
    // Column 0 is the ID, so the texts start at 1. They are selected in the order of the UnitEntry
    // members: text(4), for instance, is JC and fills the short name.
    u.entry = {s.text(1), s.text(2), s.text(3), s.text(4), s.text(5), s.text(6), s.text(7), s.text(8)};
    return u;
}

QString unitName(const db::Connection& common, const QString& code) {
    return common.scalar(QStringLiteral("SELECT MC FROM LLDW WHERE BH = ?"), {code}).toString();
}

// Grouping gives each region once, disabled units included. The group of NULL regions is skipped.
QStringList unitRegions(const db::Connection& common) {
    QStringList out;
    db::Statement s(common, QStringLiteral("SELECT DQ FROM LLDW GROUP BY DQ ORDER BY DQ"));
    s.exec({});
    while (s.next())
        if (!s.isNull(0)) out << s.text(0);
    return out;
}

common::ListKind disabledListKind(DisabledKind kind) {
    switch (kind) {
    case DisabledKind::Material: return common::ListKind::DisabledMaterials;
    case DisabledKind::PaymentKind: return common::ListKind::DisabledPaymentKinds;
    case DisabledKind::Unit: return common::ListKind::DisabledUnits;
    case DisabledKind::Warehouse: return common::ListKind::DisabledWarehouses;
    case DisabledKind::Supplier: return common::ListKind::DisabledSuppliers;
    }
    return common::ListKind::DisabledMaterials;
}

// Each query selects the ID last, after the columns meant for display; restoring and deleting
// later find their rows by ID. The columns are read under the list kind from disabledListKind, so
// a query and its list kind have to be changed together.
std::vector<platform::ListLine> disabledRecordLines(const db::Databases& dbs, DisabledKind kind) {
    QString sql;
    switch (kind) {
    case DisabledKind::Material:
        sql = QStringLiteral("SELECT WZBM, WZMC, WZGG, DW, CD, PP, ID FROM WZLB WHERE SF<>0 ORDER BY WZBM ASC");
        break;
    case DisabledKind::PaymentKind:
        sql = QStringLiteral("SELECT BH, MC, BEI, ID FROM FKLB WHERE SF<>0 ORDER BY BH ASC");
        break;
    case DisabledKind::Unit:
        sql = QStringLiteral("SELECT BH, MC, JC, DQ, DZ, LXR, DH, ID FROM LLDW WHERE SF<>0 ORDER BY BH ASC");
        break;
    case DisabledKind::Warehouse:
        sql = QStringLiteral("SELECT BH, MC, RY, BEI, ID FROM CK WHERE SF<>0 ORDER BY BH ASC");
        break;
    case DisabledKind::Supplier:
        sql = QStringLiteral("SELECT BH, MC, LXR, DH, ID FROM GYS WHERE SF<>0 ORDER BY BH ASC");
        break;
    }
    return common::readListLines(disabledListKind(kind), dbs, {sql, {}});
}

namespace {

using DisabledWrite = std::vector<DisabledRecord> (*)(const db::Connection&, DisabledKind,
                                                      const std::vector<DisabledRecord>&);

// The copies of the records the common database acted on follow it.
void writeDisabled(db::Databases& dbs, DisabledKind kind, const std::vector<DisabledRecord>& records,
                   std::vector<size_t>* changedElsewhere, DisabledWrite write) {
    writeMaster(dbs, [&](const db::Connection& c) {
        // Gives back only the rows that were still disabled, in lock order rather than the
        // caller's order, with their codes as stored.
        const std::vector<DisabledRecord> done = write(c, kind, records);
        // The caller may pass null when it does not need the report. Clearing first drops whatever
        // the vector held before.
        if (changedElsewhere) {
            changedElsewhere->clear();
            QSet<qint64> acted;
            for (const DisabledRecord& r : done) acted.insert(r.id);
            // Reports positions in records, not IDs, because changedElsewhereText looks up its
            // labels by position. With IDs 7, 9 and 12 asked for and 7 and 12 acted on, the result
            // is position 1.
            for (size_t i = 0; i < records.size(); ++i)
                if (!acted.contains(records[i].id)) changedElsewhere->push_back(i);
        }
        MasterRows rows{masterTableOf(kind), {}};
        // Only records acted on are reported, so the copies of a record another workstation has
        // restored meanwhile are not touched on its account.
        for (const DisabledRecord& r : done) rows.codes << r.code;
        return rows;
    });
}

}  // namespace

void restoreDisabled(db::Databases& dbs, DisabledKind kind, const std::vector<DisabledRecord>& records,
                     std::vector<size_t>* changedElsewhere) {
    writeDisabled(dbs, kind, records, changedElsewhere, &restoreRecords);
}

// Does not check whether an account set still uses the codes. recordUsesInSets answers that, and
// has to be asked before this is called.
void deleteDisabled(db::Databases& dbs, DisabledKind kind, const std::vector<DisabledRecord>& records,
                    std::vector<size_t>* changedElsewhere) {
    writeDisabled(dbs, kind, records, changedElsewhere, &deleteRecords);
}

}  // namespace vurn::masterdata
