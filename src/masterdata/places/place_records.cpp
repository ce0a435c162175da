#include "masterdata/places/place_records.h"

#include "accountsets/account_sets.h"
#include "common/text.h"
#include "db/column_width.h"
#include "db/bound_list.h"
#include "db/document_kinds.h"
#include "db/lock_order.h"
#include "db/row_reader.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace vurn::masterdata {

QString paddedPaymentKindCode(const QString& typed) {
    const QString t = common::trimBlanks(typed);
    return t.size() >= 3 ? t : QString(3 - t.size(), u'0') + t;
}

QStringList unitSubtreeCodes(const db::Connection& common, const QString& topUnitCode) {
    QStringList codes{topUnitCode};
    QStringList parents{topUnitCode};
    db::Statement children(common, QStringLiteral("SELECT BH, MJ FROM LLDW WHERE SJL = ? ORDER BY BH"));
    // A parent key names its node's code after "J"; a loop in broken data
    // stops at a code already taken.
    while (!parents.isEmpty()) {
        const QString parent = parents.takeFirst();
        children.exec({QStringLiteral("J") + parent});
        while (children.next()) {
            const QString code = children.text(0);
            if (codes.contains(code)) continue;
            codes << code;
            if (children.integer(1) == 0) parents << code;
        }
    }
    return codes;
}

void disableUnits(const db::Connection& c, const QStringList& codes) {
    if (codes.isEmpty()) return;
    const db::BoundList list(c.engine(), codes);
    const QString rows = db::rowsInLockOrder(c.engine(), QStringLiteral("LLDW"), QStringLiteral("BH ") + list.in());
    c.exec(QStringLiteral("UPDATE LLDW SET SF = 1 WHERE ID IN (%1)").arg(rows), list.values());
}

namespace {

struct Use {
    QString table;
    const char* column;
    const char* what;
};

// The kinds' tables come from the kind catalogue.
std::vector<Use> usesOf(DisabledKind kind) {
    using K = db::DocumentKind;
    const auto h = [](K k) { return db::headTableOf(k); };
    const auto l = [](K k) { return db::lineTableOf(k); };
    switch (kind) {
    case DisabledKind::Warehouse:
        return {{QStringLiteral("KC"), "CKBH", "库存"}, {h(K::StockIn), "CBH", "入库凭单"},
                {h(K::StockOut), "CBH", "出库凭单"}, {h(K::PurchaseReturn), "CBH", "退货凭单"},
                {h(K::ReturnToStock), "CBH", "退库凭单"}, {h(K::Scrap), "CBH", "报废凭单"},
                {h(K::SpecAdjust), "CBH", "规调凭单"}, {h(K::Transfer), "CCBH", "调库凭单"},
                {h(K::Transfer), "RCBH", "调库凭单"}, {h(K::Arrival), "CBH", "到货凭单"},
                {h(K::OpeningBalance), "CKBH", "期初余额"}, {h(K::Stocktake), "CKBH", "盘点盈亏"}};
    case DisabledKind::Supplier:
        return {{h(K::StockIn), "GBH", "入库凭单"}, {h(K::PurchaseReturn), "GBH", "退货凭单"},
                {h(K::Arrival), "GBH", "到货凭单"}, {h(K::OpeningPayable), "GYSBH", "应付款项"},
                {h(K::SupplierInstalment), "GYSBH", "分期付款"}};
    case DisabledKind::Unit:
        return {{h(K::StockOut), "LBH", "出库凭单"}, {h(K::ReturnToStock), "LBH", "退库凭单"},
                {h(K::OpeningReceivable), "LBH", "应收款项"}, {h(K::UnitInstalment), "LBH", "分期收款"}};
    case DisabledKind::PaymentKind:
        return {{h(K::StockIn), "FKBH", "入库凭单"}, {h(K::StockOut), "FKBH", "出库凭单"},
                {h(K::SupplierInstalment), "FKBH", "分期付款"}, {h(K::UnitInstalment), "FKBH", "分期收款"}};
    case DisabledKind::Material:
        return {{QStringLiteral("KC"), "WZBM", "库存"}, {l(K::StockIn), "WZBM", "入库凭单"},
                {l(K::StockOut), "WZBM", "出库凭单"}, {l(K::PurchaseReturn), "WZBM", "退货凭单"},
                {l(K::ReturnToStock), "WZBM", "退库凭单"}, {l(K::Scrap), "WZBM", "报废凭单"},
                {l(K::SpecAdjust), "CWZBM", "规调凭单"}, {l(K::SpecAdjust), "RWZBM", "规调凭单"},
                {l(K::Transfer), "WZBM", "调库凭单"}, {l(K::Arrival), "WZBM", "到货凭单"},
                {l(K::OpeningBalance), "WZBM", "期初余额"}, {h(K::Stocktake), "WZBM", "盘点盈亏"},
                {l(K::ProjectPlan), "WZBM", "工程计划"}, {l(K::MonthPlan), "WZBM", "月度计划"}};
    }
    return {};
}

}  // namespace

