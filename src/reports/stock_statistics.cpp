#include "reports/stock_statistics.h"

#include "base/iso_date.h"
#include "db/dialect.h"
#include "reports/inventory_summary.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace vurn::reports {

namespace {

using db::DocumentKind;

bool blank(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch == u' '; });
}

StatisticsMemberDef define(StatisticsMember m) {
    using P = StatisticsMemberDef::PartnerMatch;
    const QStringList stockIn{QStringLiteral("**全部入库**"), QStringLiteral("采购入库"), QStringLiteral("调拨入库"),
                              QStringLiteral("甲方供货"), QStringLiteral("暂估入库")};
    const QStringList stockOut{QStringLiteral("**全部领料**"), QStringLiteral("领料出库"), QStringLiteral("调拨出库"),
                               QStringLiteral("销售出库"), QStringLiteral("其他出库")};
    const QString inSummary = QStringLiteral("入库物资汇总统计"), inDetail = QStringLiteral("入库物资明细统计");
    const QString outSummary = QStringLiteral("出库物资汇总统计"), outDetail = QStringLiteral("出库物资明细统计");
    const QString hth = QStringLiteral("HTH"), fph = QStringLiteral("FPH"), lh = QStringLiteral("LH"), dh = QStringLiteral("DH");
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

struct Line {
    QString number, date, kind, contract, invoice, year, month, warehouseName;
    Money quantity, amount;
};

std::vector<Partner> readPartners(const StatisticsMemberDef& m, const db::Connection& c, const QString& box) {
    const db::DocumentKindDef& d = db::documentKind(m.kind);
    using P = StatisticsMemberDef::PartnerMatch;
    QString sql = QStringLiteral("SELECT BH, MC, JC FROM ") + db::partnerTable(d.partner);
    std::vector<db::Value> binds;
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
    std::stable_sort(out.begin(), out.end(), [](const Partner& a, const Partner& b) { return a.code < b.code; });
    return out;
}


}  // namespace

const StatisticsMemberDef& statisticsMember(StatisticsMember m) {
    static const StatisticsMemberDef defs[] = {define(StatisticsMember::StockInBySupplier),
                                               define(StatisticsMember::StockInByMaterial),
                                               define(StatisticsMember::StockOutByUnit),
                                               define(StatisticsMember::StockOutByMaterial)};
    return defs[int(m)];
}

std::optional<QString> statisticsKindOf(const StatisticsMemberDef& member, const QString& comboText) {
    if (comboText.isEmpty() || comboText == member.kindItems.first()) return QString();
    if (!member.kindItems.mid(1).contains(comboText)) return std::nullopt;
    // The entry windows store this kind as "其它出库".
    if (comboText == QStringLiteral("其他出库")) return QStringLiteral("其它出库");
    return comboText;
}

