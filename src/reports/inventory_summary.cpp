/*
 * Builds four stock layouts from one pattern. Each fill reads the catalogue, streams grouped
 * movement totals into in-memory tables, then walks the catalogue and appends one row of values
 * per entry. Nothing is looked up in the database inside that walk, so the streaming must be
 * complete before the first row is composed. Values carry no column names: the order in which a
 * fill pushes them must match the column list its table function returns, and a change to one
 * needs the same change to the other.
 */
#include "reports/inventory_summary.h"

#include "common/text.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace vurn::reports {

namespace {

using K = MovementKind;


// The figure columns of a layout: for each stem its quantity, price and amount.
QStringList figureColumns(std::initializer_list<const char*> stems) {
    QStringList out;
    for (const char* s : stems) {
        const QString stem = QString::fromLatin1(s);
        // Stem "S" gives SSL, SDJ, SJE, the same order in which putFigures pushes quantity, price
        // and amount.
        out << stem + QStringLiteral("SL") << stem + QStringLiteral("DJ") << stem + QStringLiteral("JE");
    }
    return out;
}

// These four stand in the order of textsOf: code, name, specification, unit. The by-units table
// names its own four but fills them from the same function.
const QStringList kTextColumns{QStringLiteral("BM"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("JZDW")};

// A row's three figures: a material carries quantity, price and amount, a
// category its amount alone.
void putFigures(std::vector<prints::ReportValue>& v, const CatalogueRow& row, const Converted& f) {
    if (row.material) {
        v.emplace_back(f.quantity);
        v.emplace_back(f.price());
    } else {
        // Two zeros hold the places of quantity and price. Without them the category's amount
        // would land in the quantity column and every later figure would shift.
        v.emplace_back(Money());
        v.emplace_back(Money());
    }
    v.emplace_back(f.amount);
}

// Quantity and amount without a price (stocktake and other columns).
void putPair(std::vector<prints::ReportValue>& v, const CatalogueRow& row, const Converted& f) {
    // Always two values, as in putFigures always three, so a category and a material fill the same
    // columns.
    v.emplace_back(row.material ? f.quantity : Money());
    v.emplace_back(f.amount);
}

std::vector<prints::ReportValue> textsOf(const CatalogueRow& row, int deepest) {
    return {row.code, indentedName(row.name, row.level, deepest), row.spec, row.unit};
}

// Only the warehouse narrows the movements. The catalogue conditions don't reach the query; they
// take effect through the rows that SpanTotals is built from.
MovementFilter warehouseFilter(const InventoryConditions& c) {
    MovementFilter f;
    f.warehouse = c.warehouse;
    return f;
}

// Movement totals of several spans by catalogue row: a material's own and
// a category's over every material whose code begins with it (as
// TotalsByCode keeps one span's), filled from one request's totals, each
// total's material and categories found once for all its spans.
class SpanTotals {
public:
    // Both tables are flat, one block of `spans` entries per material or category, so the
    // catalogue and the number of spans must be final before construction.
    SpanTotals(const std::vector<CatalogueRow>& catalogue, size_t spans)
        : categories_(PrefixRollUp::categoriesOf(catalogue)), spans_(spans) {
        // The current size serves as the next index, giving 0, 1, 2 and so on. The check for a
        // repeated code matters: inserting a lone material again would change its index from 0 to
        // 1, beyond the end of own_. Rows that share a code read the same totals.
        for (const CatalogueRow& row : catalogue)
            if (row.material && !materials_.contains(row.code)) materials_.insert(row.code, int(materials_.size()));
        own_.assign(size_t(materials_.size()) * spans_, KindTotals{});
        rolledUp_.assign(size_t(categories_.count()) * spans_, KindTotals{});
    }
    // Expects t.bySpan to hold at least spans_ entries, in the order of the request's spans.
    // Repeated calls for one material and kind accumulate.
    void add(const MovementTotal& t) {
        const size_t kind = size_t(t.kind);
        // A material without a row of its own gets -1 and is left out of own_, yet it still counts
        // in its categories below. A catalogue of categories alone therefore shows full amounts.
        const int m = materials_.value(t.material, -1);
        const std::vector<int>& under = categories_.under(t.material);
        for (size_t i = 0; i < spans_; ++i) {
            const QuantityAmount& v = t.bySpan[i];
            // With 3 spans, material 2 in span 1 sits at 2 * 3 + 1 = 7.
            if (m >= 0) own_[size_t(m) * spans_ + i][kind] += v;
            for (int c : under) rolledUp_[size_t(c) * spans_ + i][kind] += v;
        }
    }
    // The row's totals in the span; zero when nothing moved.
    const KindTotals& of(size_t span, const CatalogueRow& row) const {
        // The result refers into this object, so it must not outlive it. The span has to be below
        // spans_; no check is made here.
        if (!row.material) {
            const int c = categories_.indexOf(row.code);
            return c < 0 ? zero_ : rolledUp_[size_t(c) * spans_ + span];
        }
        const int m = materials_.value(row.code, -1);
        return m < 0 ? zero_ : own_[size_t(m) * spans_ + span];
    }

private:
    PrefixRollUp categories_;
    size_t spans_;
    QHash<QString, int> materials_;   // the catalogue's materials, by code
    std::vector<KindTotals> own_;      // by material, then span
    std::vector<KindTotals> rolledUp_; // by category, then span
    // A member and not a local, because of() returns a reference to it for codes it doesn't find.
    KindTotals zero_{};
};

// The spans of the stock figures every layout starts from.
constexpr size_t kOpening = 0;
constexpr size_t kPeriod = 1;
// Valid only for totals read with withYearToDate. With two spans, index 2 of material 0 is
// position 2, which is the opening of material 1.
constexpr size_t kYearToDate = 2;  // when asked for

// The stock figures, then the year to date when a layout asks for it, read
// together in one scan of each source.
SpanTotals readStock(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                     const InventoryConditions& c, bool withYearToDate = false) {
    MovementRequest r;
    // The order here is what kOpening, kPeriod and kYearToDate index; the year to date must be
    // pushed third.
    r.spans = {openingSpan(c.period), periodSpan(c.period)};
    if (withYearToDate) r.spans.push_back(cumulativeSpan(c.period));
    // The opening-balance vouchers' own receipts and issues count in the
    // year to date alone.
    if (!withYearToDate)
        for (const SignedKind& k : reports::stockKinds()) r.kinds.push_back(k.kind);
    r.filter = warehouseFilter(c);
    r.grouping = MovementGrouping::Material;
    // Sized from r.spans, so it has to come after the optional third span is added.
    SpanTotals totals(catalogue, r.spans.size());
    streamMovementTotals(accountSet, r, [&](const MovementTotal& t) { totals.add(t); });
    return totals;
}

}  // namespace

// The opening ends where periodSpan begins, in both modes. The fills rely on this when they add
// the two for the closing stock, as a gap or overlap would lose or double movements.
prints::MovementSpan openingSpan(const prints::ReportPeriod& p) {
    if (p.mode == prints::DateMode::AccountPeriod) return prints::MovementSpan::beforePeriod(p.year(), p.month());
    return prints::MovementSpan::beforeDate(p.from);
}

prints::MovementSpan periodSpan(const prints::ReportPeriod& p) {
    if (p.mode == prints::DateMode::AccountPeriod) return prints::MovementSpan::period(p.year(), p.month());
    return prints::MovementSpan::dates(p.from, p.to);
}

// The opening's movements and the period's together.
prints::MovementSpan cumulativeSpan(const prints::ReportPeriod& p) {
    // By account period the year starts at month 1: for month 3 it covers months 1 to 3 and no
    // earlier year. By dates there is no lower bound.
    if (p.mode == prints::DateMode::AccountPeriod) return prints::MovementSpan::yearToDate(p.year(), p.month());
    return prints::MovementSpan::upToDate(p.throughDate());
}

// The order is the column order: the eight pairs fill the stems RC, RD, RJ, RZ, LC, LD, LX and LQ
// of inventoryByKindTable by position. The list is built on the first call and then shared, so
// references to it stay valid.
const std::vector<KindPair>& inventoryKindPairs() {
    // The fourth issue kind selects the texts the entry windows store.
    static const std::vector<KindPair> pairs{
        {K::StockIn, K::PurchaseReturn, QStringLiteral("采购入库"), QStringLiteral("采购退货")},
        {K::StockIn, K::PurchaseReturn, QStringLiteral("调拨入库"), QStringLiteral("调拨退货")},
        {K::StockIn, K::PurchaseReturn, QStringLiteral("甲方供货"), QStringLiteral("甲方供货退货")},
        {K::StockIn, K::PurchaseReturn, QStringLiteral("暂估入库"), QStringLiteral("暂估退货")},
        {K::StockOut, K::ReturnToStock, QStringLiteral("领料出库"), QStringLiteral("领料退库")},
        {K::StockOut, K::ReturnToStock, QStringLiteral("调拨出库"), QStringLiteral("调拨退库")},
        {K::StockOut, K::ReturnToStock, QStringLiteral("销售出库"), QStringLiteral("销售退库")},
        {K::StockOut, K::ReturnToStock, QStringLiteral("其它出库"), QStringLiteral("其它退库")},
    };
    return pairs;
}

prints::ReportTable inventoryStandardTable() {
    // Opening, receipts, issues and closing, in that order: 12 figures after the 4 texts.
    const QStringList figures = figureColumns({"S", "R", "O", "J"});
    return {QStringLiteral("BB_JXC"), kTextColumns + figures, figures};
}

prints::ReportTable inventoryCumulativeTable() {
    const QStringList figures = figureColumns({"S", "R", "O", "J", "LR", "LO"});
    return {QStringLiteral("BB_JXC"), kTextColumns + figures, figures};
}

prints::ReportTable inventoryByKindTable() {
    // The closing (J) comes directly after the opening (S) here, before the kinds, unlike in the
    // standard layout.
    QStringList figures = figureColumns({"S", "J", "RC", "RD", "RJ", "RZ", "LC", "LD", "LX", "LQ"});
    // Two pairs without a price end the row, the stocktake difference and then transfers with
    // adjustments, making 10 * 3 + 4 = 34 figures.
    figures << QStringLiteral("PYSL") << QStringLiteral("PYJE") << QStringLiteral("SL") << QStringLiteral("JE");
    return {QStringLiteral("BB_JXC"), kTextColumns + figures, figures};
}

prints::ReportTable inventoryByUnitsTable() {
    QStringList figures{QStringLiteral("CSL"), QStringLiteral("CJE"), QStringLiteral("RSL"),
                        QStringLiteral("RJE"), QStringLiteral("JSL"), QStringLiteral("JJE")};
    // All four unit slots exist whether or not a unit is chosen; the fill writes zeros for the
    // unused ones.
    for (int n = 1; n <= 4; ++n) figures << QStringLiteral("LSL%1").arg(n) << QStringLiteral("LJE%1").arg(n);
    return {QStringLiteral("BB_JXCLLDW"),
            QStringList{QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW")} + figures,
            figures};
}

void FillInventoryStandard(const db::Connection& accountSet, const db::Connection& common,
                           const InventoryConditions& c, prints::ReportRows& rows) {
    // A named local, so that it lives until the fill returns and spans every read below.
    const ReportReads reads(accountSet);
    const std::vector<CatalogueRow> catalogue = readCatalogue(common, c.catalogue);
    const SpanTotals stock = readStock(accountSet, catalogue, c);
    // An empty catalogue would give a maximum of 0; the bar gets at least 1.
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        const KindTotals& before = stock.of(kOpening, row);
        const KindTotals& within = stock.of(kPeriod, row);
        const QuantityAmount opening = netMovement(before);
        std::vector<prints::ReportValue> v = textsOf(row, 6);
        putFigures(v, row, convert(opening, row.factor, c.exchangeFactor));
        putFigures(v, row, convert(receipts(within), row.factor, c.exchangeFactor));
        putFigures(v, row, convert(issues(within), row.factor, c.exchangeFactor));
        // The sum is taken before conversion, so the factor is applied and rounded once. At four
        // decimals with ties to even, an opening and a net movement of 0.0001 each at factor 0.5
        // would round to 0 apart, but give 0.0001 together.
        putFigures(v, row, convert(opening + netMovement(within), row.factor, c.exchangeFactor));
        rows.add(v);
        rows.advance();
    }
}

void FillInventoryCumulative(const db::Connection& accountSet, const db::Connection& common,
                             const InventoryConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const std::vector<CatalogueRow> catalogue = readCatalogue(common, c.catalogue);
    // The year to date, opening-balance vouchers' own receipts and issues included.
    const SpanTotals stock = readStock(accountSet, catalogue, c, true);
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        const KindTotals& within = stock.of(kPeriod, row);
        const KindTotals& ytd = stock.of(kYearToDate, row);
        const QuantityAmount opening = netMovement(stock.of(kOpening, row));
        const QuantityAmount cumulativeIn = at(ytd, K::OpeningVoucherIn) + receipts(ytd);
        // Stocktake losses are no cumulative issue.
        const QuantityAmount cumulativeOut = at(ytd, K::OpeningVoucherOut) + issues(ytd) - at(ytd, K::StocktakeLoss);
        std::vector<prints::ReportValue> v = textsOf(row, 6);
        putFigures(v, row, convert(opening, row.factor, c.exchangeFactor));
        putFigures(v, row, convert(receipts(within), row.factor, c.exchangeFactor));
        putFigures(v, row, convert(issues(within), row.factor, c.exchangeFactor));
        putFigures(v, row, convert(opening + netMovement(within), row.factor, c.exchangeFactor));
        putFigures(v, row, convert(cumulativeIn, row.factor, c.exchangeFactor));
        putFigures(v, row, convert(cumulativeOut, row.factor, c.exchangeFactor));
        rows.add(v);
        rows.advance();
    }
}