namespace {

// Which of the codes the uses name in one set, in one statement: each code
// as the list binds it (so it is found as the same code bound alone finds
// it) with a bit for each use that names it, in the uses' order.
QHash<QString, quint32> namedCodes(const db::Connection& set, const std::vector<Use>& uses, const db::BoundList& codes) {
    if (uses.size() > 32) throw db::DbError::fault(QStringLiteral("more uses than bits"));
    QStringList asks;
    for (size_t u = 0; u < uses.size(); ++u)
        // Table and column names come from the kind catalogue and the fixed list above.
        asks << QStringLiteral("SELECT %1 AS U, K.C FROM K WHERE EXISTS (SELECT 1 FROM %2 T WHERE T.%3 = K.C)")
                    .arg(u)
                    .arg(uses[u].table, QLatin1String(uses[u].column));
    // A code the list holds twice is looked up twice: cheaper than making
    // the codes distinct first, which misleads the server's estimates.
    db::RowReader r(set, QStringLiteral("WITH K(C) AS MATERIALIZED (%1) %2")
                             .arg(codes.rows(QStringLiteral("C")), asks.join(QStringLiteral(" UNION ALL "))));
    r.exec(codes.values());
    QHash<QString, quint32> named;
    while (r.next()) named[r.text(1)] |= quint32(1) << r.integer(0);
    return named;
}

// A set other than the current one, opened for the check alone.
db::Connection openOtherSet(const Session& s, const QString& code) {
    if (!accountsets::IsValidSetCode(code)) throw db::DbError::sentence(QStringLiteral("账套编号无效"));
    if (s.isServerMode()) return db::Connection::openPostgres(db::serverParams(s, db::AccountSetDatabaseName(code)));
    return db::Connection::openSqliteReadOnly(db::AccountSetFilePath(code));
}

// Each record's uses in the uses' order, each name once (a transfer names a
// warehouse in two columns).
void addUses(RecordUseCheck& check, const db::Connection& set, const QString& setText, DisabledKind kind,
             const std::vector<DisabledRecord>& records) {
    const std::vector<Use> uses = usesOf(kind);
    QStringList codes;
    codes.reserve(qsizetype(records.size()));
    for (const DisabledRecord& r : records) codes << r.code;
    const QHash<QString, quint32> named = namedCodes(set, uses, db::BoundList(set.engine(), codes));
    if (named.isEmpty()) return;
    QStringList whats;
    for (const Use& u : uses) whats << QString::fromUtf8(u.what);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto bits = named.constFind(db::withoutUnstoredCharacters(records[i].code));
        if (bits == named.cend()) continue;
        QStringList found;
        for (size_t u = 0; u < uses.size(); ++u)
            if ((*bits >> u) & 1 && !found.contains(whats[qsizetype(u)])) found << whats[qsizetype(u)];
        if (!found.isEmpty()) check.uses.push_back({i, setText, std::move(found)});
    }
}

}  // namespace

RecordUseCheck recordUsesInSets(const Session& s, const db::Databases& dbs, DisabledKind kind,
                                const std::vector<DisabledRecord>& records) {
    RecordUseCheck check;
    if (records.empty()) return check;
    const std::vector<accountsets::AccountSetEntry> sets = accountsets::ListAccountSets(dbs.CommonDatabase);
    // The current set by its open connection, even when ZT does not list it.
    QString currentText = accountsets::AccountSetEntry{s.CurSetCode, s.CurSetName}.entryText();
    for (const accountsets::AccountSetEntry& e : sets)
        if (e.code == s.CurSetCode) currentText = e.entryText();
    addUses(check, dbs.AccountSetDatabase, currentText, kind, records);
    for (const accountsets::AccountSetEntry& e : sets) {
        if (e.code == s.CurSetCode) continue;
        try {
            const db::Connection set = openOtherSet(s, e.code);
            addUses(check, set, e.entryText(), kind, records);
        } catch (const db::DbError& failure) {
            check.unopenedSet = e.entryText();
            check.reason = failure.userText();
            return check;
        }
    }
    // Each record's sets together, in the sets' order.
    std::stable_sort(check.uses.begin(), check.uses.end(),
                     [](const RecordUse& a, const RecordUse& b) { return a.record < b.record; });
    return check;
}

