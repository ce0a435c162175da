#include "reports/report_catalogue.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/row_reader.h"

#include <algorithm>
#include <set>

namespace vurn::reports {

QuantityAmount operator-(QuantityAmount a, const QuantityAmount& b) {
    a.quantity -= b.quantity;
    a.amount -= b.amount;
    return a;
}
QuantityAmount operator+(QuantityAmount a, const QuantityAmount& b) { return a += b; }

ReportReads::ReportReads(const db::Connection& accountSet) {
    if (!accountSet.isPostgres()) return;
    // Reads only: the transaction changes no row, and it ends (rolled back) with the report.
    auto& c = const_cast<db::Connection&>(accountSet);
    tx_.emplace(c);
    c.exec(QStringLiteral("SET LOCAL cursor_tuple_fraction = 1"));
}

std::vector<CatalogueRow> readCatalogue(const db::Connection& c, const CatalogueFilter& filter) {
    QString sql = filter.allTexts ? QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, JB, MJ, PP, CD, DW FROM WZLB")
                                  : QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, JB, MJ FROM WZLB");
    std::vector<db::Value> binds;
    sql += catalogueCondition(c, filter, binds);
    // The server sorts the rows faster than they are sorted here; SQLite
    // would walk the code index and look every row up apart, so its rows
    // come in the table's order and are put in code order below.
    if (c.isPostgres()) sql += QStringLiteral(" ORDER BY WZBM");
    // Kept whole anyway: one round trip rather than a cursor.
    db::RowReader s(c, sql);
    s.exec(binds);
    std::vector<CatalogueRow> rows;
    rows.reserve(size_t(s.rows()));
    while (s.next()) {
        CatalogueRow r;
        r.code = s.text(0);
        r.name = s.text(1);
        r.spec = s.text(2);
        r.unit = s.text(3);
        const CatalogueMarks marks = catalogueMarks(s);
        r.factor = marks.factor;
        r.level = marks.level;
        r.material = marks.material;
        if (filter.allTexts) {
            r.brand = s.text(7);
            r.origin = s.text(8);
            r.commonUnit = s.text(9);
        }
        rows.push_back(std::move(r));
    }
    // The engines may collate codes differently; the reports list them in
    // one order; a doubled code keeps the order it was read in. Rows read
    // in code order (the login's copy writes them so) need no sort.
    const auto byCode = [](const CatalogueRow& a, const CatalogueRow& b) { return a.code < b.code; };
    if (!std::is_sorted(rows.begin(), rows.end(), byCode)) std::stable_sort(rows.begin(), rows.end(), byCode);
    return rows;
}

CatalogueMarks catalogueMarks(const db::RowReader& s) {
    return {s.isNull(4) ? Money() : s.money(4), s.isNull(5) ? 0 : int(s.integer(5)), !s.isNull(6) && s.flag(6)};
}

QString catalogueCondition(const db::Connection& c, const CatalogueFilter& filter, std::vector<db::Value>& binds) {
    QStringList where;
    if (!common::isBlank(filter.codePrefix)) {
        where << db::dialect::likeClause(c.engine(), QStringLiteral("WZBM"));
        binds.emplace_back(db::dialect::startsWithPattern(filter.codePrefix));
    } else if (!common::isBlank(filter.nameContains)) {
        where << db::dialect::likeClause(c.engine(), QStringLiteral("WZMC"));
        binds.emplace_back(db::dialect::containsPattern(filter.nameContains));
    }
    if (filter.categoriesOnly) where << QStringLiteral("MJ = 0");
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

int indentOf(int level, int deepest) { return (level >= 1 && level <= deepest) ? level - 1 : deepest - 1; }

QString indentedName(const QString& name, int level, int deepest) { return QString(indentOf(level, deepest), u' ') + name; }

PrefixRollUp::PrefixRollUp(const QStringList& codes) {
    std::set<int> lengths;
    for (const QString& code : codes) {
        if (codes_.contains(code)) continue;
        const int next = int(codes_.size());
        codes_.insert(code, next);
        lengths.insert(int(code.size()));
    }
    lengths_.assign(lengths.begin(), lengths.end());
}

PrefixRollUp PrefixRollUp::categoriesOf(const std::vector<CatalogueRow>& catalogue) {
    QStringList codes;
    for (const CatalogueRow& r : catalogue)
        if (!r.material) codes << r.code;
    return PrefixRollUp(codes);
}

int PrefixRollUp::indexOf(const QString& code) const { return codes_.value(code, -1); }

const std::vector<int>& PrefixRollUp::under(const QString& material) {
    auto it = under_.find(material);
    if (it != under_.end()) return *it;
    std::vector<int> found;
    for (int len : lengths_) {
        if (len > material.size()) break;
        const auto c = codes_.constFind(material.left(len));
        if (c != codes_.constEnd()) found.push_back(*c);
    }
    return *under_.insert(material, std::move(found));
}

TotalsByCode::TotalsByCode(const std::vector<CatalogueRow>& catalogue)
    : categories_(PrefixRollUp::categoriesOf(catalogue)), rolledUp_(size_t(categories_.count())) {}

void TotalsByCode::add(MovementKind kind, const QString& material, const QuantityAmount& v) {
    materials_[material][size_t(kind)] += v;
    for (int i : categories_.under(material)) rolledUp_[size_t(i)][size_t(kind)] += v;
}

const KindTotals& TotalsByCode::of(const CatalogueRow& row) const {
    if (!row.material) {
        const int i = categories_.indexOf(row.code);
        return i < 0 ? zero_ : rolledUp_[size_t(i)];
    }
    const auto it = materials_.find(row.code);
    return it == materials_.end() ? zero_ : it->second;
}

TotalsByCode readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                        const MovementSpan& span, const MovementFilter& filter, const std::vector<MovementKind>& kinds) {
    TotalsByCode totals(catalogue);
    MovementRequest r;
    r.span = span;
    r.filter = filter;
    r.kinds = kinds;
    r.grouping = MovementGrouping::Material;
    streamMovementTotals(accountSet, r, [&](const MovementTotal& t) { totals.add(t); });
    return totals;
}

std::vector<TotalsByCode> readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                                     const std::vector<MovementSpan>& spans, const MovementFilter& filter,
                                     const std::vector<MovementKind>& kinds) {
    std::vector<TotalsByCode> totals(spans.size(), TotalsByCode(catalogue));
    if (spans.empty()) return totals;
    MovementRequest r;
    r.spans = spans;
    r.filter = filter;
    r.kinds = kinds;
    r.grouping = MovementGrouping::Material;
    streamMovementTotals(accountSet, r, [&](const MovementTotal& t) {
        for (size_t i = 0; i < spans.size(); ++i) totals[i].add(t.kind, t.material, t.bySpan[i]);
    });
    return totals;
}