void FillInventoryByKind(const db::Connection& accountSet, const db::Connection& common,
                         const InventoryConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const std::vector<CatalogueRow> catalogue = readCatalogue(common, c.catalogue);
    const SpanTotals stock = readStock(accountSet, catalogue, c);
    // One request for every pair, by material and sub-kind, so that each
    // voucher table is read once; each pair takes the movements of its two
    // kinds under its two texts, as a request of its own would.
    const std::vector<KindPair>& pairs = inventoryKindPairs();
    // One table per pair, at the same index as its pair; the row loop below depends on that.
    std::vector<TotalsByCode> kinds(pairs.size(), TotalsByCode(catalogue));
    {
        MovementRequest r;
        r.span = periodSpan(c.period);
        r.filter = warehouseFilter(c);
        r.grouping = MovementGrouping::MaterialSubKind;
        for (const KindPair& p : pairs) {
            // The request is the union of all pairs' texts and kinds, so it no longer tells which
            // text belongs to which kind. The sink has to sort the totals out again.
            r.filter.subKinds << p.text << p.returnText;
            r.kinds.push_back(p.kind);
            r.kinds.push_back(p.returnKind);
        }
        streamMovementTotals(accountSet, r, [&](const MovementTotal& t) {
            for (size_t i = 0; i < pairs.size(); ++i) {
                const KindPair& p = pairs[i];
                if (t.kind != p.kind && t.kind != p.returnKind) continue;
                // Either text is accepted with either kind, since the sign later follows the kind
                // and not the text. A kind without sub-kinds would enter every pair that names it.
                if (!hasSubKinds(t.kind) || t.subKind == p.text || t.subKind == p.returnText) kinds[i].add(t);
            }
        });
    }
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        const KindTotals& within = stock.of(kPeriod, row);
        const QuantityAmount opening = netMovement(stock.of(kOpening, row));
        std::vector<prints::ReportValue> v = textsOf(row, 6);
        putFigures(v, row, convert(opening, row.factor, c.exchangeFactor));
        // Taken from the stock totals and not from the pairs, so a movement whose text matches no
        // pair still counts in the closing stock.
        putFigures(v, row, convert(opening + netMovement(within), row.factor, c.exchangeFactor));
        for (size_t i = 0; i < kinds.size(); ++i) {
            const KindPair& p = inventoryKindPairs()[i];
            const KindTotals& t = kinds[i].of(row);
            // Receipts of 100 with 8 returned show 92; the figure is negative when returns exceed
            // the movements they are netted against.
            putFigures(v, row, convert(at(t, p.kind) - at(t, p.returnKind), row.factor, c.exchangeFactor));
        }
        // One signed figure: a gain of 2 and a loss of 5 show -3.
        putPair(v, row, convert(at(within, K::StocktakeGain) - at(within, K::StocktakeLoss), row.factor, c.exchangeFactor));
        // In less out for both sorts: 10 - 4 + 1 - 3 shows 4.
        const QuantityAmount other =
            at(within, K::TransferIn) - at(within, K::TransferOut) + at(within, K::AdjustmentIn) - at(within, K::AdjustmentOut);
        putPair(v, row, convert(other, row.factor, c.exchangeFactor));
        rows.add(v);
        rows.advance();
    }
}

