#include "common/list_queries.h"

#include "common/posted_flag.h"

namespace vurn::common {

namespace {

struct HeadDef {
    ListKind list;
    const char* table;
    const char* partnerTable;   // nullptr: none
    const char* partnerColumn;
    const char* warehouseColumn;  // nullptr: none joined (transfers look theirs up)
    const char* postedColumn;
    bool periodic;
};

const HeadDef& def(VoucherKind k) {
    static const HeadDef defs[kVoucherKindCount] = {
        {ListKind::StockIn, "RKDT", "GYS", "GBH", "CBH", "XZ", true},
        {ListKind::StockOut, "LLDT", "LLDW", "LBH", "CBH", "XZ", true},
        {ListKind::PurchaseReturn, "THDT", "GYS", "GBH", "CBH", "XZ", true},
        {ListKind::ReturnToStock, "TKDT", "LLDW", "LBH", "CBH", "XZ", true},
        {ListKind::Arrival, "DHDT", "GYS", "GBH", "CBH", "SHBIT", false},
        {ListKind::Transfer, "CKDT", nullptr, nullptr, nullptr, "XZ", true},
        {ListKind::SpecAdjust, "GTDT", nullptr, nullptr, "CBH", "XZ", true},
        {ListKind::Scrap, "PFDT", nullptr, nullptr, "CBH", "XZ", true},
        {ListKind::Stocktake, "PYK", nullptr, nullptr, "CKBH", "SHBIT", true},
        {ListKind::OpeningBalance, "QCYET", nullptr, nullptr, "CKBH", "XZ", false},
    };
    return defs[int(k)];
}

// A master table as one name per code, so a code that two master rows share
// never shows a voucher twice.
QString oneNamePerCode(const QString& table) {
    return QStringLiteral("(SELECT BH, MAX(MC) AS MC FROM %1 GROUP BY BH)").arg(table);
}

// The aliases of the joined partner and warehouse names.
constexpr const char* kPartnerAlias = "P";
constexpr const char* kWarehouseAlias = "W";

}  // namespace

QString partnerNameColumn() { return QLatin1String(kPartnerAlias) + QStringLiteral(".MC"); }
QString warehouseNameColumn() { return QLatin1String(kWarehouseAlias) + QStringLiteral(".MC"); }

ListKind listOf(VoucherKind kind) { return def(kind).list; }

QString headTable(VoucherKind kind) { return QString::fromLatin1(def(kind).table); }

BoundQuery voucherListQuery(VoucherKind kind, const Session& s, const HeadSelection& sel) {
    const HeadDef& d = def(kind);
    const QString t = QString::fromLatin1(d.table);
    QString sql = QStringLiteral("SELECT %1.*").arg(t);
    QString from = t;
    if (d.partnerTable) {
        sql += QStringLiteral(", %1 AS PARTNERMC").arg(partnerNameColumn());
        from += QStringLiteral(" LEFT JOIN %1 %4 ON %4.BH = %2.%3")
                    .arg(oneNamePerCode(QLatin1String(d.partnerTable)), t, QLatin1String(d.partnerColumn),
                         QLatin1String(kPartnerAlias));
    }
    if (d.warehouseColumn) {
        sql += QStringLiteral(", %1 AS WAREHOUSEMC").arg(warehouseNameColumn());
        from += QStringLiteral(" LEFT JOIN %1 %4 ON %4.BH = %2.%3")
                    .arg(oneNamePerCode(QStringLiteral("CK")), t, QLatin1String(d.warehouseColumn),
                         QLatin1String(kWarehouseAlias));
    }
    if (kind == VoucherKind::Stocktake) {
        sql += QStringLiteral(", M.WZMC, M.WZGG, M.DW, M.PP, M.CD");
        from += QStringLiteral(" LEFT JOIN (SELECT WZBM, MAX(WZMC) AS WZMC, MAX(WZGG) AS WZGG, MAX(DW) AS DW, "
                               "MAX(PP) AS PP, MAX(CD) AS CD FROM WZLB GROUP BY WZBM) M ON M.WZBM = PYK.WZBM");
    }
    sql += QStringLiteral(" FROM ") + from;

    BoundQuery q;
    QStringList where;
    if (sel.currentPeriod && d.periodic) {
        where << QStringLiteral("%1.ZN = ? AND %1.ZY = ?").arg(t);
        q.values.emplace_back(s.CurYear.toLongLong());
        q.values.emplace_back(s.CurMonth.toLongLong());
    }
    if (sel.posted) {
        const QString flag = t + u'.' + QLatin1String(d.postedColumn);
        where << (*sel.posted ? postedCondition(flag) : unpostedCondition(flag));
    }
    if (!sel.condition.isEmpty()) {
        where << QStringLiteral("(%1)").arg(sel.condition);
        q.values.insert(q.values.end(), sel.values.begin(), sel.values.end());
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

    // The number column is the line's key; stocktake rows come by date.
    const QString number = kind == VoucherKind::Stocktake ? QStringLiteral("PYK.WZBM") : t + QStringLiteral(".BH");
    if (sel.order == HeadOrder::Date || kind == VoucherKind::Stocktake)
        sql += QStringLiteral(" ORDER BY %1.RQ ASC, %2 ASC, %1.ID ASC").arg(t, number);
    else
        sql += QStringLiteral(" ORDER BY %1 ASC, %2.ID ASC").arg(number, t);
    q.sql = sql;
    return q;
}

BoundQuery planListQuery(bool monthly) {
    return {monthly ? QStringLiteral("SELECT * FROM GCJHT_M ORDER BY RQ DESC, ID DESC")
                    : QStringLiteral("SELECT * FROM GCJHT_ALL ORDER BY RQ DESC, ID DESC"),
            {}};
}

BoundQuery instalmentListQuery(bool supplier, const Session& s) {
    return {supplier ? QStringLiteral("SELECT * FROM GYSFK WHERE ZN = ? AND ZY = ? ORDER BY RBH ASC, ID ASC")
                     : QStringLiteral("SELECT * FROM LLDWFK WHERE ZN = ? AND ZY = ? ORDER BY RBH ASC, ID ASC"),
            {db::Value(s.CurYear.toLongLong()), db::Value(s.CurMonth.toLongLong())}};
}

BoundQuery openingAmountListQuery(bool supplier) {
    return {supplier ? QStringLiteral("SELECT O.GYSBH AS BH, P.MC, O.ID, O.RQ, O.JE, O.ZD, O.SH FROM GYSYF O "
                                      "LEFT JOIN GYS P ON P.BH = O.GYSBH ORDER BY O.RQ ASC, O.ID ASC")
                     : QStringLiteral("SELECT O.LBH AS BH, P.MC, O.ID, O.RQ, O.JE, O.ZD, O.SH FROM LLDWYF O "
                                      "LEFT JOIN LLDW P ON P.BH = O.LBH ORDER BY O.RQ ASC, O.ID ASC"),
            {}};
}

BoundQuery supplierOffersQuery(const QString& supplierCode, bool produced) {
    return {QStringLiteral("SELECT O.WZBM, M.WZMC, M.WZGG, M.DW, M.CD, M.PP, O.DJ, O.SL, O.YS, O.BEI, O.ID FROM GYS_WZ O "
                           "LEFT JOIN (SELECT WZBM, MAX(WZMC) AS WZMC, MAX(WZGG) AS WZGG, MAX(DW) AS DW, MAX(CD) AS CD, "
                           "MAX(PP) AS PP FROM WZLB GROUP BY WZBM) M ON M.WZBM = O.WZBM "
                           "WHERE O.BH = ? AND %1 ORDER BY O.WZBM ASC, O.ID ASC")
                .arg(produced ? QStringLiteral("O.GS <> 0") : QStringLiteral("(O.GS = 0 OR O.GS IS NULL)")),
            {db::Value(supplierCode)}};
}

BoundQuery paymentKindListQuery() { return {QStringLiteral("SELECT * FROM FKLB ORDER BY BH ASC, ID ASC"), {}}; }

}  // namespace vurn::common