QuantityAmount netMovement(const KindTotals& t) {
    QuantityAmount n;
    for (int i = 0; i < kMovementKindCount; ++i) {
        const K k = K(i);
        if (k == MovementKind::OpeningVoucherIn || k == MovementKind::OpeningVoucherOut) continue;
        n = addsToStock(k) ? n + t[size_t(i)] : n - t[size_t(i)];
    }
    return n;
}

QuantityAmount receipts(const KindTotals& t) {
    return at(t, MovementKind::StockIn) - at(t, MovementKind::PurchaseReturn) + at(t, MovementKind::TransferIn) + at(t, MovementKind::AdjustmentIn) +
           at(t, MovementKind::StocktakeGain);
}

QuantityAmount issues(const KindTotals& t) {
    return at(t, MovementKind::StockOut) - at(t, MovementKind::ReturnToStock) + at(t, MovementKind::TransferOut) + at(t, MovementKind::AdjustmentOut) +
           at(t, MovementKind::Scrap) + at(t, MovementKind::StocktakeLoss);
}

Converted convert(const QuantityAmount& raw, Money factor, Money exchangeFactor) {
    const QuantityAmount c = converted(raw, factor, exchangeFactor);
    return {c.quantity, c.amount, convertedPrice(raw, factor, exchangeFactor)};
}

}  // namespace vurn::reports
