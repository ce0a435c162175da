#include "reports/movement_totals.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <stdexcept>

namespace vurn::reports {

namespace {

using db::DocumentKind;
using db::DocumentKindDef;

// Where one kind of movement is read: the catalogue's kind and movement, with
// its columns unqualified. Every name comes from the catalogue, but for the
// opening-balance lines' receipts and issues of the year before the start,
// which move no stock and so are no movement of the catalogue.
struct MovementSource {
    const DocumentKindDef* def = nullptr;
    QString warehouseColumn;  // of the head
    QString materialColumn;   // of the line (of the head when there are no lines)
    QString quantityColumn;
    QString amountColumn;
    // Stocktake rows: gains hold the gain text, losses any other.
    enum class Stocktake { No, Gain, Loss } stocktake = Stocktake::No;
};

MovementSource fromMovement(DocumentKind kind, size_t index) {
    const DocumentKindDef& d = db::documentKind(kind);
    const db::StockMovement& m = d.movements.at(index);
    return {&d, m.warehouseColumn, m.materialColumn, m.quantityColumn, m.amountColumn, MovementSource::Stocktake::No};
}

MovementSource openingLines(const char* quantity, const char* amount) {
    MovementSource s = fromMovement(DocumentKind::OpeningBalance, 0);
    s.quantityColumn = QString::fromLatin1(quantity);
    s.amountColumn = QString::fromLatin1(amount);
    return s;
}

std::array<MovementSource, kMovementKindCount> buildSources() {
    using K = MovementKind;
    using D = DocumentKind;
    std::array<MovementSource, kMovementKindCount> a;
    a[size_t(K::OpeningBalance)] = fromMovement(D::OpeningBalance, 0);
    a[size_t(K::OpeningVoucherIn)] = openingLines("RSL", "RJE");
    a[size_t(K::OpeningVoucherOut)] = openingLines("CSL", "CJE");
    a[size_t(K::StockIn)] = fromMovement(D::StockIn, 0);
    a[size_t(K::PurchaseReturn)] = fromMovement(D::PurchaseReturn, 0);
    a[size_t(K::StockOut)] = fromMovement(D::StockOut, 0);
    a[size_t(K::ReturnToStock)] = fromMovement(D::ReturnToStock, 0);
    // Two-sided kinds list their outgoing movement first.
    a[size_t(K::TransferOut)] = fromMovement(D::Transfer, 0);
    a[size_t(K::TransferIn)] = fromMovement(D::Transfer, 1);
    a[size_t(K::AdjustmentOut)] = fromMovement(D::SpecAdjust, 0);
    a[size_t(K::AdjustmentIn)] = fromMovement(D::SpecAdjust, 1);
    a[size_t(K::Scrap)] = fromMovement(D::Scrap, 0);
    a[size_t(K::StocktakeGain)] = fromMovement(D::Stocktake, 0);
    a[size_t(K::StocktakeGain)].stocktake = MovementSource::Stocktake::Gain;
    a[size_t(K::StocktakeLoss)] = fromMovement(D::Stocktake, 0);
    a[size_t(K::StocktakeLoss)].stocktake = MovementSource::Stocktake::Loss;
    return a;
}

const MovementSource& sourceOf(MovementKind kind) {
    static const std::array<MovementSource, kMovementKindCount> sources = buildSources();
    return sources[size_t(kind)];
}

// The result's column names; every part of one statement selects the same.
const QString kKindAlias = QStringLiteral("MK");
const QString kMaterialAlias = QStringLiteral("G_WZBM");
const QString kWarehouseAlias = QStringLiteral("G_CKBH");
const QString kPartnerAlias = QStringLiteral("G_PBH");
const QString kYearAlias = QStringLiteral("G_ZN");
const QString kMonthAlias = QStringLiteral("G_ZY");
const QString kDayAlias = QStringLiteral("G_RQ");
const QString kSubKindAlias = QStringLiteral("G_ZL");

// The FROM and WHERE of one kind's movements in a span under a filter, its
// values appended to binds.
QString fromWhere(db::Engine e, MovementKind kind, const MovementSpan& sp, const MovementFilter& f,
                  std::vector<db::Value>& binds) {
    const MovementSource& s = sourceOf(kind);
    const DocumentKindDef& d = *s.def;
    const QString lines = d.hasLines() ? d.lineTable : d.headTable;
    auto head = [&](const QString& col) { return d.headTable + u'.' + col; };
    auto line = [&](const QString& col) { return lines + u'.' + col; };

    QStringList where;
    const QString date = head(d.dateColumn);
    const QString year = head(d.yearColumn);
    const QString month = head(d.monthColumn);
    switch (sp.type) {
    case MovementSpan::Type::BeforeDate:
        where << date + QStringLiteral(" < ?");
        binds.emplace_back(sp.from);
        break;
    case MovementSpan::Type::Dates:
        where << date + QStringLiteral(" >= ?") << date + QStringLiteral(" <= ?");
        binds.emplace_back(sp.from);
        binds.emplace_back(sp.to);
        break;
    case MovementSpan::Type::UpToDate:
        where << date + QStringLiteral(" <= ?");
        binds.emplace_back(sp.to);
        break;
    case MovementSpan::Type::BeforePeriod:
    case MovementSpan::Type::UpToPeriodEnd:
        where << QStringLiteral("(%1 < ? OR (%1 = ? AND %2 %3 ?))")
                     .arg(year, month, sp.type == MovementSpan::Type::BeforePeriod ? QStringLiteral("<") : QStringLiteral("<="));
        binds.emplace_back(sp.year);
        binds.emplace_back(sp.year);
        binds.emplace_back(sp.month);
        break;
    case MovementSpan::Type::Period:
        where << year + QStringLiteral(" = ?") << month + QStringLiteral(" = ?");
        binds.emplace_back(sp.year);
        binds.emplace_back(sp.month);
        break;
    case MovementSpan::Type::YearToDate:
        where << year + QStringLiteral(" = ?") << month + QStringLiteral(" <= ?");
        binds.emplace_back(sp.year);
        binds.emplace_back(sp.month);
        break;
    case MovementSpan::Type::Any: break;
    }

    if (f.postedOnly && !d.postedColumn.isEmpty()) {
        where << head(d.postedColumn) + QStringLiteral(" = ?");
        binds.emplace_back(db::Flag{true});
    }
    if (!common::isBlank(f.warehouse)) {
        where << head(s.warehouseColumn) + QStringLiteral(" = ?");
        binds.emplace_back(f.warehouse);
    }
    switch (f.material.type) {
    case CodeMatch::Type::Any: break;
    case CodeMatch::Type::Exact:
        where << line(s.materialColumn) + QStringLiteral(" = ?");
        binds.emplace_back(f.material.code);
        break;
    case CodeMatch::Type::Prefix:
        if (!f.material.code.isEmpty()) {
            where << db::dialect::likeClause(e, line(s.materialColumn));
            binds.emplace_back(db::dialect::startsWithPattern(f.material.code));
        }
        break;
    }
    if (!common::isBlank(f.partner) && !d.partnerColumn.isEmpty()) {
        if (d.partner == db::PartnerSide::Unit) {
            // A unit covers the units whose codes begin with its code.
            where << db::dialect::likeClause(e, head(d.partnerColumn));
            binds.emplace_back(db::dialect::startsWithPattern(f.partner));
        } else {
            where << head(d.partnerColumn) + QStringLiteral(" = ?");
            binds.emplace_back(f.partner);
        }
    }
    if (!f.subKinds.isEmpty() && !d.kindColumn.isEmpty()) {
        QStringList marks;
        for (const QString& text : f.subKinds) {
            marks << QStringLiteral("?");
            binds.emplace_back(text);
        }
        where << head(d.kindColumn) + QStringLiteral(" IN (") + marks.join(u',') + u')';
    }
    if (s.stocktake != MovementSource::Stocktake::No) {
        where << head(d.kindColumn) + (s.stocktake == MovementSource::Stocktake::Gain ? QStringLiteral(" = ?") : QStringLiteral(" <> ?"));
        binds.emplace_back(d.gainText);
    }

    QString sql = QStringLiteral(" FROM ") + d.headTable;
    if (d.hasLines())
        sql += QStringLiteral(" INNER JOIN %1 ON %2 = %3").arg(d.lineTable, head(d.numberColumn), line(d.numberColumn));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

// One grouped SELECT of one kind, its values appended to binds. alsoByMaterial
// adds the material to a grouping that lacks it (conversions need it).
QString partSql(db::Engine e, MovementKind kind, const MovementRequest& r, bool alsoByMaterial,
                std::vector<db::Value>& binds) {
    const MovementSource& s = sourceOf(kind);
    const DocumentKindDef& d = *s.def;
    const QString lines = d.hasLines() ? d.lineTable : d.headTable;
    auto head = [&](const QString& col) { return d.headTable + u'.' + col; };
    auto line = [&](const QString& col) { return lines + u'.' + col; };

    QStringList groups;  // expression AS alias
    QStringList groupBy;
    auto group = [&](const QString& expr, const QString& alias) {
        groups << expr + QStringLiteral(" AS ") + alias;
        groupBy << expr;
    };
    switch (r.grouping) {
    case MovementGrouping::None: break;
    case MovementGrouping::Material: group(line(s.materialColumn), kMaterialAlias); break;
    case MovementGrouping::MaterialWarehouse:
        group(line(s.materialColumn), kMaterialAlias);
        group(head(s.warehouseColumn), kWarehouseAlias);
        break;
    case MovementGrouping::Partner:
        if (d.partnerColumn.isEmpty()) groups << QStringLiteral("'' AS ") + kPartnerAlias;
        else group(head(d.partnerColumn), kPartnerAlias);
        break;
    case MovementGrouping::Month:
        group(head(d.yearColumn), kYearAlias);
        group(head(d.monthColumn), kMonthAlias);
        break;
    case MovementGrouping::Day: group(head(d.dateColumn), kDayAlias); break;
    case MovementGrouping::PartnerMaterial:
        if (d.partnerColumn.isEmpty()) groups << QStringLiteral("'' AS ") + kPartnerAlias;
        else group(head(d.partnerColumn), kPartnerAlias);
        group(line(s.materialColumn), kMaterialAlias);
        break;
    case MovementGrouping::MaterialSubKind:
        group(line(s.materialColumn), kMaterialAlias);
        if (d.kindColumn.isEmpty()) groups << QStringLiteral("'' AS ") + kSubKindAlias;
        else group(head(d.kindColumn), kSubKindAlias);
        break;
    }
    if (alsoByMaterial) group(line(s.materialColumn), kMaterialAlias);

    QString sql = QStringLiteral("SELECT %1 AS %2").arg(int(kind)).arg(kKindAlias);
    for (const QString& g : groups) sql += QStringLiteral(", ") + g;
    sql += QStringLiteral(", COUNT(*) AS N, SUM(%1) AS QTY, SUM(%2) AS AMT").arg(line(s.quantityColumn), line(s.amountColumn));
    sql += fromWhere(e, kind, r.span, r.filter, binds);
    if (!groupBy.isEmpty()) sql += QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", "));
    return sql;
}

// One kind's movements of a stock figure, row by row with the sign the
// figure gives them: material M, warehouse W, quantity Q, amount A.
QString signedRowsSql(db::Engine e, MovementKind kind, const MovementSpan& span, const MovementFilter& filter,
                      std::vector<db::Value>& binds) {
    const MovementSource& s = sourceOf(kind);
    const DocumentKindDef& d = *s.def;
    const QString lines = d.hasLines() ? d.lineTable : d.headTable;
    const QString sign = addsToStock(kind) ? QString() : QStringLiteral("-");
    return QStringLiteral("SELECT %1.%2 AS M, %3.%4 AS W, %5%1.%6 AS Q, %5%1.%7 AS A")
               .arg(lines, s.materialColumn, d.headTable, s.warehouseColumn, sign, s.quantityColumn, s.amountColumn) +
           fromWhere(e, kind, span, filter, binds);
}

}  // namespace

