#include "common/list_queries.h"

#include "common/posted_flag.h"

namespace vurn::common {

namespace {

// The flag a list's posted selection reads: the posted flag, or the
// arrival's audit mark.
QString postedFlag(const db::DocumentKindDef& k) { return k.postedColumn.isEmpty() ? k.auditedColumn : k.postedColumn; }

// Lists of one period: all kinds with a period but opening balances, which
// list every head.
bool listsOnePeriod(const db::DocumentKindDef& k) { return k.hasPeriod() && k.kind != VoucherKind::OpeningBalance; }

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

ListKind listOf(VoucherKind kind) { return ListKind(int(kind)); }

QString headTable(VoucherKind kind) { return db::headTableOf(kind); }

BoundQuery voucherListQuery(VoucherKind kind, const Session& s, const HeadSelection& sel) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    const QString& t = k.headTable;
    QString sql = QStringLiteral("SELECT %1.*").arg(t);
    QString from = t;
    // The joined names neither drop nor repeat a head (one name per code),
    // so the IDs alone need them only for a condition that reads them.
    const bool joins = !sel.page.idsOnly || (!sel.condition.isEmpty() && !sel.conditionOnHeadOnly);
    if (sel.page.idsOnly) sql = QStringLiteral("SELECT %1.ID").arg(t);
    if (joins && k.partner != db::PartnerSide::None) {
        sql += QStringLiteral(", %1 AS PARTNERMC").arg(partnerNameColumn());
        from += QStringLiteral(" LEFT JOIN %1 %4 ON %4.BH = %2.%3")
                    .arg(oneNamePerCode(db::partnerTable(k.partner)), t, k.partnerColumn, QLatin1String(kPartnerAlias));
    }
    // A head of one warehouse shows its name; transfers look theirs up.
    if (joins && k.warehouseColumns.size() == 1) {
        sql += QStringLiteral(", %1 AS WAREHOUSEMC").arg(warehouseNameColumn());
        from += QStringLiteral(" LEFT JOIN %1 %4 ON %4.BH = %2.%3")
                    .arg(oneNamePerCode(QStringLiteral("CK")), t, k.warehouseColumns.front(), QLatin1String(kWarehouseAlias));
    }
    if (kind == VoucherKind::Stocktake && joins) {
        sql += QStringLiteral(", M.WZMC, M.WZGG, M.DW, M.PP, M.CD");
        from += QStringLiteral(" LEFT JOIN (SELECT WZBM, MAX(WZMC) AS WZMC, MAX(WZGG) AS WZGG, MAX(DW) AS DW, "
                               "MAX(PP) AS PP, MAX(CD) AS CD FROM WZLB GROUP BY WZBM) M ON M.WZBM = %1")
                    .arg(k.head(k.lineCodeColumn));
    }
    BoundQuery q;
    QStringList where;
    if (sel.currentPeriod && listsOnePeriod(k)) {
        where << QStringLiteral("%1 = ? AND %2 = ?").arg(k.head(k.yearColumn), k.head(k.monthColumn));
        q.values.emplace_back(s.CurYear.toLongLong());
        q.values.emplace_back(s.CurMonth.toLongLong());
    }
    if (sel.posted) {
        const QString flag = k.head(postedFlag(k));
        where << (*sel.posted ? postedCondition(flag) : unpostedCondition(flag));
    }
    if (!sel.condition.isEmpty()) {
        where << QStringLiteral("(%1)").arg(sel.condition);
        q.values.insert(q.values.end(), sel.values.begin(), sel.values.end());
    }
    if (!sel.page.ids.empty()) {
        where << QStringLiteral("%1.ID IN (%2)").arg(t, QStringLiteral("?,").repeated(qsizetype(sel.page.ids.size())).chopped(1));
        for (qint64 id : sel.page.ids) q.values.emplace_back(id);
    }
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

    // The number column is the line's key; stocktake rows, which have none,
    // come by date and material.
    QString number = k.head(k.isNumbered() ? k.numberColumn : k.lineCodeColumn);
    const QString date = k.head(k.dateColumn);
    // One period's heads are few: they are found by the period's index and
    // sorted, not by walking the number index over every head of the table
    // (the expression orders exactly as the column does).
    if (sel.currentPeriod && listsOnePeriod(k)) number += QStringLiteral(" || ''");
    // A page of IDs comes unordered: its reader orders it.
    QString order;
    if (sel.page.ids.empty()) {
        if (sel.order == HeadOrder::Date || !k.isNumbered())
            order = QStringLiteral(" ORDER BY %1 ASC, %2 ASC, %3.ID ASC").arg(date, number, t);
        else
            order = QStringLiteral(" ORDER BY %1 ASC, %2.ID ASC").arg(number, t);
    }
    const QString limit =
        sel.page.firstRows > 0 && sel.page.ids.empty() ? QStringLiteral(" LIMIT %1").arg(qulonglong(sel.page.firstRows)) : QString();
    // The first rows of a long list are chosen from the heads alone and only
    // they are joined to their names: joining every head of the selection
    // before choosing costs more than the choice. The chosen heads keep the
    // head table's name, so the columns read as they would.
    if (!limit.isEmpty() && from != t && (sel.condition.isEmpty() || sel.conditionOnHeadOnly)) {
        const QString chosen = QStringLiteral("(SELECT * FROM %1%2%3%4) %1").arg(t, filter, order, limit);
        q.sql = sql + QStringLiteral(" FROM ") + chosen + from.mid(t.size()) + order;
        return q;
    }
    q.sql = sql + QStringLiteral(" FROM ") + from + filter + order + limit;
    return q;
}

BoundQuery planListQuery(bool monthly) {
    const db::DocumentKindDef& k = db::documentKind(monthly ? VoucherKind::MonthPlan : VoucherKind::ProjectPlan);
    return {QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC, ID DESC").arg(k.headTable, k.dateColumn), {}};
}

BoundQuery instalmentListQuery(bool supplier, const Session& s) {
    const db::DocumentKindDef& k =
        db::documentKind(supplier ? VoucherKind::SupplierInstalment : VoucherKind::UnitInstalment);
    return {QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY %4 ASC, ID ASC")
                .arg(k.headTable, k.yearColumn, k.monthColumn, k.numberColumn),
            {db::Value(s.CurYear.toLongLong()), db::Value(s.CurMonth.toLongLong())}};
}

BoundQuery openingAmountListQuery(bool supplier) {
    const db::DocumentKindDef& k =
        db::documentKind(supplier ? VoucherKind::OpeningPayable : VoucherKind::OpeningReceivable);
    return {QStringLiteral("SELECT O.%1 AS BH, P.MC, O.ID, O.%4, O.JE, O.ZD, O.%5 FROM %2 O "
                           "LEFT JOIN %3 P ON P.BH = O.%1 ORDER BY O.%4 ASC, O.ID ASC")
                .arg(k.partnerColumn, k.headTable, db::partnerTable(k.partner), k.dateColumn, k.auditedColumn),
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
