#include "masterdata/places/place_records.h"

#include "common/list_fill.h"

#include <QRegularExpression>

namespace vurn::masterdata {

QString paddedPaymentKindCode(const QString& typed) {
    const QString t = common::trimBlanks(typed);
    return t.size() >= 3 ? t : QString(3 - t.size(), u'0') + t;
}

void execExpectingRows(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    if (c.exec(sql, values) == 0) throw NoRowError();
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
    db::Statement s(c, QStringLiteral("UPDATE LLDW SET SF = 1 WHERE BH = ?"));
    for (const QString& code : codes) s.exec({code});
}

namespace {

struct Use {
    const char* table;
    const char* column;
    const char* what;
};

std::vector<Use> usesOf(DisabledKind kind) {
    switch (kind) {
    case DisabledKind::Warehouse:
        return {{"KC", "CKBH", "库存"},          {"RKDT", "CBH", "入库凭单"},    {"LLDT", "CBH", "出库凭单"},
                {"THDT", "CBH", "退货凭单"},     {"TKDT", "CBH", "退库凭单"},    {"PFDT", "CBH", "报废凭单"},
                {"GTDT", "CBH", "规调凭单"},     {"CKDT", "CCBH", "调库凭单"},   {"CKDT", "RCBH", "调库凭单"},
                {"DHDT", "CBH", "到货凭单"},     {"QCYET", "CKBH", "期初余额"},  {"PYK", "CKBH", "盘点盈亏"}};
    case DisabledKind::Supplier:
        return {{"RKDT", "GBH", "入库凭单"},   {"THDT", "GBH", "退货凭单"},   {"DHDT", "GBH", "到货凭单"},
                {"GYSYF", "GYSBH", "应付款项"}, {"GYSFK", "GYSBH", "分期付款"}};
    case DisabledKind::Unit:
        return {{"LLDT", "LBH", "出库凭单"},   {"TKDT", "LBH", "退库凭单"},
                {"LLDWYF", "LBH", "应收款项"}, {"LLDWFK", "LBH", "分期收款"}};
    case DisabledKind::PaymentKind:
        return {{"RKDT", "FKBH", "入库凭单"},  {"LLDT", "FKBH", "出库凭单"},
                {"GYSFK", "FKBH", "分期付款"}, {"LLDWFK", "FKBH", "分期收款"}};
    case DisabledKind::Material:
        return {{"KC", "WZBM", "库存"},          {"RKDM", "WZBM", "入库凭单"},   {"LLDM", "WZBM", "出库凭单"},
                {"THDM", "WZBM", "退货凭单"},    {"TKDM", "WZBM", "退库凭单"},   {"PFDM", "WZBM", "报废凭单"},
                {"GTDM", "CWZBM", "规调凭单"},   {"GTDM", "RWZBM", "规调凭单"},  {"CKDM", "WZBM", "调库凭单"},
                {"DHDM", "WZBM", "到货凭单"},    {"QCYEM", "WZBM", "期初余额"},  {"PYK", "WZBM", "盘点盈亏"},
                {"GCJHM_ALL", "WZBM", "工程计划"}, {"GCJHM_M", "WZBM", "月度计划"}};
    }
    return {};
}

struct KindTable {
    const char* table;
    const char* codeColumn;
};

KindTable tableOf(DisabledKind kind) {
    switch (kind) {
    case DisabledKind::Material: return {"WZLB", "WZBM"};
    case DisabledKind::PaymentKind: return {"FKLB", "BH"};
    case DisabledKind::Unit: return {"LLDW", "BH"};
    case DisabledKind::Warehouse: return {"CK", "BH"};
    case DisabledKind::Supplier: return {"GYS", "BH"};
    }
    return {"", ""};
}

}  // namespace

QStringList recordUses(const db::Connection& accountSet, DisabledKind kind, const QString& code) {
    QStringList uses;
    for (const Use& u : usesOf(kind)) {
        const QString what = QString::fromUtf8(u.what);
        if (uses.contains(what)) continue;
        // Table and column names come from the fixed list above.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(QLatin1String(u.table), QLatin1String(u.column));
        if (accountSet.scalar(sql, {code}).toLongLong() > 0) uses << what;
    }
    return uses;
}

namespace {

// The kind's statement on one database: by the common ID, or by the copy's code.
void runByRecord(const db::Connection& c, db::DatabaseKind k, DisabledKind kind,
                 const std::vector<DisabledRecord>& records, const char* byId, const char* byCode) {
    const KindTable t = tableOf(kind);
    const bool common = k == db::DatabaseKind::Common;
    // Table and column names come from the fixed table above.
    const QString sql = common ? QString::fromLatin1(byId).arg(QLatin1String(t.table))
                               : QString::fromLatin1(byCode).arg(QLatin1String(t.table), QLatin1String(t.codeColumn));
    db::Statement s(c, sql);
    for (const DisabledRecord& r : records) {
        if (common) s.exec({r.id});
        else s.exec({r.code});
    }
}

}  // namespace

void restoreRecords(const db::Connection& c, db::DatabaseKind k, DisabledKind kind,
                    const std::vector<DisabledRecord>& records) {
    runByRecord(c, k, kind, records, "UPDATE %1 SET SF = 0 WHERE ID = ?", "UPDATE %1 SET SF = 0 WHERE %2 = ?");
}

void deleteRecords(const db::Connection& c, db::DatabaseKind k, DisabledKind kind,
                   const std::vector<DisabledRecord>& records) {
    runByRecord(c, k, kind, records, "DELETE FROM %1 WHERE ID = ?", "DELETE FROM %1 WHERE %2 = ?");
    // A supplier's materials live in the account set only.
    if (k == db::DatabaseKind::AccountSet && kind == DisabledKind::Supplier) {
        db::Statement offers(c, QStringLiteral("DELETE FROM GYS_WZ WHERE BH = ?"));
        for (const DisabledRecord& r : records) offers.exec({r.code});
    }
}

}  // namespace vurn::masterdata