ReportTable statisticsTable() {
    const QStringList columns{"GYSBH", "MC", "JC", "RQ", "WZBM", "WZMC", "GG", "JZDW", "PP", "CD",
                              "SL",    "DJ", "JE", "ZN", "ZY",   "ZL",   "HTH", "FPH", "BH", "CK"};
    return {QStringLiteral("BB_RKGYS"), columns, {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

void FillStatistics(const StatisticsMemberDef& member, const db::Connection& accountSet, const StatisticsConditions& c,
                    ReportRows& rows) {
    const std::optional<QString> kind = statisticsKindOf(member, c.kindText);
    if (!kind) {
        rows.setProgressMaximum(1);
        return;  // a kind the combo does not offer: an empty report
    }
    const ReportReads reads(accountSet);
    const db::DocumentKindDef& d = db::documentKind(member.kind);
    const bool unitTree = d.partner == db::PartnerSide::Unit;

    CatalogueFilter filter;
    filter.codePrefix = c.codePrefix;
    if (member.nameFilter) filter.nameContains = c.nameContains;
    filter.categoriesOnly = !c.detail;
    const std::vector<CatalogueRow> catalogue = readCatalogue(accountSet, filter);
    const std::vector<Partner> partners = readPartners(member, accountSet, c.partner);

    // Every line of the span, kind and warehouse, in one statement.
    const QString& head = d.headTable;
    const QString& lines = d.lineTable;
    auto h = [&](const QString& col) { return head + u'.' + col; };
    const QString warehouseColumn = d.warehouseColumns.first();
    const QString from =
        QStringLiteral(" FROM %1 INNER JOIN %2 ON %3 = %2.%4").arg(head, lines, h(d.numberColumn), d.numberColumn);
    // A voucher whose warehouse row is gone still counts, with an empty name.
    const QString withWarehouse = from + QStringLiteral(" LEFT JOIN CK ON %1 = CK.BH").arg(h(warehouseColumn));
    QStringList where;
    std::vector<db::Value> binds;
    switch (c.period.mode) {
    case DateMode::All: break;
    case DateMode::AccountPeriod:
        where << h(d.yearColumn) + QStringLiteral(" = ?") << h(d.monthColumn) + QStringLiteral(" = ?");
        binds.emplace_back(c.period.year());
        binds.emplace_back(c.period.month());
        break;
    case DateMode::BusinessDates:
        where << h(d.dateColumn) + QStringLiteral(" >= ?") << h(d.dateColumn) + QStringLiteral(" <= ?");
        binds.emplace_back(c.period.from);
        binds.emplace_back(c.period.to);
        break;
    }
    if (!blank(c.warehouse)) {
        where << h(warehouseColumn) + QStringLiteral(" = ?");
        binds.emplace_back(c.warehouse);
    }
    if (!kind->isEmpty()) {
        where << h(d.kindColumn) + QStringLiteral(" = ?");
        binds.emplace_back(*kind);
    }
    if (!blank(c.codePrefix)) {
        where << db::dialect::likeClause(accountSet.engine(), lines + QStringLiteral(".WZBM"));
        binds.emplace_back(db::dialect::startsWithPattern(c.codePrefix));
    }
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The detail rows need every line. The summary needs each partner's
    // category totals only, so the database adds the lines up by partner and
    // by the code's first characters, as many as the longest category code
    // has: every category a material's code begins with begins that prefix
    // (the length goes in below, once the categories are known).
    QString sql;
    if (c.detail) {
        sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7.WZBM, %7.SL, %7.JE, %8, %9, CK.MC")
                  .arg(h(d.numberColumn), h(d.dateColumn), h(d.partnerColumn), h(d.kindColumn), h(member.contractColumn),
                       h(member.invoiceColumn), lines, h(d.yearColumn), h(d.monthColumn)) +
              withWarehouse + condition + QStringLiteral(" ORDER BY %1, %2.ID").arg(h(d.numberColumn), lines);
    } else {
        sql = QStringLiteral("SELECT %1, SUBSTR(%2.WZBM, 1, CAST(? AS INTEGER)), SUM(%2.JE)").arg(h(d.partnerColumn), lines) +
              from + condition + QStringLiteral(" GROUP BY 1, 2");
    }

    // Category amounts by the line's own partner, rolled up by code prefix;
    // the lines of each partner and material for the detail rows.
    // Categories by their place in a partner's amounts; each material's
    // categories found once, however many partners it has.
    QHash<QString, int> categoryIndex;
    std::set<QString> materials;
    std::set<int> lengths;
    for (const CatalogueRow& r : catalogue) {
        if (r.material) {
            materials.insert(r.code);
        } else if (!categoryIndex.contains(r.code)) {
            const int next = int(categoryIndex.size());
            categoryIndex.insert(r.code, next);
            lengths.insert(int(r.code.size()));
        }
    }
    QHash<QString, std::vector<int>> categoriesOfMaterial;
    auto categoriesOf = [&](const QString& material) -> const std::vector<int>& {
        auto it = categoriesOfMaterial.find(material);
        if (it != categoriesOfMaterial.end()) return *it;
        std::vector<int> found;
        for (int len : lengths) {
            if (len > material.size()) break;
            const auto c = categoryIndex.constFind(material.left(len));
            if (c != categoryIndex.constEnd()) found.push_back(*c);
        }
        return *categoriesOfMaterial.insert(material, std::move(found));
    };
    // Line partner -> raw amount of each category, by its index.
    std::map<QString, std::vector<Money>> categoryAmounts;
    QHash<QString, std::vector<Money>*> amountsOf;
    auto amountsOfPartner = [&](const QString& partner) -> std::vector<Money>& {
        std::vector<Money>*& a = amountsOf[partner];
        if (!a) {
            a = &categoryAmounts[partner];
            a->resize(size_t(categoryIndex.size()));
        }
        return *a;
    };
    std::map<std::pair<QString, QString>, std::vector<Line>> detail;
    {
        // Summary groups are bounded by the master data: read whole, which
        // lets PostgreSQL scan in parallel; the detail's lines stream.
        if (!c.detail) binds.insert(binds.begin(), db::Value(lengths.empty() ? 0 : *lengths.rbegin()));
        db::Statement s(accountSet, sql, c.detail ? db::Statement::Mode::Streaming : db::Statement::Mode::Whole);
        s.exec(binds);
        const int partnerCol = c.detail ? 2 : 0, materialCol = c.detail ? 6 : 1, amountCol = c.detail ? 8 : 2;
        while (s.next()) {
            const QString partner = s.text(partnerCol);
            const QString material = s.text(materialCol);
            const Money amount = s.isNull(amountCol) ? Money() : s.money(amountCol);
            const std::vector<int>& under = categoriesOf(material);
            if (!under.empty()) {
                std::vector<Money>& amounts = amountsOfPartner(partner);
                for (int i : under) amounts[size_t(i)] += amount;
            }
            if (!c.detail || !materials.count(material)) continue;
            Line l;
            l.number = s.text(0);
            l.date = s.isNull(1) ? QString() : isoDateText(s.date(1));
            l.kind = s.text(3);
            l.contract = s.text(4);
            l.invoice = s.text(5);
            l.quantity = s.isNull(7) ? Money() : s.money(7);
            l.amount = amount;
            l.year = s.isNull(9) ? QString() : QString::number(s.integer(9));
            l.month = s.isNull(10) ? QString() : QString::number(s.integer(10));
            l.warehouseName = s.text(11);
            detail[{partner, material}].push_back(std::move(l));
        }
    }
    // Voucher-number order, in one collation for both engines.
    for (auto& [key, list] : detail)
        std::stable_sort(list.begin(), list.end(), [](const Line& a, const Line& b) { return a.number < b.number; });

    auto categoryAmount = [&](const Partner& p, const QString& category) {
        Money sum;
        const auto c = categoryIndex.constFind(category);
        if (c == categoryIndex.constEnd()) return sum;
        const size_t i = size_t(*c);
        if (!unitTree) {
            if (const std::vector<Money>* a = amountsOf.value(p.code)) sum = (*a)[i];
            return sum;
        }
        // A unit's category rows take the units below it as well.
        for (auto it = categoryAmounts.lower_bound(p.code); it != categoryAmounts.end() && it->first.startsWith(p.code); ++it)
            sum += it->second[i];
        return sum;
    };

    auto writeRow = [&](const Partner& p, const CatalogueRow& row) {
        const QString name = indentedName(row.name, row.level, 4);
        if (!row.material) {
            rows.add({p.code, p.name, p.shortName, QString(), row.code, name, row.spec, row.unit, row.brand, row.origin,
                      Money(), Money(), categoryAmount(p, row.code).times(c.exchangeFactor), QString(), QString(), *kind,
                      QString(), QString(), QString(), QString()});
            return;
        }
        const auto it = detail.find({p.code, row.code});
        if (it == detail.end()) return;
        for (const Line& l : it->second) {
            const Converted f = convert({l.quantity, l.amount}, row.factor, c.exchangeFactor);
            rows.add({p.code, p.name, p.shortName, l.date, row.code, name, row.spec, row.unit, row.brand, row.origin,
                      f.quantity, f.price(), f.amount, l.year, l.month, l.kind, l.contract, l.invoice, l.number,
                      l.warehouseName});
        }
    };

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

ReportTable cumulativeInOutTable() {
    return {QStringLiteral("BB_CRKLJ"),
            {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW"), QStringLiteral("SL"),
             QStringLiteral("DJ"), QStringLiteral("JE")},
            {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

void FillCumulativeInOut(const db::Connection& accountSet, const CumulativeConditions& c, ReportRows& rows) {
    using K = MovementKind;
    const bool in = c.kind == QStringLiteral("入");
    if (!in && c.kind != QStringLiteral("出")) return;
    const ReportReads reads(accountSet);
    const K opening = in ? K::OpeningVoucherIn : K::OpeningVoucherOut;
    const K main = in ? K::StockIn : K::StockOut;
    const K opposite = in ? K::PurchaseReturn : K::ReturnToStock;

    CatalogueFilter filter;
    filter.codePrefix = c.codePrefix;
    filter.nameContains = c.nameContains;
    const std::vector<CatalogueRow> catalogue = readCatalogue(accountSet, filter);
    MovementFilter f;
    f.warehouse = c.warehouse;
    const TotalsByCode totals =
        readTotals(accountSet, catalogue, MovementSpan::upToDate(c.cutOff), f, {opening, main, opposite});
    rows.setProgressMaximum(std::max<int>(1, int(catalogue.size())));
    for (const CatalogueRow& row : catalogue) {
        const KindTotals& t = totals.of(row);
        QuantityAmount raw = t[size_t(opening)];
        raw += t[size_t(main)];
        raw.quantity -= t[size_t(opposite)].quantity;
        raw.amount -= t[size_t(opposite)].amount;
        const Converted v = convert(raw, row.factor, c.exchangeFactor);
        if (row.material)
            rows.add({row.code, indentedName(row.name, row.level, 4), row.spec, row.unit, v.quantity, v.price(), v.amount});
        else
            rows.add({row.code, indentedName(row.name, row.level, 4), row.spec, row.unit, Money(), Money(), v.amount});
        rows.advance();
    }
}

}  // namespace vurn::reports