bool hasSubKinds(MovementKind kind) { return !sourceOf(kind).def->kindColumn.isEmpty(); }

std::vector<MovementKind> allMovementKinds() {
    std::vector<MovementKind> all;
    for (int i = 0; i < kMovementKindCount; ++i) all.push_back(MovementKind(i));
    return all;
}

bool addsToStock(MovementKind kind) {
    switch (kind) {
    case MovementKind::OpeningBalance:
    case MovementKind::StockIn:
    case MovementKind::ReturnToStock:
    case MovementKind::TransferIn:
    case MovementKind::AdjustmentIn:
    case MovementKind::StocktakeGain: return true;
    default: return false;
    }
}

namespace {

bool groupsByMaterial(MovementGrouping g) {
    return g == MovementGrouping::Material || g == MovementGrouping::MaterialWarehouse ||
           g == MovementGrouping::PartnerMaterial || g == MovementGrouping::MaterialSubKind;
}

// Runs the request's statements and hands each stored total to the sink;
// alsoByMaterial splits every group by material as well.
void runTotals(const db::Connection& c, const MovementRequest& request, bool alsoByMaterial,
               const std::function<void(const MovementTotal&)>& sink) {
    std::vector<MovementKind> kinds = request.kinds.empty() ? allMovementKinds() : request.kinds;
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());

