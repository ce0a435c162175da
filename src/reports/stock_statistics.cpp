/*
 * Computes the rows of the stock-in and stock-out statistics and of the cumulative in/out report.
 * FillStatistics reads the catalogue and the partners, gathers amounts per partner and category in
 * PartnerCategoryAmounts, and then writes partners against catalogue rows in the nesting the
 * member asks for. A detail report streams the single lines and keeps them for its material rows,
 * while a summary lets the database add them up first. FillCumulativeInOut has no partners: it
 * nets three movement kinds per material and writes one row for each catalogue entry. Both hand
 * their rows to ReportRows in the column order of the matching table function.
 */
#include "reports/stock_statistics.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "db/dialect.h"
#include "reports/movement_lines.h"
#include "reports/report_catalogue.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace vurn::reports {

namespace {

using db::DocumentKind;

bool blank(const QString& s) { return common::isBlank(s); }

// The movements a member reads: its kind's stock-in or stock-out lines.
MovementKind movementOf(const StatisticsMemberDef& m) {
    return m.kind == DocumentKind::StockOut ? MovementKind::StockOut : MovementKind::StockIn;
}

StatisticsMemberDef define(StatisticsMember m) {
    using P = StatisticsMemberDef::PartnerMatch;
    // The first item of each list is the choice of all kinds; statisticsKindOf relies on that
    // position.
    const QStringList stockIn{QStringLiteral("**全部入库**"), QStringLiteral("采购入库"), QStringLiteral("调拨入库"),
                              QStringLiteral("甲方供货"), QStringLiteral("暂估入库")};
    const QStringList stockOut{QStringLiteral("**全部领料**"), QStringLiteral("领料出库"), QStringLiteral("调拨出库"),
                               QStringLiteral("销售出库"), QStringLiteral("其他出库")};
    const QString inSummary = QStringLiteral("入库物资汇总统计"), inDetail = QStringLiteral("入库物资明细统计");
    const QString outSummary = QStringLiteral("出库物资汇总统计"), outDetail = QStringLiteral("出库物资明细统计");
    // The stock-out members put the building and the block where the stock-in members have the
    // contract and the invoice, so both share the same two report columns.
    const LineField hth = LineField::Contract, fph = LineField::Invoice, lh = LineField::Building, dh = LineField::Block;
    switch (m) {
    case StatisticsMember::StockInBySupplier:
        return {m, DocumentKind::StockIn, QStringLiteral("入库物资汇总明细统计"), inSummary, inDetail, stockIn,
                P::NameStartsWith, false, false, hth, fph, QStringLiteral("rkgys.rpt")};
    case StatisticsMember::StockInByMaterial:
        return {m, DocumentKind::StockIn, QStringLiteral("物资入库汇总明细统计"), inSummary, inDetail, stockIn,
                P::NameContains, true, true, hth, fph, QStringLiteral("rkwz.rpt")};
    case StatisticsMember::StockOutByUnit:
        return {m, DocumentKind::StockOut, QStringLiteral("出库物资汇总明细统计"), outSummary, outDetail, stockOut,
                P::CodeStartsWith, false, false, lh, dh, QStringLiteral("lllldw.rpt")};
    case StatisticsMember::StockOutByMaterial:
        return {m, DocumentKind::StockOut, QStringLiteral("物资出库汇总明细统计"), outSummary, outDetail, stockOut,
                P::CodeContains, true, true, lh, dh, QStringLiteral("lllldwwz.rpt")};
    }
    return {};
}

struct Partner {
    QString code, name, shortName;
};

// A movement line kept for a detail row. Quantity and amount are raw, and writeRow converts them;
// a missing date, year or month is an empty text.
struct Line {
    QString number, date, kind, contract, invoice, year, month, warehouseName;
    Money quantity, amount;
};

std::vector<Partner> readPartners(const StatisticsMemberDef& m, const db::Connection& c, const QString& box) {
    using P = StatisticsMemberDef::PartnerMatch;
    QString sql = QStringLiteral("SELECT BH, MC, JC FROM ") + db::partnerTable(MovementSource::of(movementOf(m)).def->partner);
    std::vector<db::Value> binds;
    // A blank box adds no condition, and all partners of the side are read.
    if (!blank(box)) {
        const bool byName = m.partnerMatch == P::NameStartsWith || m.partnerMatch == P::NameContains;
        const bool starts = m.partnerMatch == P::NameStartsWith || m.partnerMatch == P::CodeStartsWith;
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(c.engine(), byName ? QStringLiteral("MC") : QStringLiteral("BH"));
        binds.emplace_back(starts ? db::dialect::startsWithPattern(box) : db::dialect::containsPattern(box));
    }
    db::Statement s(c, sql);
    s.exec(binds);
    std::vector<Partner> out;
    while (s.next()) out.push_back({s.text(0), s.text(1), s.text(2)});
    // Sorted here by QString's own comparison, so the order does not depend on the collation of
    // the database.
    std::stable_sort(out.begin(), out.end(), [](const Partner& a, const Partner& b) { return a.code < b.code; });
    return out;
}

// Each line partner's raw amount of every category, by the category's index.
class PartnerCategoryAmounts {
public:
    explicit PartnerCategoryAmounts(PrefixRollUp& categories) : categories_(categories) {}

