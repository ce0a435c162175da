#include "queries/material_query.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/schema.h"
#include "queries/query_result.h"

#include <utility>

namespace vurn::queries {

namespace {

using db::DocumentKind;
using platform::ResultCell;

QString u8(const char* text) { return QString::fromUtf8(text); }

// The catalogue kind a source reads and the movement whose side it shows.
struct SourceKind {
    DocumentKind kind;
    db::Direction direction;
};

SourceKind sourceKind(RowSource s) {
    using D = db::Direction;
    switch (s) {
    case RowSource::Opening: return {DocumentKind::OpeningBalance, D::In};
    case RowSource::StockIn: return {DocumentKind::StockIn, D::In};
    case RowSource::PurchaseReturn: return {DocumentKind::PurchaseReturn, D::Out};
    case RowSource::StockOut: return {DocumentKind::StockOut, D::Out};
    case RowSource::ReturnToStock: return {DocumentKind::ReturnToStock, D::In};
    case RowSource::Scrap: return {DocumentKind::Scrap, D::Out};
    case RowSource::Stocktake: return {DocumentKind::Stocktake, D::In};
    case RowSource::TransferOut: return {DocumentKind::Transfer, D::Out};
    case RowSource::TransferIn: return {DocumentKind::Transfer, D::In};
    case RowSource::SpecAdjustOut: return {DocumentKind::SpecAdjust, D::Out};
    case RowSource::SpecAdjustIn: return {DocumentKind::SpecAdjust, D::In};
    }
    return {DocumentKind::StockIn, D::In};
}

const db::StockMovement& movementOf(const db::DocumentKindDef& k, db::Direction d) {
    for (const db::StockMovement& m : k.movements)
        if (m.direction == d) return m;
    return k.movements.front();  // one-sided kinds: their one movement
}

bool hasColumn(const QString& table, const char* column) {
    const db::TableDef* t = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!t) return false;
    for (const db::ColumnDef& c : t->columns)
        if (c.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// What a source's statement is built from: the kind's tables and columns
// from the catalogue, under the aliases H (head), L (line; the head itself
// for stocktake rows), W (material), C (warehouse) and P (partner).
struct Shape {
    const db::DocumentKindDef* kind = nullptr;
    const db::StockMovement* movement = nullptr;
    QString line;  // the alias of the row that holds the material

    QString head(const QString& column) const { return QStringLiteral("H.") + column; }
    QString lineColumn(const QString& column) const { return line + u'.' + column; }
    bool headHas(const char* column) const { return hasColumn(kind->headTable, column); }
};

Shape shapeOf(RowSource s) {
    const SourceKind sk = sourceKind(s);
    Shape sh;
    sh.kind = &db::documentKind(sk.kind);
    sh.movement = &movementOf(*sh.kind, sk.direction);
    sh.line = sh.kind->hasLines() ? QStringLiteral("L") : QStringLiteral("H");
    return sh;
}

// The column a box compares in a source; empty where the source has no
// such column (the box then changes nothing there).
QString boxColumn(const Shape& sh, QueryBox box) {
    const db::PartnerSide partner = sh.kind->partner;
    switch (box) {
    case MaterialCodeBox: return sh.lineColumn(sh.movement->materialColumn);
    case MaterialNameBox: return QStringLiteral("W.WZMC");
    case SpecBox: return QStringLiteral("W.WZGG");
    case BrandBox: return QStringLiteral("W.PP");
    case OriginBox: return QStringLiteral("W.CD");
    case VoucherNumberBox: return sh.kind->isNumbered() ? sh.head(sh.kind->numberColumn) : QString();
    case ManualNumberBox: return sh.headHas("SBH") ? sh.head(QStringLiteral("SBH")) : QString();
    case WarehouseCodeBox: return sh.head(sh.movement->warehouseColumn);
    case WarehouseNameBox: return QStringLiteral("C.MC");
    case SupplierBox: return partner == db::PartnerSide::Supplier ? QStringLiteral("P.MC") : QString();
    case ContractBox: return partner == db::PartnerSide::Supplier ? sh.head(QStringLiteral("HTH")) : QString();
    case InvoiceBox: return partner == db::PartnerSide::Supplier ? sh.head(QStringLiteral("FPH")) : QString();
    case UnitBox: return partner == db::PartnerSide::Unit ? QStringLiteral("P.MC") : QString();
    case BuildingBox: return partner == db::PartnerSide::Unit ? sh.head(QStringLiteral("LH")) : QString();
    case BlockBox: return partner == db::PartnerSide::Unit ? sh.head(QStringLiteral("DH")) : QString();
    case QueryBoxCount: break;
    }
    return QString();
}

// The columns a row shows, from the statement's fields by name.
std::vector<ResultCell> cellsOf(std::initializer_list<std::pair<int, const char*>> fields) {
    std::vector<ResultCell> c(QueryResultColumnCount);
    for (const auto& [column, name] : fields) c[size_t(column)] = ResultCell::field(QLatin1String(name));
    return c;
}

// Columns 2 to 14 of a voucher line, and its warehouse and period.
std::vector<ResultCell> voucherLineCells() {
    return cellsOf({{VoucherNumberColumn, "BH"}, {ManualNumberColumn, "SBH"}, {DateColumn, "RQ"},
                    {MaterialCodeColumn, "WZBM"}, {MaterialNameColumn, "WZMC"}, {SpecColumn, "WZGG"},
                    {UnitColumn, "DW"}, {BrandColumn, "PP"}, {OriginColumn, "CD"}, {QuantityColumn, "SL"},
                    {PriceColumn, "DJ"}, {AmountColumn, "JE"}, {RemarkColumn, "BEI"}, {WarehouseColumn, "MC"},
                    {YearColumn, "ZN"}, {MonthColumn, "ZY"}});
}

platform::ResultSource sourceWith(QueryStatement s, std::vector<ResultCell> cells) {
    return platform::ResultSource{std::move(s.sql), std::move(s.values), std::move(cells)};
}

// The rows of the supplier kinds: the supplier, contract and invoice.
platform::ResultSource supplierRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[SupplierColumn] = ResultCell::field(QStringLiteral("Expr1"));
    c[ContractColumn] = ResultCell::field(QStringLiteral("HTH"));
    c[InvoiceColumn] = ResultCell::field(QStringLiteral("FPH"));
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

// The rows of the unit kinds: the requisitioning unit, building and block.
platform::ResultSource unitRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[UnitNameColumn] = ResultCell::field(QStringLiteral("Expr1"));
    c[BuildingColumn] = ResultCell::field(QStringLiteral("LH"));
    c[BlockColumn] = ResultCell::field(QStringLiteral("DH"));
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

// The dispatch tables: a kind text and the sources it runs.
struct KindRun {
    const char* text;
    std::vector<SourceRun> run;
};

std::vector<SourceRun> fullRun() {
    std::vector<SourceRun> run;
    for (int i = 0; i < kRowSourceCount; ++i) run.push_back({RowSource(i), QString()});
    return run;
}

std::vector<SourceRun> runOf(const std::vector<KindRun>& table, const QString& kindText) {
    if (kindText.isEmpty() || kindText == u8("全部账类")) return fullRun();
    for (const KindRun& k : table)
        if (kindText == QString::fromUtf8(k.text)) return k.run;
    // The sub-kinds: exactly as the vouchers store them.
    const std::pair<DocumentKind, RowSource> withSubKinds[] = {
        {DocumentKind::StockIn, RowSource::StockIn},
        {DocumentKind::PurchaseReturn, RowSource::PurchaseReturn},
        {DocumentKind::StockOut, RowSource::StockOut},
        {DocumentKind::ReturnToStock, RowSource::ReturnToStock},
    };
    for (const auto& [kind, source] : withSubKinds)
        for (const db::SubKind& sk : db::documentKind(kind).subKinds)
            if (kindText == sk.text) return {{source, kindText}};
    return {};
}

// What both tables share: the single kinds and the kinds run side by side.
std::vector<KindRun> commonRuns() {
    using R = RowSource;
    return {
        {"**全部退货**", {{R::PurchaseReturn, {}}}},
        {"**全部退库**", {{R::ReturnToStock, {}}}},
        {"期初余额", {{R::Opening, {}}}},
        {"物资报废", {{R::Scrap, {}}}},
        {"规格调整", {{R::SpecAdjustOut, {}}, {R::SpecAdjustIn, {}}}},
        {"调库处理", {{R::TransferOut, {}}, {R::TransferIn, {}}}},
        {"库存盘点", {{R::Stocktake, {}}}},
    };
}

}  // namespace

const QStringList& queryKindTexts() {
    static const QStringList texts = [] {
        QStringList t;
        for (const char* s : {"全部账类", "期初余额", "**全部入库**", "采购入库", "调拨入库", "甲方供货", "暂估入库",
                              "**全部退货**", "采购退货", "调拨退货", "甲方供货退货", "暂估退货", "**全部出库**",
                              "领料出库", "调拨出库", "销售出库", "其它出库", "**全部退库**", "领料退库", "调拨退库",
                              "销售退库", "其它退库", "物资报废", "规格调整", "调库处理", "库存盘点"})
            t << QString::fromUtf8(s);
        return t;
    }();
    return texts;
}

std::vector<SourceRun> nameQueryRun(const QString& kindText) {
    static const std::vector<KindRun> table = [] {
        std::vector<KindRun> t = commonRuns();
        t.push_back({"**全部入库**", {{RowSource::StockIn, {}}}});
        t.push_back({"**全部出库**", {{RowSource::StockOut, {}}}});
        return t;
    }();
    return runOf(table, kindText);
}

std::vector<SourceRun> conditionQueryRun(const QString& kindText) {
    static const std::vector<KindRun> table = [] {
        using R = RowSource;
        std::vector<KindRun> t = commonRuns();
        t.push_back({"**全部入库**", {{R::StockIn, {}}, {R::TransferIn, {}}, {R::SpecAdjustIn, {}}}});
        t.push_back({"**全部出库**", {{R::StockOut, {}}, {R::TransferOut, {}}, {R::SpecAdjustOut, {}}}});
        return t;
    }();
    return runOf(table, kindText);
}

QueryStatement sourceStatement(db::Engine e, const SourceRun& run, const QueryConditions& c) {
    const Shape sh = shapeOf(run.source);
    const db::DocumentKindDef& k = *sh.kind;
    const db::StockMovement& m = *sh.movement;

    // The fields the fillers read, by name.
    QStringList select;
    if (k.isNumbered()) select << sh.head(k.numberColumn) + QStringLiteral(" AS BH");
    if (sh.headHas("SBH")) select << sh.head(QStringLiteral("SBH"));
    select << sh.head(k.dateColumn) + QStringLiteral(" AS RQ") << sh.lineColumn(m.materialColumn)
           << QStringLiteral("W.WZMC, W.WZGG, W.DW, W.PP, W.CD") << sh.lineColumn(m.quantityColumn);
    if (!m.priceColumn.isEmpty()) select << sh.lineColumn(m.priceColumn);
    select << sh.lineColumn(m.amountColumn);
    // The line's remark (a stocktake row's own); opening balances keep none.
    const QString remark = k.hasLines() ? k.lineRemarkColumn : k.remarkColumn;
    if (!remark.isEmpty()) select << sh.lineColumn(remark) + QStringLiteral(" AS BEI");
    select << QStringLiteral("C.MC");
    if (k.partner == db::PartnerSide::Supplier) select << QStringLiteral("P.MC AS Expr1, H.HTH, H.FPH");
    if (k.partner == db::PartnerSide::Unit) select << QStringLiteral("P.MC AS Expr1, H.LH, H.DH");
    select << sh.head(k.yearColumn) + QStringLiteral(" AS ZN") << sh.head(k.monthColumn) + QStringLiteral(" AS ZY");
    if (!k.kindColumn.isEmpty()) select << sh.head(k.kindColumn) + QStringLiteral(" AS ZL");

    QString from = k.headTable + QStringLiteral(" H");
    if (k.hasLines())
        from += QStringLiteral(" INNER JOIN %1 L ON L.%2 = H.%2").arg(k.lineTable, k.numberColumn);
    from += QStringLiteral(" LEFT JOIN WZLB W ON W.WZBM = %1").arg(sh.lineColumn(m.materialColumn));
    from += QStringLiteral(" LEFT JOIN CK C ON C.BH = %1").arg(sh.head(m.warehouseColumn));
    if (k.partner != db::PartnerSide::None)
        from += QStringLiteral(" LEFT JOIN %1 P ON P.BH = %2").arg(db::partnerTable(k.partner), sh.head(k.partnerColumn));

    QStringList where;
    std::vector<db::Value> values;
    for (int b = 0; b < QueryBoxCount; ++b) {
        const QString& text = c.boxes[size_t(b)];
        if (common::trimBlanks(text).isEmpty()) continue;
        const QString column = boxColumn(sh, QueryBox(b));
        if (column.isEmpty()) continue;
        where << db::dialect::likeClause(e, column);
        values.emplace_back(db::dialect::containsPattern(text));
    }
    if (!run.kind.isEmpty() && !k.kindColumn.isEmpty()) {
        where << sh.head(k.kindColumn) + QStringLiteral(" = ?");
        values.emplace_back(run.kind);
    }
    if (c.dateMode == DateMode::AccountPeriod) {
        where << sh.head(k.yearColumn) + QStringLiteral(" = ?") << sh.head(k.monthColumn) + QStringLiteral(" = ?");
        values.emplace_back(c.year);
        values.emplace_back(c.month);
    } else if (c.dateMode == DateMode::BusinessDates) {
        where << sh.head(k.dateColumn) + QStringLiteral(" >= ?") << sh.head(k.dateColumn) + QStringLiteral(" <= ?");
        values.emplace_back(c.from);
        values.emplace_back(c.to);
    }

    // By business date (rows without one last on both engines), then as
    // the voucher keeps its lines. The date is ordered as an expression, so
    // that no engine walks the whole date index for the order and leaves
    // the period's index unused.
    QString order = QStringLiteral("COALESCE(%1, '9999-12-31')").arg(sh.head(k.dateColumn));
    if (k.hasLines()) order += QStringLiteral(", H.%1, L.ID").arg(k.numberColumn);
    else order += QStringLiteral(", H.ID");

    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + order;
    return {sql, std::move(values)};
}

platform::ResultSource FillOpeningRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[ManualNumberColumn] = ResultCell::empty();
    c[RemarkColumn] = ResultCell::empty();
    c[KindColumn] = ResultCell::fixed(u8("期初余额"));
    return sourceWith(std::move(s), std::move(c));
}

platform::ResultSource FillStockInRows(QueryStatement s) { return supplierRows(std::move(s)); }
platform::ResultSource FillPurchaseReturnRows(QueryStatement s) { return supplierRows(std::move(s)); }
platform::ResultSource FillStockOutRows(QueryStatement s) { return unitRows(std::move(s)); }
platform::ResultSource FillReturnToStockRows(QueryStatement s) { return unitRows(std::move(s)); }

platform::ResultSource FillScrapRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[KindColumn] = ResultCell::fixed(u8("物资报废"));
    return sourceWith(std::move(s), std::move(c));
}