void FillInventoryByUnits(const db::Connection& accountSet, const InventoryConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    CatalogueFilter filter = c.catalogue;
    // Overrides the dialog's choice on a copy, so this layout lists materials even when the
    // conditions ask for categories alone.
    filter.categoriesOnly = false;
    const std::vector<CatalogueRow> catalogue = readCatalogue(accountSet, filter);
    const SpanTotals stock = readStock(accountSet, catalogue, c);
    // Each chosen unit's issues: its stock-out less its returns to stock, the
    // units below it included, all read in one request of the period's rows
    // (the period once for each unit).
    MovementRequest r;
    r.kinds = {K::StockOut, K::ReturnToStock};
    r.filter = warehouseFilter(c);
    r.filter.fewHeads = true;  // the period alone
    r.grouping = MovementGrouping::Material;
    // For each of the four column slots, the index of its span in the request, or nothing for an
    // empty slot. Units "A", blank, "B" give 0, nothing, 1, nothing, with two spans requested.
    std::vector<std::optional<size_t>> units;
    for (int n = 0; n < 4; ++n) {
        const QString code = n < c.units.size() ? c.units[n] : QString();
        if (common::isBlank(code)) {
            units.emplace_back();
            continue;
        }
        // The index is the size before the push, so this line must stay ahead of the next. The
        // span and its unit code are then added together, because spans and spanUnits correspond
        // by position.
        units.emplace_back(r.spans.size());
        r.spans.push_back(periodSpan(c.period));
        r.spanUnits << code;
    }
    SpanTotals issued(catalogue, r.spans.size());
    // With no unit chosen there is nothing to request, and `issued` stays empty; it isn't
    // consulted either, as every slot is then unset.
    if (!r.spans.empty()) streamMovementTotals(accountSet, r, [&](const MovementTotal& t) { issued.add(t); });
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        const KindTotals& within = stock.of(kPeriod, row);
        const QuantityAmount opening = netMovement(stock.of(kOpening, row));
        std::vector<prints::ReportValue> v = textsOf(row, 4);
        putPair(v, row, convert(opening, row.factor, c.exchangeFactor));
        putPair(v, row, convert(receipts(within), row.factor, c.exchangeFactor));
        putPair(v, row, convert(opening + netMovement(within), row.factor, c.exchangeFactor));
        for (const auto& u : units) {
            if (!u) {
                // Two zeros keep the units after an empty slot under their own columns.
                v.emplace_back(Money());
                v.emplace_back(Money());
                continue;
            }
            const KindTotals& t = issued.of(*u, row);
            putPair(v, row, convert(at(t, K::StockOut) - at(t, K::ReturnToStock), row.factor, c.exchangeFactor));
        }
        rows.add(v);
        rows.advance();
    }
}

}  // namespace vurn::reports