    // A line's amount, added to every category its material lies under.
    void add(const QString& partner, const QString& material, Money amount) {
        const std::vector<int>& under = categories_.under(material);
        // A material under none of the categories leaves no entry for its partner.
        if (under.empty()) return;
        std::vector<Money>& amounts = amountsOf(partner);
        for (int i : under) amounts[size_t(i)] += amount;
    }

    // The partner's amount of the category; a unit's (unitTree) takes the
    // units below it as well.
    Money of(const QString& partner, const QString& category, bool unitTree) const {
        Money sum;
        const int index = categories_.indexOf(category);
        // A code that is no category of the catalogue gives a zero amount.
        if (index < 0) return sum;
        const size_t i = size_t(index);
        if (!unitTree) {
            if (const std::vector<Money>* a = byPartner_.value(partner)) sum = (*a)[i];
            return sum;
        }
        // Codes with a common beginning stand together in the sorted map, so the loop starts at
        // the partner's own code and stops at the first that does not begin with it. For "01" it
        // adds "01", "0101" and "0102" and stops at "02".
        for (auto it = amounts_.lower_bound(partner); it != amounts_.end() && it->first.startsWith(partner); ++it)
            sum += it->second[i];
        return sum;
    }

private:
    // The hash saves a search of the sorted map for each line. It holds pointers into the map's
    // entries, which stay valid because std::map does not move its entries when others are
    // inserted.
    std::vector<Money>& amountsOf(const QString& partner) {
        std::vector<Money>*& a = byPartner_[partner];
        if (!a) {
            a = &amounts_[partner];
            // One amount for each category, sized when the partner first appears; the category
            // indexes used in add and of are positions in this vector.
            a->resize(size_t(categories_.count()));
        }
        return *a;
    }

    PrefixRollUp& categories_;  // remembers what lies under each material
    std::map<QString, std::vector<Money>> amounts_;
    QHash<QString, std::vector<Money>*> byPartner_;
};

// The lines of each partner and catalogue material, in voucher-number order.
using DetailLines = std::map<std::pair<QString, QString>, std::vector<Line>>;

// Every line of the member's kind in the span under the filter, streamed:
// each line's amount added to its partner's categories, and the lines of
// the catalogue's materials kept for the detail rows.
DetailLines readDetail(const db::Connection& accountSet, const StatisticsMemberDef& member,
                       const prints::MovementSpan& span, const MovementFilter& filter,
                       const std::set<QString>& materials, PartnerCategoryAmounts& amounts) {
    using F = LineField;
    LineRequest r;
    r.sources = {MovementSource::of(movementOf(member))};
    r.span = span;
    r.filter = filter;
    // Every field the callback below reads must be listed here, the member's own two columns
    // included.
    r.fields = {F::Number, F::Date, F::Partner, F::SubKind, member.contractColumn, member.invoiceColumn,
                F::Material, F::Quantity, F::Amount, F::Year, F::Month, F::WarehouseName};
    r.order = LineRequest::Order::ByNumber;
    DetailLines detail;
    streamMovementLines(accountSet, r, [&](const MovementLine& s) {
        const QString partner = s.text(F::Partner);
        const QString material = s.text(F::Material);
        const Money amount = s.money(F::Amount);
        // Added before the catalogue check, so a category's amount also takes in lines whose
        // material has no row of its own in this report, for example one the name filter left out.
        amounts.add(partner, material, amount);
        if (!materials.count(material)) return;
        Line l;
        l.number = s.text(F::Number);
        l.date = s.isNull(F::Date) ? QString() : isoDateText(s.date(F::Date));
        l.kind = s.text(F::SubKind);
        l.contract = s.text(member.contractColumn);
        l.invoice = s.text(member.invoiceColumn);
        l.quantity = s.money(F::Quantity);
        l.amount = amount;
        l.year = s.isNull(F::Year) ? QString() : QString::number(s.integer(F::Year));
        l.month = s.isNull(F::Month) ? QString() : QString::number(s.integer(F::Month));
        l.warehouseName = s.text(F::WarehouseName);
        detail[{partner, material}].push_back(std::move(l));
    });
    // Voucher-number order, in one collation for both engines.
    for (auto& [key, list] : detail)
        std::stable_sort(list.begin(), list.end(), [](const Line& a, const Line& b) { return a.number < b.number; });
    return detail;
}


}  // namespace