platform::ResultSource FillStocktakeRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[VoucherNumberColumn] = ResultCell::empty();
    c[ManualNumberColumn] = ResultCell::empty();
    c[PriceColumn] = ResultCell::empty();
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

platform::ResultSource FillTransferRows(QueryStatement s, const QString& label) {
    std::vector<ResultCell> c = voucherLineCells();
    c[KindColumn] = ResultCell::fixed(label);
    return sourceWith(std::move(s), std::move(c));
}

platform::ResultSource FillSpecAdjustRows(QueryStatement s, const QString& label) {
    std::vector<ResultCell> c = voucherLineCells();
    const bool out = label == u8("规调减少");
    c[MaterialCodeColumn] = ResultCell::field(out ? QStringLiteral("CWZBM") : QStringLiteral("RWZBM"));
    c[QuantityColumn] = ResultCell::field(out ? QStringLiteral("CSL") : QStringLiteral("RSL"));
    c[PriceColumn] = ResultCell::field(out ? QStringLiteral("CDJ") : QStringLiteral("RDJ"));
    c[AmountColumn] = ResultCell::field(out ? QStringLiteral("CJE") : QStringLiteral("RJE"));
    c[KindColumn] = ResultCell::fixed(label);
    return sourceWith(std::move(s), std::move(c));
}