QString deleteRefusalText(const QString& what, const QStringList& labels, const RecordUseCheck& check) {
    if (check.clear()) return {};
    QString text = QStringLiteral("对不起，选中的") + what + QStringLiteral("不能删除：");
    if (!check.unopenedSet.isEmpty())
        return text + QStringLiteral("\r账套 [") + check.unopenedSet + QStringLiteral("] 无法打开：") + check.reason;
    for (const RecordUse& u : check.uses)
        text += QStringLiteral("\r[") + labels.value(qsizetype(u.record)) + QStringLiteral("] 仍被账套 [") + u.set +
                QStringLiteral("] 的") + u.uses.join(QStringLiteral("、")) + QStringLiteral("使用");
    return text;
}

QString changedElsewhereText(const QString& what, const QString& done, const QStringList& labels,
                             const std::vector<size_t>& changed) {
    if (changed.empty()) return {};
    QString text = QStringLiteral("对不起，选中的") + what + QStringLiteral("中，下列记录已被其他工作站恢复使用或删除，未能") +
                   done + QStringLiteral("：");
    for (size_t i : changed) text += QStringLiteral("\r[") + labels.value(qsizetype(i)) + QStringLiteral("]");
    return text;
}

namespace {

// The kind's statement on the common rows by ID, on those still disabled,
// all in one (`sql` names the table, %1, the rows, %2, and the code column
// it gives back, %3): the rows taken one after the other by ID, then acted on
// at once. Gives the records it acted on, in their lock order, each with its
// code as the common database holds it: the code a list shows may have lost
// a character no engine stores (Qt's driver reads U+FFFF from SQLite as
// U+FFFD), and the copy follows the code as stored.
std::vector<DisabledRecord> runByRecord(const db::Connection& common, DisabledKind kind,
                                        const std::vector<DisabledRecord>& records, const char* sql) {
    const std::vector<DisabledRecord> sorted = db::inLockOrder(records, &DisabledRecord::id);
    if (sorted.empty()) return {};
    std::vector<qint64> ids;
    for (const DisabledRecord& r : sorted) ids.push_back(r.id);
    const db::BoundList list(common.engine(), ids);
    // The table name comes from the fixed list of master tables.
    const QString table = common::masterTableName(masterTableOf(kind));
    const QString rows = db::rowsInLockOrder(common.engine(), table, QStringLiteral("ID %1 AND SF <> 0").arg(list.in()));
    db::RowReader s(common, QString::fromLatin1(sql).arg(table, rows, common::masterCodeColumn(masterTableOf(kind))));
    s.exec(list.values());
    QHash<qint64, QString> acted;
    while (s.next()) acted.insert(s.integer(0), s.text(1));
    std::vector<DisabledRecord> done;
    for (const DisabledRecord& r : sorted) {
        const auto code = acted.constFind(r.id);
        if (code != acted.cend()) done.push_back({r.id, *code});
    }
    return done;
}

}  // namespace

std::vector<DisabledRecord> restoreRecords(const db::Connection& common, DisabledKind kind,
                                           const std::vector<DisabledRecord>& records) {
    return runByRecord(common, kind, records, "UPDATE %1 SET SF = 0 WHERE ID IN (%2) RETURNING ID, %3");
}

std::vector<DisabledRecord> deleteRecords(const db::Connection& common, DisabledKind kind,
                                          const std::vector<DisabledRecord>& records) {
    return runByRecord(common, kind, records, "DELETE FROM %1 WHERE ID IN (%2) RETURNING ID, %3");
}

common::MasterTable masterTableOf(DisabledKind kind) {
    switch (kind) {
    case DisabledKind::Material: return common::MasterTable::Material;
    case DisabledKind::PaymentKind: return common::MasterTable::PaymentKind;
    case DisabledKind::Unit: return common::MasterTable::Unit;
    case DisabledKind::Warehouse: return common::MasterTable::Warehouse;
    case DisabledKind::Supplier: return common::MasterTable::Supplier;
    }
    return common::MasterTable::Material;
}

}  // namespace vurn::masterdata