const StatisticsMemberDef& statisticsMember(StatisticsMember m) {
    // Indexed by the enum's value, so the entries must stand in the order in which the enum
    // declares its members. They are built once, at the first call, and the returned reference
    // stays valid.
    static const StatisticsMemberDef defs[] = {define(StatisticsMember::StockInBySupplier),
                                               define(StatisticsMember::StockInByMaterial),
                                               define(StatisticsMember::StockOutByUnit),
                                               define(StatisticsMember::StockOutByMaterial)};
    return defs[int(m)];
}

// Three results are possible: an empty text for all kinds (an empty box or the first item), the
// stored name of one kind, or nothing for a text the list does not have. Callers must tell the
// empty text from nothing.
std::optional<QString> statisticsKindOf(const StatisticsMemberDef& member, const QString& comboText) {
    if (comboText.isEmpty() || comboText == member.kindItems.first()) return QString();
    if (!member.kindItems.mid(1).contains(comboText)) return std::nullopt;
    // The entry windows store this kind as "其它出库".
    if (comboText == QStringLiteral("其他出库")) return QStringLiteral("其它出库");
    return comboText;
}

prints::ReportTable statisticsTable() {
    // FillStatistics gives its values by position, so a change to these 20 columns has to be made
    // in both of its rows.add calls too.
    const QStringList columns{"GYSBH", "MC", "JC", "RQ", "WZBM", "WZMC", "GG", "JZDW", "PP", "CD",
                              "SL",    "DJ", "JE", "ZN", "ZY",   "ZL",   "HTH", "FPH", "BH", "CK"};
    // A category row has quantity and price 0, so its amount alone decides whether it counts as a
    // zero row.
    return {QStringLiteral("BB_RKGYS"), columns, {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

void FillStatistics(const StatisticsMemberDef& member, const db::Connection& accountSet, const StatisticsConditions& c,
                    prints::ReportRows& rows) {
    const std::optional<QString> kind = statisticsKindOf(member, c.kindText);
    if (!kind) {
        rows.setProgressMaximum(1);
        return;  // a kind the combo does not offer: an empty report
    }
    const ReportReads reads(accountSet);
    const MovementKind movement = movementOf(member);
    const bool unitTree = MovementSource::of(movement).def->partner == db::PartnerSide::Unit;

    CatalogueFilter filter;
    filter.codePrefix = c.codePrefix;
    // The name filter narrows the catalogue only; the movement lines below are filtered by code,
    // kind and warehouse, so category amounts do not shrink with it.
    if (member.nameFilter) filter.nameContains = c.nameContains;
    filter.categoriesOnly = !c.detail;
    const std::vector<CatalogueRow> catalogue = readCatalogue(accountSet, filter);
    const std::vector<Partner> partners = readPartners(member, accountSet, c.partner);

    // Every line of the span, kind and warehouse.
    MovementFilter lines;
    lines.warehouse = c.warehouse;
    // An empty kind sets no condition and lets all kinds through.
    if (!kind->isEmpty()) lines.subKinds = QStringList{*kind};
    if (!blank(c.codePrefix)) lines.material = CodeMatch::prefix(c.codePrefix);
    const prints::MovementSpan span = prints::spanOf(c.period);

    // Category amounts by the line's own partner, rolled up by code prefix;
    // the lines of each partner and material for the detail rows.
    PrefixRollUp categories = PrefixRollUp::categoriesOf(catalogue);
    // Keeps a reference to categories, which therefore has to be declared first and outlive it.
    PartnerCategoryAmounts amounts(categories);
    DetailLines detail;
    if (c.detail) {
        // The detail rows need every line, streamed.
        std::set<QString> materials;
        // Only material rows print single lines, so only their codes are collected; readDetail
        // drops the other lines once their amounts are added.
        for (const CatalogueRow& r : catalogue)
            if (r.material) materials.insert(r.code);
        detail = readDetail(accountSet, member, span, lines, materials, amounts);
    } else {
        // The summary needs each partner's category totals only, so the
        // database adds the lines up by partner and by the code's first
        // characters, as many as the longest category code has: every
        // category a material's code begins with begins that prefix.
        MovementRequest r;
        r.span = span;
        r.filter = lines;
        r.kinds = {movement};
        r.grouping = MovementGrouping::PartnerMaterial;
        // With a longest category code of four characters, the materials "010203" and "010299"
        // arrive as one total under "0102", which counts for the categories "01" and "0102".
        r.materialPrefixLength = categories.longest();
        streamMovementTotals(accountSet, r, [&](const MovementTotal& t) { amounts.add(t.partner, t.material, t.amount); });
    }

    auto writeRow = [&](const Partner& p, const CatalogueRow& row) {
        const QString name = indentedName(row.name, row.level, 4);
        if (!row.material) {
            // The amounts are summed raw and the exchange factor is applied once, to the sum. A
            // category row is written for each partner even when its amount is zero; FillReport
            // removes such rows where zero rows are not shown.
            rows.add({p.code, p.name, p.shortName, QString(), row.code, name, row.spec, row.unit, row.brand, row.origin,
                      Money(), Money(), amounts.of(p.code, row.code, unitTree).times(c.exchangeFactor), QString(),
                      QString(), *kind, QString(), QString(), QString(), QString()});
            return;
        }
        const auto it = detail.find({p.code, row.code});
        // A partner without lines of this material gets no row for it, not even a zero one.
        if (it == detail.end()) return;
        for (const Line& l : it->second) {
            // The material's own factor belongs to its catalogue row, so it is applied here and
            // not while the lines are read.
            const Converted f = convert({l.quantity, l.amount}, row.factor, c.exchangeFactor);
            rows.add({p.code, p.name, p.shortName, l.date, row.code, name, row.spec, row.unit, row.brand, row.origin,
                      f.quantity, f.price(), f.amount, l.year, l.month, l.kind, l.contract, l.invoice, l.number,
                      l.warehouseName});
        }
    };

    // The nesting decides the order in which rows are added: all partners under each catalogue
    // row, or the whole catalogue under each partner. The progress bar counts the outer loop, with
    // a maximum of at least 1 for an empty list.
    if (member.materialOuter) {
        rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
        for (const CatalogueRow& row : catalogue) {
            for (const Partner& p : partners) writeRow(p, row);
            rows.advance();
        }
    } else {
        rows.setProgressMaximum(std::max<int>(1, int(partners.size())));
        for (const Partner& p : partners) {
            for (const CatalogueRow& row : catalogue) writeRow(p, row);
            rows.advance();
        }
    }
}

prints::ReportTable cumulativeInOutTable() {
    // The two rows.add calls of FillCumulativeInOut follow this order of columns.
    return {QStringLiteral("BB_CRKLJ"),
            {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW"), QStringLiteral("SL"),
             QStringLiteral("DJ"), QStringLiteral("JE")},
            {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

void FillCumulativeInOut(const db::Connection& accountSet, const CumulativeConditions& c, prints::ReportRows& rows) {
    using K = MovementKind;
    const bool in = c.kind == QStringLiteral("入");
    // Any text other than "入" or "出" leaves the report empty, without reading anything.
    if (!in && c.kind != QStringLiteral("出")) return;
    const ReportReads reads(accountSet);
    const K opening = in ? K::OpeningVoucherIn : K::OpeningVoucherOut;
    const K main = in ? K::StockIn : K::StockOut;
    // The kind that is taken off the net. For "入", an opening of 10, stock-in of 50 and purchase
    // returns of 5 give 55.
    const K opposite = in ? K::PurchaseReturn : K::ReturnToStock;

    CatalogueFilter filter;
    filter.codePrefix = c.codePrefix;
    filter.nameContains = c.nameContains;
    filter.allTexts = false;
    const std::vector<CatalogueRow> catalogue = readCatalogue(accountSet, filter);
    MovementFilter f;
    f.warehouse = c.warehouse;
    // Only the net of the three kinds is shown, so the database sums their
    // signed lines in one grouping; it is kept in the main kind's place and
    // rolled up to the categories from there.
    TotalsByCode totals(catalogue);
    streamMaterialNetFigures(accountSet, prints::MovementSpan::upToDate(c.cutOff), f, {{opening}, {main}, {opposite, true}},
                             [&](const StockFigure& n) { totals.add(main, n.material, {n.quantity, n.amount}); });
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        // Must read the same kind the totals were added under above; the places of the other kinds
        // are not filled.
        const QuantityAmount raw = totals.of(row)[size_t(main)];
        const Converted v = convert(raw, row.factor, c.exchangeFactor);
        // Materials show quantity, price and amount. A category row shows its rolled-up amount
        // only, with quantity and price set to 0.
        if (row.material)
            rows.add({row.code, indentedName(row.name, row.level, 4), row.spec, row.unit, v.quantity, v.price(), v.amount});
        else
            rows.add({row.code, indentedName(row.name, row.level, 4), row.spec, row.unit, Money(), Money(), v.amount});
        rows.advance();
    }
}

}  // namespace vurn::reports