QString sideLabel(RowSource source) {
    switch (source) {
    case RowSource::TransferOut: return u8("调库出");
    case RowSource::TransferIn: return u8("调库入");
    case RowSource::SpecAdjustOut: return u8("规调减少");
    case RowSource::SpecAdjustIn: return u8("规调增加");
    default: return QString();
    }
}

platform::ResultSource querySource(db::Engine e, const SourceRun& run, const QueryConditions& c) {
    QueryStatement s = sourceStatement(e, run, c);
    switch (run.source) {
    case RowSource::Opening: return FillOpeningRows(std::move(s));
    case RowSource::StockIn: return FillStockInRows(std::move(s));
    case RowSource::PurchaseReturn: return FillPurchaseReturnRows(std::move(s));
    case RowSource::StockOut: return FillStockOutRows(std::move(s));
    case RowSource::ReturnToStock: return FillReturnToStockRows(std::move(s));
    case RowSource::Scrap: return FillScrapRows(std::move(s));
    case RowSource::Stocktake: return FillStocktakeRows(std::move(s));
    case RowSource::TransferOut:
    case RowSource::TransferIn: return FillTransferRows(std::move(s), sideLabel(run.source));
    case RowSource::SpecAdjustOut:
    case RowSource::SpecAdjustIn: return FillSpecAdjustRows(std::move(s), sideLabel(run.source));
    }
    return {};
}