    // One statement per source table: the kinds read from one table are
    // parts of one UNION ALL.
    std::vector<QString> tables;
    for (MovementKind k : kinds) {
        const QString& t = sourceOf(k).def->headTable;
        if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    }
    for (const QString& table : tables) {
        QStringList parts;
        std::vector<db::Value> binds;
        for (MovementKind k : kinds)
            if (sourceOf(k).def->headTable == table) parts << partSql(c.engine(), k, request, alsoByMaterial, binds);

        // Grouped rows are bounded by the master data, not by the vouchers:
        // read whole, which lets PostgreSQL scan in parallel (a cursor's
        // plan cannot).
        db::RowReader s(c, parts.join(QStringLiteral(" UNION ALL ")));
        s.exec(binds);
        const int kindCol = s.indexOf(kKindAlias);
        const int countCol = s.indexOf(QStringLiteral("N"));
        const int qtyCol = s.indexOf(QStringLiteral("QTY"));
        const int amtCol = s.indexOf(QStringLiteral("AMT"));
        const MovementGrouping g = request.grouping;
        const int materialCol = groupsByMaterial(g) || alsoByMaterial ? s.indexOf(kMaterialAlias) : -1;
        const int warehouseCol = g == MovementGrouping::MaterialWarehouse ? s.indexOf(kWarehouseAlias) : -1;
        const int partnerCol =
            g == MovementGrouping::Partner || g == MovementGrouping::PartnerMaterial ? s.indexOf(kPartnerAlias) : -1;
        const int yearCol = g == MovementGrouping::Month ? s.indexOf(kYearAlias) : -1;
        const int monthCol = g == MovementGrouping::Month ? s.indexOf(kMonthAlias) : -1;
        const int dayCol = g == MovementGrouping::Day ? s.indexOf(kDayAlias) : -1;
        const int subKindCol = g == MovementGrouping::MaterialSubKind ? s.indexOf(kSubKindAlias) : -1;

        MovementTotal t;
        while (s.next()) {
            // Without grouping an empty span still gives its one row.
            if (s.integer(countCol) == 0) continue;
            t.kind = MovementKind(s.integer(kindCol));
            if (materialCol >= 0) t.material = s.text(materialCol);
            if (warehouseCol >= 0) t.warehouse = s.text(warehouseCol);
            if (partnerCol >= 0) t.partner = s.text(partnerCol);
            if (yearCol >= 0) t.year = int(s.integer(yearCol));
            if (monthCol >= 0) t.month = int(s.integer(monthCol));
            if (dayCol >= 0) t.day = s.date(dayCol);
            if (subKindCol >= 0) t.subKind = s.text(subKindCol);
            t.quantity = s.money(qtyCol);
            t.amount = s.money(amtCol);
            sink(t);
        }
    }
}

