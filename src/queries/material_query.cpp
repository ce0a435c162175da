/*
 * Turns a kind text and typed conditions into bound statements and appends their rows to a result.
 * nameQueryRun and conditionQueryRun look the text up through runOf and return a list of sources.
 * For each source, querySource has sourceStatement build the statement and a filler attach the
 * column cells, and runSources hands the whole list to ResultRows::append. The lookup tables are
 * local statics built on first use; nothing else is kept between queries. accountPeriod and the
 * message texts serve the window that gathers the conditions.
 */
#include "queries/material_query.h"

#include "common/text.h"
#include "db/document_kinds.h"
#include "queries/query_result.h"
#include "reports/movement_lines.h"

#include <utility>

namespace vurn::queries {

namespace {

using db::DocumentKind;
using platform::ResultCell;

QString u8(const char* text) { return QString::fromUtf8(text); }

// The catalogue kind a source reads and the movement whose side it shows.
reports::MovementSource sourceOf(RowSource s) {
    using D = db::Direction;
    using K = DocumentKind;
    // A kind with two sides, such as Transfer, is read by two sources that differ in the direction
    // given here.
    auto rows = [](K kind, D side) { return reports::MovementSource::rowsOf(kind, side); };
    switch (s) {
    case RowSource::Opening: return rows(K::OpeningBalance, D::In);
    case RowSource::StockIn: return rows(K::StockIn, D::In);
    case RowSource::PurchaseReturn: return rows(K::PurchaseReturn, D::Out);
    case RowSource::StockOut: return rows(K::StockOut, D::Out);
    case RowSource::ReturnToStock: return rows(K::ReturnToStock, D::In);
    case RowSource::Scrap: return rows(K::Scrap, D::Out);
    // Gains and losses alike, each row with its own kind text.
    case RowSource::Stocktake: return rows(K::Stocktake, D::In);
    case RowSource::TransferOut: return rows(K::Transfer, D::Out);
    case RowSource::TransferIn: return rows(K::Transfer, D::In);
    case RowSource::SpecAdjustOut: return rows(K::SpecAdjust, D::Out);
    case RowSource::SpecAdjustIn: return rows(K::SpecAdjust, D::In);
    }
    // Reached only by a value outside the enumeration, since the switch returns for each listed
    // source.
    return rows(K::StockIn, D::In);
}

// The field a box finds its text in; a kind without the field, or of the
// other partner side, keeps its rows.
reports::TextMatch boxMatch(QueryBox box, const QString& text) {
    using F = reports::LineField;
    using S = db::PartnerSide;
    // The side defaults to None. The supplier and unit boxes both search PartnerName and are told
    // apart by their side alone.
    auto m = [&](F f, S side = S::None) { return reports::TextMatch{f, text, side}; };
    switch (box) {
    case MaterialCodeBox: return m(F::Material);
    case MaterialNameBox: return m(F::MaterialName);
    case SpecBox: return m(F::MaterialSpec);
    case BrandBox: return m(F::MaterialBrand);
    case OriginBox: return m(F::MaterialOrigin);
    case VoucherNumberBox: return m(F::Number);
    case ManualNumberBox: return m(F::ManualNumber);
    case WarehouseCodeBox: return m(F::Warehouse);
    case WarehouseNameBox: return m(F::WarehouseName);
    case SupplierBox: return m(F::PartnerName, S::Supplier);
    case ContractBox: return m(F::Contract);
    case InvoiceBox: return m(F::Invoice);
    case UnitBox: return m(F::PartnerName, S::Unit);
    case BuildingBox: return m(F::Building);
    case BlockBox: return m(F::Block);
    case QueryBoxCount: break;
    }
    // The loop in sourceStatement stops before QueryBoxCount, so this fallback just completes the
    // function.
    return m(F::Material);
}

// The columns a row shows, from the statement's fields by name.
std::vector<ResultCell> cellsOf(std::initializer_list<std::pair<int, const char*>> fields) {
    // The vector has one cell for each result column, and columns not named keep a default cell.
    // Each column number must therefore be below QueryResultColumnCount, as the index is not
    // checked.
    std::vector<ResultCell> c(QueryResultColumnCount);
    for (const auto& [column, name] : fields) c[size_t(column)] = ResultCell::field(QLatin1String(name));
    return c;
}

// Columns 2 to 14 of a voucher line, and its warehouse and period.
std::vector<ResultCell> voucherLineCells() {
    // The strings are field names in the statement's result, so the order of the pairs does not
    // matter. A renamed field in the statement has to be renamed here too.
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
    // Starts from the common cells and adds the partner columns. The kind column reads the row's
    // own ZL, so one run over several sub-kinds still labels each line by itself.
    std::vector<ResultCell> c = voucherLineCells();
    c[SupplierColumn] = ResultCell::field(QStringLiteral("PMC"));
    c[ContractColumn] = ResultCell::field(QStringLiteral("HTH"));
    c[InvoiceColumn] = ResultCell::field(QStringLiteral("FPH"));
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

// The rows of the unit kinds: the requisitioning unit, building and block.
platform::ResultSource unitRows(QueryStatement s) {
    // PMC is the same field supplierRows reads, but here it goes into the unit's column, so a
    // supplier and a unit do not share a column in the result.
    std::vector<ResultCell> c = voucherLineCells();
    c[UnitNameColumn] = ResultCell::field(QStringLiteral("PMC"));
    c[BuildingColumn] = ResultCell::field(QStringLiteral("LH"));
    c[BlockColumn] = ResultCell::field(QStringLiteral("DH"));
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

// The dispatch tables: a kind text and the sources it runs.
struct KindRun {
    // UTF-8 text of a literal, held as a bare pointer. It must outlive the static tables, which
    // string literals do.
    const char* text;
    std::vector<SourceRun> run;
};

std::vector<SourceRun> fullRun() {
    std::vector<SourceRun> run;
    // The cast relies on RowSource counting up from 0 without gaps and on SpecAdjustIn staying
    // last, as kRowSourceCount is derived from it. The empty kind leaves the sub-kinds
    // unrestricted.
    for (int i = 0; i < kRowSourceCount; ++i) run.push_back({RowSource(i), QString()});
    return run;
}

// Tries the full run first, then the table, then the sub-kinds of the four kinds searched below. A
// text found among the sub-kinds of StockIn, for example, gives one run of StockIn with that text
// as its restriction. The comparison is exact, without trimming.
std::vector<SourceRun> runOf(const std::vector<KindRun>& table, const QString& kindText) {
    if (kindText.isEmpty() || kindText == u8("全部账类")) return fullRun();
    for (const KindRun& k : table)
        if (kindText == QString::fromUtf8(k.text)) return k.run;
    // The sub-kinds: exactly as the vouchers store them.
    for (RowSource source : {RowSource::StockIn, RowSource::PurchaseReturn, RowSource::StockOut, RowSource::ReturnToStock})
        for (const db::SubKind& sk : sourceOf(source).def->subKinds)
            if (kindText == sk.text) return {{source, kindText}};
    // An unknown text yields an empty list, not the full run, so a mistyped kind does not bring up
    // every voucher line.
    return {};
}

// What both tables share: the single kinds and the kinds run side by side.
std::vector<KindRun> commonRuns() {
    using R = RowSource;
    // Where a kind has two sides the sending or reducing side stands first, and its rows come
    // first in the result.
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

// The list the window puts into its kind box, where the first text is the one preselected. runOf
// compares against these texts, so a change here needs the same change in the tables or in the
// catalogue's sub-kinds. The reference stays valid because the list is static.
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

// Adds the two collective texts to the common runs. Only these two entries differ from the table
// of conditionQueryRun; everything else behaves the same in both.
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
        // The rows come in this order: receipts, then incoming transfers, then the increasing side
        // of adjustments.
        t.push_back({"**全部入库**", {{R::StockIn, {}}, {R::TransferIn, {}}, {R::SpecAdjustIn, {}}}});
        t.push_back({"**全部出库**", {{R::StockOut, {}}, {R::TransferOut, {}}, {R::SpecAdjustOut, {}}}});
        return t;
    }();
    return runOf(table, kindText);
}

// Builds the request for a single source. As each source has a statement of its own, the date
// order below holds within a source, and a run over several sources shows one dated block after
// another.
QueryStatement sourceStatement(db::Engine e, const SourceRun& run, const QueryConditions& c) {
    using F = reports::LineField;
    reports::LineRequest r;
    r.sources = {sourceOf(run.source)};
    // The fields the fillers read, by name.
    r.fields = {F::Number,        F::ManualNumber,  F::Date,          F::Material,      F::MaterialName,
                F::MaterialSpec,  F::MaterialUnit,  F::MaterialBrand, F::MaterialOrigin, F::Quantity,
                F::Price,         F::Amount,        F::Remark,        F::WarehouseName, F::PartnerName,
                F::Contract,      F::Invoice,       F::Building,      F::Block,         F::Year,
                F::Month,         F::SubKind};
    // The blank test uses a trimmed copy, but the text is passed on as it stands, inner and outer
    // blanks included. Several filled boxes each add their own entry to the filter.
    for (int b = 0; b < QueryBoxCount; ++b) {
        const QString& text = c.boxes[size_t(b)];
        if (common::trimBlanks(text).isEmpty()) continue;
        // A warehouse chosen from its picker is that warehouse, not every
        // code that contains its code.
        if (b == WarehouseCodeBox && c.warehousePicked) {
            r.filter.warehouse = text;
            continue;
        }
        r.filter.contains.push_back(boxMatch(QueryBox(b), text));
    }
    // An empty kind must not become a list holding an empty string, so the filter is left
    // untouched in that case.
    if (!run.kind.isEmpty()) r.filter.subKinds = QStringList{run.kind};
    r.span = prints::spanOf(c.dateMode, c.year, c.month, c.from, c.to);
    // By business date (rows without one last on both engines), then as the
    // voucher keeps its lines.
    r.order = reports::LineRequest::Order::ByDate;
    reports::LineStatement st = reports::movementLinesStatement(e, r);
    return {std::move(st.sql), std::move(st.values)};
}

// Opening rows show no manual number and no remark, so those two common cells are replaced. The
// kind is a fixed text here and not read from the row.
platform::ResultSource FillOpeningRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[ManualNumberColumn] = ResultCell::empty();
    c[RemarkColumn] = ResultCell::empty();
    c[KindColumn] = ResultCell::fixed(u8("期初余额"));
    return sourceWith(std::move(s), std::move(c));
}

// Receipts and purchase returns share one mapping, as do issues and returns to stock below. The
// separate names keep one filler for each kind in querySource.
platform::ResultSource FillStockInRows(QueryStatement s) { return supplierRows(std::move(s)); }
platform::ResultSource FillPurchaseReturnRows(QueryStatement s) { return supplierRows(std::move(s)); }
platform::ResultSource FillStockOutRows(QueryStatement s) { return unitRows(std::move(s)); }
platform::ResultSource FillReturnToStockRows(QueryStatement s) { return unitRows(std::move(s)); }

// The common cells with a fixed kind text; the partner columns keep their default cells.
platform::ResultSource FillScrapRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[KindColumn] = ResultCell::fixed(u8("物资报废"));
    return sourceWith(std::move(s), std::move(c));
}

// Voucher number, manual number and price are blanked for these rows. The kind has to come from ZL
// because gains and losses arrive through the same source.
platform::ResultSource FillStocktakeRows(QueryStatement s) {
    std::vector<ResultCell> c = voucherLineCells();
    c[VoucherNumberColumn] = ResultCell::empty();
    c[ManualNumberColumn] = ResultCell::empty();
    c[PriceColumn] = ResultCell::empty();
    c[KindColumn] = ResultCell::field(QStringLiteral("ZL"));
    return sourceWith(std::move(s), std::move(c));
}

// Both sides of a transfer use this mapping, and the label is what tells an outgoing row from an
// incoming one.
platform::ResultSource FillTransferRows(QueryStatement s, const QString& label) {
    std::vector<ResultCell> c = voucherLineCells();
    c[KindColumn] = ResultCell::fixed(label);
    return sourceWith(std::move(s), std::move(c));
}

// Like the transfer rows, with the label naming the reducing or the increasing side.
platform::ResultSource FillSpecAdjustRows(QueryStatement s, const QString& label) {
    std::vector<ResultCell> c = voucherLineCells();
    c[KindColumn] = ResultCell::fixed(label);
    return sourceWith(std::move(s), std::move(c));
}

// Gives a text for the four two-sided sources and a null string for the rest, whose fillers take
// their kind from elsewhere.
QString sideLabel(RowSource source) {
    switch (source) {
    case RowSource::TransferOut: return u8("调库出");
    case RowSource::TransferIn: return u8("调库入");
    case RowSource::SpecAdjustOut: return u8("规调减少");
    case RowSource::SpecAdjustIn: return u8("规调增加");
    default: return QString();
    }
}

// Pairs the statement with the mapping for its source. Each case returns, so s is moved from just
// once. A new RowSource needs a case here, in sourceOf and, if it has two sides, in sideLabel.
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

// Builds the statements of the whole run for the connection's engine before the first one is
// executed, then passes them on in run order.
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

// Accepts ASCII digits alone, so a sign, a decimal point or a full-width digit gives nothing. The
// limit of nine digits keeps toInt from overflowing, as 999999999 is below 2147483647. For example
// " 2024 " and "03" give 2024 and 3.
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
    // The reason is inserted last, so a "%1" inside a database message is not taken for a place
    // mark.
    return u8("对不起，查询中途出错，结果不完整，只列出出错前查到的 %1 行！\n原因：%2").arg(rowsShown).arg(reason);
}

}  // namespace vurn::queries