namespace {

platform::ResultFill runSources(const db::Connection& c, platform::ResultRows& rows, const std::vector<SourceRun>& run,
                                const QueryConditions& conditions) {
    std::vector<platform::ResultSource> sources;
    sources.reserve(run.size());
    for (const SourceRun& r : run) sources.push_back(querySource(c.engine(), r, conditions));
    return rows.append(c, sources);
}

}  // namespace

platform::ResultFill RunQueryByName(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                    const QueryConditions& conditions) {
    return runSources(c, rows, nameQueryRun(kindText), conditions);
}

platform::ResultFill RunConditionQuery(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                       const QueryConditions& conditions) {
    return runSources(c, rows, conditionQueryRun(kindText), conditions);
}

std::optional<AccountPeriod> accountPeriod(const QString& yearText, const QString& monthText) {
    auto whole = [](const QString& text) -> std::optional<int> {
        const QString t = common::trimBlanks(text);
        if (t.isEmpty() || t.size() > 9) return std::nullopt;
        for (QChar ch : t)
            if (ch < u'0' || ch > u'9') return std::nullopt;
        return t.toInt();
    };
    const std::optional<int> y = whole(yearText), m = whole(monthText);
    if (!y || !m) return std::nullopt;
    return AccountPeriod{*y, *m};
}

QString periodNotANumberText() { return u8("对不起，账套年月必须是数字，请重新输入！"); }

QString incompleteRunText(int rowsShown, const QString& reason) {
    return u8("对不起，查询中途出错，结果不完整，只列出出错前查到的 %1 行！\n原因：%2").arg(rowsShown).arg(reason);
}

}  // namespace vurn::queries