Money factorOf(const std::map<QString, Money>& factors, const QString& material) {
    const auto it = factors.find(material);
    return it == factors.end() ? Money::fromInt(1) : it->second;
}

}  // namespace

void streamMovementTotals(const db::Connection& c, const MovementRequest& request,
                          const std::function<void(const MovementTotal&)>& sink) {
    if (!request.conversion.apply) {
        runTotals(c, request, false, sink);
        return;
    }
    const std::map<QString, Money> factors = materialFactors(c);
    const Money exchange = request.conversion.exchangeFactor;
    auto convert = [&](MovementTotal t) {
        const QuantityAmount v = converted({t.quantity, t.amount}, factorOf(factors, t.material), exchange);
        t.quantity = v.quantity;
        t.amount = v.amount;
        return t;
    };
    if (groupsByMaterial(request.grouping)) {
        runTotals(c, request, false, [&](const MovementTotal& t) { sink(convert(t)); });
        return;
    }
    // Each material is converted once, then its group adds them up.
    using Key = std::tuple<MovementKind, QString, int, int, QDate>;
    std::map<Key, MovementTotal> groups;
    runTotals(c, request, true, [&](const MovementTotal& stored) {
        MovementTotal t = convert(stored);
        t.material.clear();
        auto [it, added] = groups.try_emplace(Key{t.kind, t.partner, t.year, t.month, t.day}, t);
        if (!added) {
            it->second.quantity += t.quantity;
            it->second.amount += t.amount;
        }
    });
    for (const auto& [key, t] : groups) sink(t);
}

