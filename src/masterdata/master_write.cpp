/*
 * Carries one master-data change through two databases in a fixed order. writeMaster commits the
 * caller's write in the common database, then opens a second transaction on the account set, where
 * copyMasterRows brings over the changed rows and the optional setOnly step adds what that
 * database alone holds. Only the table and codes in MasterRows pass from the first step to the
 * second, so a write has to name each record it touched. setMasterFlag is one such write;
 * execExpectingRows and changedCodes let others stop before the commit when no row matched.
 */
#include "masterdata/master_write.h"

#include "base/failure_text.h"
#include "db/bound_list.h"
#include "db/lock_order.h"
#include "db/row_reader.h"

#include <utility>

namespace vurn::masterdata {

namespace {
thread_local std::function<void()> copyHeldBack;
}  // namespace

void beforeNextCopy(std::function<void()> meanwhile) { copyHeldBack = std::move(meanwhile); }

void execExpectingRows(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    if (c.exec(sql, values) == 0) throw NoRowError();
}

namespace {

// The codes a statement ending in "RETURNING <code column>" gives, read as
// the database holds them (not through Qt's driver).
QStringList returnedCodes(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    db::RowReader r(c, sql);
    r.exec(values);
    QStringList codes;
    while (r.next()) codes << r.text(0);
    return codes;
}

}  // namespace

QStringList changedCodes(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    const QStringList codes = returnedCodes(c, sql, values);
    if (codes.isEmpty()) throw NoRowError();
    return codes;
}

void setMasterFlag(db::Databases& dbs, common::MasterTable table, const QString& column, qint64 commonId,
                   const QString& listedCode, bool on) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ? RETURNING %3")
                            .arg(common::masterTableName(table), column, common::masterCodeColumn(table));
    writeMaster(dbs, [&](const db::Connection& c) {
        QStringList codes = returnedCodes(c, sql, {db::Flag{on}, commonId});
        // With an empty list the copy step would have no code to follow, and the deleted record's
        // copy would stay in the account set.
        if (codes.isEmpty()) codes << listedCode;
        return MasterRows{table, codes};
    });
}

QString copyFailureText(const db::DbError& e, const QString& notSaved) {
    // The login copies the master tables whole, so it brings their rows
    // back; nothing else.
    return failureText(QStringLiteral("公共资料已保存，但账套中的副本未能同步，重新登录账套后将自动同步。") + notSaved,
                       e.reason());
}

void writeMaster(db::Databases& dbs, const CommonWrite& write, const SetOnlyWrite& setOnly) {
    MasterRows changed;
    {
        db::Transaction tx(dbs.CommonDatabase);
        changed = write(dbs.CommonDatabase);
        tx.commit();
    }
    // The hook is emptied before it is called, so a master write made inside it does not run it
    // again.
    if (copyHeldBack) std::exchange(copyHeldBack, {})();
    try {
        const db::Connection& set = dbs.AccountSetDatabase;
        // Called ahead of the transaction but inside the try, so a db::DbError here also comes out
        // as CopyWriteError.
        common::readyMasterCopy(dbs.CommonDatabase, set);
        db::Transaction tx(dbs.AccountSetDatabase);
        const QStringList gone = common::copyMasterRows(dbs.CommonDatabase, set, changed.table, changed.codes);
        // A workstation that adds the supplier again meanwhile writes its
        // copy, material rows and all, after this one.
        if (changed.table == common::MasterTable::Supplier && !gone.isEmpty()) {
            const db::BoundList suppliers(set.engine(), gone);
            set.exec(QStringLiteral("DELETE FROM GYS_WZ WHERE BH ") + suppliers.in(), suppliers.values());
        }
        if (setOnly) {
            QStringList held;
            // For changed codes A and B with B in gone, held is A alone.
            for (const QString& code : db::inLockOrder(changed.codes))
                if (!gone.contains(code)) held << code;
            setOnly(set, held);
        }
        tx.commit();
    } catch (const db::DbError& e) {
        throw CopyWriteError(e);
    }
}

}  // namespace vurn::masterdata