namespace {

void runStockFigures(const db::Connection& c, const MovementSpan& span, const MovementFilter& filter,
                     const std::function<void(const StockFigure&)>& sink, const MovementConversion& conversion,
                     bool byWarehouse) {
    QStringList parts;
    std::vector<db::Value> binds;
    for (MovementKind k : allMovementKinds())
        if (k != MovementKind::OpeningVoucherIn && k != MovementKind::OpeningVoucherOut)
            parts << signedRowsSql(c.engine(), k, span, filter, binds);
    // At most one row per material and warehouse: read whole, which lets
    // PostgreSQL run the statement in parallel (a cursor's plan cannot be).
    // Summed over the warehouses there are ten times fewer groups.
    const QString sql = byWarehouse ? QStringLiteral("SELECT M, W, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M, W")
                                    : QStringLiteral("SELECT M, '' AS W, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M");
    db::RowReader s(c, sql.arg(parts.join(QStringLiteral(" UNION ALL "))));
    s.exec(binds);
    std::map<QString, Money> factors;
    if (conversion.apply) factors = materialFactors(c);
    StockFigure f;
    while (s.next()) {
        f.material = s.text(0);
        f.warehouse = s.text(1);
        f.quantity = s.money(2);
        f.amount = s.money(3);
        if (conversion.apply) {
            const QuantityAmount v = converted({f.quantity, f.amount}, factorOf(factors, f.material), conversion.exchangeFactor);
            f.quantity = v.quantity;
            f.amount = v.amount;
        }
        sink(f);
    }
}

}  // namespace

void streamStockFigures(const db::Connection& c, const MovementSpan& span, const MovementFilter& filter,
                        const std::function<void(const StockFigure&)>& sink, const MovementConversion& conversion) {
    runStockFigures(c, span, filter, sink, conversion, true);
}

void streamMaterialStockFigures(const db::Connection& c, const MovementSpan& span, const MovementFilter& filter,
                                const std::function<void(const StockFigure&)>& sink) {
    runStockFigures(c, span, filter, sink, {}, false);
}

QuantityAmount converted(const QuantityAmount& stored, Money materialFactor, Money exchangeFactor) {
    return {stored.quantity.times(materialFactor), stored.amount.times(exchangeFactor)};
}

Money convertedPrice(const QuantityAmount& stored, Money materialFactor, Money exchangeFactor) {
    using Wide = __int128;
    Wide numerator = 0, denominator = 0;
    // Both products carry eight decimals; the price keeps four.
    if (__builtin_mul_overflow(Wide(stored.amount.raw()), Wide(exchangeFactor.raw()), &numerator) ||
        __builtin_mul_overflow(numerator, Wide(Money::kScale), &numerator))
        throw MoneyOverflow();
    denominator = Wide(stored.quantity.raw()) * Wide(materialFactor.raw());
    if (denominator == 0) return Money();
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide q = numerator / denominator;
    Wide r = numerator % denominator;
    if (r < 0) {
        --q;
        r += denominator;
    }
    // Half to even.
    if (2 * r > denominator || (2 * r == denominator && (q & 1) != 0)) ++q;
    if (q > Wide(std::numeric_limits<std::int64_t>::max()) || q < Wide(std::numeric_limits<std::int64_t>::min()))
        throw MoneyOverflow();
    return Money::fromRaw(std::int64_t(q));
}

std::map<QString, Money> materialFactors(const db::Connection& c) {
    std::map<QString, Money> factors;
    db::RowReader s(c, QStringLiteral("SELECT WZBM, XS FROM WZLB"));
    s.exec();
    while (s.next())
        if (!s.isNull(1)) factors[s.text(0)] = s.money(1);
    return factors;
}

std::vector<MovementTotal> movementTotals(const db::Connection& c, const MovementRequest& request) {
    std::vector<MovementTotal> out;
    streamMovementTotals(c, request, [&](const MovementTotal& t) { out.push_back(t); });
    return out;
}

std::map<QString, std::map<MovementKind, QuantityAmount>> rollUpByCodePrefix(const std::vector<MovementTotal>& totals,
                                                                            const QStringList& categoryCodes) {
    std::map<QString, std::map<MovementKind, QuantityAmount>> out;
    for (const QString& code : categoryCodes) out[code];
    for (const MovementTotal& t : totals)
        for (const QString& code : categoryCodes)
            if (t.material.startsWith(code)) out[code][t.kind] += QuantityAmount{t.quantity, t.amount};
    return out;
}

// The one-figure sums ---------------------------------------------------

void MdlCXSLJE::sum(MovementKind kind, const QString& mode, int byPeriod, const QString& warehouse,
                    const QString& material, const QString& year, const QString& month, const QDate& dateFrom,
                    const QDate& dateTo, const QString& partner, const QString& subKind, int prefixMatch) {
    const bool before = mode == QStringLiteral("Q");
    if (!before && mode != QStringLiteral("Z")) return;

    MovementRequest r;
    r.kinds = {kind};
    if (byPeriod == 1) {
        // The period travels as numbers: "5" and "05" are one month.
        bool yearOk = false, monthOk = false;
        const int y = year.trimmed().toInt(&yearOk);
        const int m = month.trimmed().toInt(&monthOk);
        if (!yearOk || !monthOk)
            throw db::DbError(QStringLiteral("The account year and month must be numbers: '%1' '%2'").arg(year, month));
        r.span = before ? MovementSpan::beforePeriod(y, m) : MovementSpan::period(y, m);
    } else {
        r.span = before ? MovementSpan::beforeDate(dateFrom) : MovementSpan::dates(dateFrom, dateTo);
    }
    r.filter.warehouse = warehouse;
    r.filter.material = prefixMatch != 0 ? CodeMatch::prefix(material) : CodeMatch::exact(material);
    r.filter.partner = partner;
    if (!common::isBlank(subKind)) r.filter.subKinds = QStringList{subKind};

    QuantityAmount total;
    // Stocktake rows are always asked for by their kind text.
    const bool stocktake = kind == MovementKind::StocktakeGain || kind == MovementKind::StocktakeLoss;
    if (!stocktake || !common::isBlank(subKind))
        streamMovementTotals(c_, r, [&](const MovementTotal& t) { total += QuantityAmount{t.quantity, t.amount}; });

    PriorPeriodTotals& p = totals_[size_t(kind)];
    if (before) {
        p.priorQty = total.quantity;
        p.priorAmount = total.amount;
    } else {
        p.periodQty = total.quantity;
        p.periodAmount = total.amount;
    }
}

void MdlCXSLJE::SumStockIn(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                           const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                           const QString& supplier, const QString& kind, int prefixMatch) {
    sum(MovementKind::StockIn, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, supplier, kind, prefixMatch);
}

void MdlCXSLJE::SumPurchaseReturn(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                                  const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                                  const QString& supplier, const QString& kind, int prefixMatch) {
    sum(MovementKind::PurchaseReturn, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, supplier, kind,
        prefixMatch);
}

void MdlCXSLJE::SumStockOut(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                            const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                            const QString& unit, const QString& kind, int prefixMatch) {
    sum(MovementKind::StockOut, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, unit, kind, prefixMatch);
}

void MdlCXSLJE::SumReturnToStock(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                                 const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                                 const QString& unit, const QString& kind, int prefixMatch) {
    sum(MovementKind::ReturnToStock, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, unit, kind,
        prefixMatch);
}

void MdlCXSLJE::SumStocktakeGain(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                                 const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                                 const QString& kind, int prefixMatch) {
    sum(MovementKind::StocktakeGain, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, QString(), kind,
        prefixMatch);
}

void MdlCXSLJE::SumStocktakeLoss(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                                 const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                                 const QString& kind, int prefixMatch) {
    sum(MovementKind::StocktakeLoss, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, QString(), kind,
        prefixMatch);
}

#define VURN_SHORT_SUM_BODY(name, kind)                                                                                 \
    void MdlCXSLJE::name(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,           \
                         const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,          \
                         int prefixMatch) {                                                                              \
        sum(MovementKind::kind, mode, byPeriod, warehouse, material, year, month, dateFrom, dateTo, QString(), QString(), \
            prefixMatch);                                                                                                \
    }
VURN_SHORT_SUM_BODY(SumScrap, Scrap)
VURN_SHORT_SUM_BODY(SumAdjustmentOut, AdjustmentOut)
VURN_SHORT_SUM_BODY(SumAdjustmentIn, AdjustmentIn)
VURN_SHORT_SUM_BODY(SumTransferOut, TransferOut)
VURN_SHORT_SUM_BODY(SumTransferIn, TransferIn)
VURN_SHORT_SUM_BODY(SumOpeningBalance, OpeningBalance)
VURN_SHORT_SUM_BODY(SumOpeningVoucherIn, OpeningVoucherIn)
VURN_SHORT_SUM_BODY(SumOpeningVoucherOut, OpeningVoucherOut)
#undef VURN_SHORT_SUM_BODY

}  // namespace vurn::reports
