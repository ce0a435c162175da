#include "reports/movement_totals.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"
#include "db/rows.h"
#include "reports/sql_piece.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>
#include <stdexcept>

namespace vurn::reports {

namespace {

// The result's column names; every part of one statement selects the same.
const QString kKindAlias = QStringLiteral("MK");
const QString kMaterialAlias = QStringLiteral("G_WZBM");
const QString kWarehouseAlias = QStringLiteral("G_CKBH");
const QString kPartnerAlias = QStringLiteral("G_PBH");
const QString kYearAlias = QStringLiteral("G_ZN");
const QString kMonthAlias = QStringLiteral("G_ZY");
const QString kDayAlias = QStringLiteral("G_RQ");
const QString kSubKindAlias = QStringLiteral("G_ZL");

const MovementSource& sourceOf(MovementKind kind) { return MovementSource::of(kind); }

// The grouping columns of a part over source s: each "expression AS alias"
// with the values of its marks, and whether the part groups by it (a kind
// without a partner or a sub-kind gives a constant).
// alsoByMaterial adds the material to a grouping that lacks it (conversions
// need it).
struct GroupColumns {
    std::vector<SqlPiece> columns;  // expression AS alias, with its values
    QStringList aliases;
    std::vector<bool> grouped;
};

GroupColumns groupColumnsOf(db::Engine e, const MovementSource& s, const MovementRequest& r, bool alsoByMaterial) {
    GroupColumns out;
    auto col = [&](LineField f) { return movement_sql::field(s, f); };
    const QString material = col(LineField::Material);
    // Not grouped in the order of the line table's material index.
    const QString unordered = db::dialect::withoutIndexOrder(e, material);
    SqlPiece materialGroup = unordered;
    if (r.materialPrefixLength > 0)
        materialGroup = {QStringLiteral("SUBSTR(%1, 1, CAST(? AS INTEGER))").arg(material), {r.materialPrefixLength}};
    auto add = [&](const SqlPiece& expr, const QString& alias, bool grouped) {
        out.columns.push_back(expr + QStringLiteral(" AS ") + alias);
        out.aliases << alias;
        out.grouped.push_back(grouped);
    };
    auto group = [&](const SqlPiece& expr, const QString& alias) { add(expr, alias, true); };
    auto partner = [&] {
        if (s.def->partnerColumn.isEmpty()) add(QStringLiteral("''"), kPartnerAlias, false);
        else group(col(LineField::Partner), kPartnerAlias);
    };
    switch (r.grouping) {
    case MovementGrouping::None: break;
    case MovementGrouping::Material: group(materialGroup, kMaterialAlias); break;
    case MovementGrouping::MaterialWarehouse:
        group(materialGroup, kMaterialAlias);
        group(col(LineField::Warehouse), kWarehouseAlias);
        break;
    case MovementGrouping::Partner: partner(); break;
    case MovementGrouping::Month:
        group(col(LineField::Year), kYearAlias);
        group(col(LineField::Month), kMonthAlias);
        break;
    case MovementGrouping::Day: group(col(LineField::Date), kDayAlias); break;
    case MovementGrouping::PartnerMaterial:
        partner();
        group(materialGroup, kMaterialAlias);
        break;
    case MovementGrouping::MaterialSubKind:
        group(materialGroup, kMaterialAlias);
        if (s.def->kindColumn.isEmpty()) add(QStringLiteral("''"), kSubKindAlias, false);
        else group(col(LineField::SubKind), kSubKindAlias);
        break;
    case MovementGrouping::MaterialMonth:
        group(materialGroup, kMaterialAlias);
        group(col(LineField::Year), kYearAlias);
        group(col(LineField::Month), kMonthAlias);
        break;
    }
    if (alsoByMaterial) group(unordered, kMaterialAlias);
    return out;
}

// The GROUP BY of grouping columns that follow `before` other columns, by
// position: an expression with a value would not be the same expression to
// PostgreSQL in the GROUP BY. Empty when nothing is grouped.
QString groupByOf(const std::vector<bool>& grouped, int before) {
    QStringList positions;
    for (size_t i = 0; i < grouped.size(); ++i)
        if (grouped[i]) positions << QString::number(before + int(i) + 1);
    return positions.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + positions.join(QStringLiteral(", "));
}

// The condition that a row of s read for the request lies in span i: the
// span's own, and its unit's when it names one; nullopt when no row of s
// can (a span of a unit on a kind without units).
std::optional<prints::SqlCondition> spanRows(db::Engine e, const MovementSource& s, const MovementRequest& r, size_t i) {
    const prints::SqlCondition in = movement_sql::spanCondition(s, r.spans[i]);
    const QString unit = i < size_t(r.spanUnits.size()) ? db::withoutUnstoredCharacters(r.spanUnits[i]) : QString();
    if (common::isBlank(unit)) return in;
    if (s.def->partner != db::PartnerSide::Unit) return std::nullopt;
    prints::SqlCondition of = movement_sql::partnerCondition(e, s, unit);
    if (in.holdsAlways()) return of;
    SqlPiece both = filled(QStringLiteral("({in}) AND {of}"), {{"in", in}, {"of", of}});
    return prints::SqlCondition{std::move(both.sql), std::move(both.values)};
}

// Whether span i names a unit.
bool hasUnit(const MovementRequest& r, size_t i) {
    return i < size_t(r.spanUnits.size()) && !common::isBlank(db::withoutUnstoredCharacters(r.spanUnits[i]));
}

// The FROM and WHERE of the source's rows in the span under the filter.
SqlPiece fromWhereOf(db::Engine e, const MovementSource& s, const prints::MovementSpan& span, const MovementFilter& filter) {
    std::vector<db::Value> values;
    const QString sql = movement_sql::fromWhere(e, s, span, filter, {}, values);
    return {sql, std::move(values)};
}

// The FROM and WHERE of the source's rows that the request reads under the
// filter, in its span or in any of its spans.
SqlPiece fromWhereOf(db::Engine e, const MovementSource& s, const MovementRequest& r, const MovementFilter& filter) {
    std::vector<db::Value> values;
    const QString sql = r.spans.empty() ? movement_sql::fromWhere(e, s, r.span, filter, {}, values)
                                        : movement_sql::fromWhere(e, s, r.spans, filter, {}, values);
    return {sql, std::move(values)};
}

// The sum of a value column over the rows in a span: "SUM(column) AS
// alias", its rows picked by CASE when the condition does not hold always.
SqlPiece sumIn(const prints::SqlCondition& in, const QString& column, const QString& alias) {
    if (in.holdsAlways()) return QStringLiteral("SUM(%1) AS %2").arg(column, alias);
    return filled(QStringLiteral("SUM(CASE WHEN {in} THEN %1 ELSE 0 END) AS %2").arg(column, alias), {{"in", in}});
}

// One grouped SELECT of one kind.
SqlPiece partSql(db::Engine e, MovementKind kind, const MovementRequest& r, bool alsoByMaterial) {
    const MovementSource& s = sourceOf(kind);
    auto col = [&](LineField f) { return movement_sql::field(s, f); };
    const GroupColumns groups = groupColumnsOf(e, s, r, alsoByMaterial);

    std::vector<SqlPiece> columns{QStringLiteral("%1 AS %2").arg(int(kind)).arg(kKindAlias)};
    columns.insert(columns.end(), groups.columns.begin(), groups.columns.end());
    columns.push_back(QStringLiteral("COUNT(*) AS N"));
    const QString qty = col(LineField::Quantity), amt = col(LineField::Amount);
    if (r.spans.empty()) {
        columns.push_back(QStringLiteral("SUM(%1) AS QTY").arg(qty));
        columns.push_back(QStringLiteral("SUM(%1) AS AMT").arg(amt));
    }
    // One scan for every span: each span's sums take its rows alone.
    for (size_t i = 0; i < r.spans.size(); ++i) {
        const std::optional<prints::SqlCondition> rows = spanRows(e, s, r, i);
        for (const auto& [column, alias] : {std::pair{qty, QStringLiteral("Q%1").arg(i)}, std::pair{amt, QStringLiteral("A%1").arg(i)}})
            columns.push_back(rows ? sumIn(*rows, column, alias) : QStringLiteral("0 AS ") + alias);
    }
    return filled(QStringLiteral("SELECT {columns}{from}") + groupByOf(groups.grouped, 1),
                  {{"columns", joined(columns, QStringLiteral(", "))}, {"from", fromWhereOf(e, s, r, r.filter)}});
}

// Kinds whose rows one scan of their table can serve: the same lines read
// the same way but for the quantity and amount columns (the opening
// balance's three pairs; a transfer's two sides when no warehouse is asked
// for), or the same columns of rows told apart by their kind text (the
// stocktake's gains and losses).
struct Scan {
    std::vector<MovementKind> kinds;
    bool byKindText = false;  // each kind's rows hold a kind text of their own
};

bool joinsScan(const Scan& scan, MovementKind kind, const MovementRequest& r) {
    const MovementSource& a = sourceOf(scan.kinds.front());
    const MovementSource& b = sourceOf(kind);
    if (a.def != b.def || a.materialColumn != b.materialColumn) return false;
    if (a.warehouseColumn != b.warehouseColumn &&
        (!common::isBlank(r.filter.warehouse) || r.grouping == MovementGrouping::MaterialWarehouse))
        return false;
    for (const TextMatch& m : r.filter.contains) {
        if (common::isBlank(m.text)) continue;
        if (movement_sql::field(a, m.field) != movement_sql::field(b, m.field)) return false;
        if (m.field == LineField::WarehouseName && a.warehouseColumn != b.warehouseColumn) return false;
    }
    if (scan.kinds.size() == 1) return a.kindText == b.kindText || (!a.kindText.isEmpty() && !b.kindText.isEmpty());
    if (!scan.byKindText) return a.kindText == b.kindText;
    if (b.kindText.isEmpty()) return false;
    return std::none_of(scan.kinds.begin(), scan.kinds.end(), [&](MovementKind k) { return sourceOf(k).kindText == b.kindText; });
}

// The kinds in scans, each table's kinds in as few as can share one.
std::vector<Scan> scansOf(const std::vector<MovementKind>& kinds, const MovementRequest& r) {
    std::vector<Scan> scans;
    for (MovementKind k : kinds) {
        auto it = std::find_if(scans.begin(), scans.end(), [&](const Scan& s) { return joinsScan(s, k, r); });
        if (it == scans.end()) {
            scans.push_back({{k}, false});
            continue;
        }
        if (it->kinds.size() == 1) it->byKindText = sourceOf(it->kinds.front()).kindText != sourceOf(k).kindText;
        it->kinds.push_back(k);
    }
    return scans;
}

// A scan's kinds as the request asks for them. Of kinds told apart by their
// kind text, those whose text is asked for, read by their texts; one such
// kind reads as a kind of its own, and none as the first (it has no rows).
struct AskedScan {
    std::vector<MovementKind> kinds;
    bool byKindText = false;
    MovementSource source;
    MovementFilter filter;
};

AskedScan askedOf(const Scan& scan, const MovementRequest& r) {
    AskedScan out{scan.kinds, scan.byKindText, sourceOf(scan.kinds.front()), r.filter};
    if (!out.byKindText) return out;
    QStringList texts;
    std::vector<MovementKind> asked;
    for (MovementKind k : scan.kinds) {
        const QString& text = sourceOf(k).kindText;
        const bool wanted = r.filter.subKinds.isEmpty() ||
                            std::any_of(r.filter.subKinds.begin(), r.filter.subKinds.end(),
                                        [&](const QString& t) { return db::withoutUnstoredCharacters(t) == text; });
        if (!wanted) continue;
        texts << text;
        asked.push_back(k);
    }
    if (asked.size() < 2) {
        out.kinds = {asked.empty() ? scan.kinds.front() : asked.front()};
        out.byKindText = false;
        out.source = sourceOf(out.kinds.front());
    } else {
        out.kinds = asked;
        out.filter.subKinds = texts;
        out.source.kindText.clear();
    }
    return out;
}

// How the outer SELECT of a scan takes a span's sum of a value column from
// the grouped rows: a grouped column V<column>_<span>, every row read less
// another span's (V<column>_T less V<column>_<rest>: one CASE fewer for each
// row), or 0 for a span no row of the table can lie in.
struct SpanSum {
    enum class Form { Zero, Own, Remainder };
    Form form = Form::Own;
    size_t span = 0;  // the grouped column's span (Own) or the other span (Remainder)

    QString of(int column) const {
        const QString v = QStringLiteral("g.V%1_").arg(column);
        switch (form) {
        case Form::Zero: return QStringLiteral("0");
        case Form::Own: return v + QString::number(span);
        case Form::Remainder: return QStringLiteral("(%1T - %1%2)").arg(v).arg(span);
        }
        return QString();
    }
};

// The grouped rows of a scan: grouping columns, the kind text, whether the
// group has rows (N), and the sums V<column>_<span> of each distinct value
// column; with how the outer SELECT picks each kind's sums from them.
struct GroupedScan {
    SqlPiece sql;
    GroupColumns groups;
    std::vector<std::pair<int, int>> kindValues;  // each kind's quantity and amount column
    std::vector<SpanSum> spanSums;                // one per span (one without spans)
};

// The grouped sums of every value column in each span, and how each span's
// sum is read back.
std::vector<SqlPiece> spanSumColumns(const AskedScan& a, const MovementRequest& r, const QStringList& values,
                                     std::vector<SpanSum>& spanSums) {
    const db::Engine e = db::Engine::Postgres;
    std::vector<SqlPiece> columns;
    auto sumOfEach = [&](const prints::SqlCondition& in, const QString& suffix) {
        for (qsizetype v = 0; v < values.size(); ++v)
            columns.push_back(sumIn(in, values[v], QStringLiteral("V%1_").arg(v) + suffix));
    };
    if (r.spans.empty()) {
        spanSums = {SpanSum{SpanSum::Form::Own, 0}};
        sumOfEach({}, QStringLiteral("0"));
        return columns;
    }
    bool everyRow = false;
    for (size_t i = 0; i < r.spans.size(); ++i) {
        const std::optional<prints::SqlCondition> in = spanRows(e, a.source, r, i);
        if (!in) {
            spanSums.push_back({SpanSum::Form::Zero, 0});
            continue;
        }
        if (const std::optional<size_t> rest = movement_sql::remainderOf(r.spans, i);
            rest && !hasUnit(r, i) && !hasUnit(r, *rest)) {
            spanSums.push_back({SpanSum::Form::Remainder, *rest});
            everyRow = true;
            continue;
        }
        spanSums.push_back({SpanSum::Form::Own, i});
        sumOfEach(*in, QString::number(i));
    }
    if (everyRow) sumOfEach({}, QStringLiteral("T"));
    return columns;
}

GroupedScan groupedScan(const AskedScan& a, const MovementRequest& r, bool alsoByMaterial) {
    const db::Engine e = db::Engine::Postgres;
    GroupedScan out;
    out.groups = groupColumnsOf(e, a.source, r, alsoByMaterial);
    std::vector<SqlPiece> columns = out.groups.columns;
    std::vector<bool> grouped = out.groups.grouped;
    if (a.byKindText) {
        columns.push_back(movement_sql::field(a.source, LineField::SubKind) + QStringLiteral(" AS G_KT"));
        grouped.push_back(true);
    }
    // A group has rows; without grouping the one row may have none.
    const bool anyGrouped = std::find(grouped.begin(), grouped.end(), true) != grouped.end();
    columns.push_back(anyGrouped ? QStringLiteral("1 AS N") : QStringLiteral("COUNT(*) AS N"));
    QStringList values;  // the distinct value columns
    auto indexOf = [&](const QString& column) {
        qsizetype i = values.indexOf(column);
        if (i < 0) {
            values << column;
            i = values.size() - 1;
        }
        return int(i);
    };
    for (MovementKind k : a.kinds) {
        const MovementSource& ks = sourceOf(k);
        const int quantity = indexOf(movement_sql::field(ks, LineField::Quantity));
        const int amount = indexOf(movement_sql::field(ks, LineField::Amount));
        out.kindValues.emplace_back(quantity, amount);
    }
    const std::vector<SqlPiece> sums = spanSumColumns(a, r, values, out.spanSums);
    columns.insert(columns.end(), sums.begin(), sums.end());
    out.sql = filled(QStringLiteral("SELECT {columns}{from}") + groupByOf(grouped, 0),
                     {{"columns", joined(columns, QStringLiteral(", "))}, {"from", fromWhereOf(e, a.source, r, a.filter)}});
    return out;
}

// The server's part for one scan: the table's rows read once and grouped,
// with the sums of each quantity and amount column the scan's kinds take
// (in each span: a sum of the rows in it), and then each kind's totals
// picked from the grouped rows, one row per kind and group: the kind of
// each grouped row by its text, or each grouped row once for every kind,
// the kind's own sums picked by CASE where the kinds' columns differ. Its
// columns are partSql's.
SqlPiece scanSql(const Scan& scan, const MovementRequest& r, bool alsoByMaterial) {
    const AskedScan a = askedOf(scan, r);
    if (a.kinds.size() == 1 && r.spans.empty()) return partSql(db::Engine::Postgres, a.kinds.front(), r, alsoByMaterial);
    const GroupedScan g = groupedScan(a, r, alsoByMaterial);

    SqlPiece kind;
    QString kindRows;  // a row for each kind, when no text tells them apart
    if (a.kinds.size() == 1) {
        kind = QString::number(int(a.kinds.front()));
    } else if (a.byKindText) {
        kind = QStringLiteral("CASE g.G_KT");
        for (MovementKind k : a.kinds) kind += {QStringLiteral(" WHEN ? THEN %1").arg(int(k)), {sourceOf(k).kindText}};
        kind += QStringLiteral(" END");
    } else {
        QStringList rows;
        for (MovementKind k : a.kinds) rows << QStringLiteral("(%1)").arg(int(k));
        kindRows = QStringLiteral(" CROSS JOIN (VALUES %1) k(MK)").arg(rows.join(QStringLiteral(", ")));
        kind = QStringLiteral("k.MK");
    }
    auto picked = [&](bool quantity, size_t span) -> SqlPiece {
        auto columnOf = [&](size_t k) { return g.spanSums[span].of(quantity ? g.kindValues[k].first : g.kindValues[k].second); };
        bool same = true;
        for (size_t k = 1; k < a.kinds.size(); ++k) same = same && columnOf(k) == columnOf(0);
        if (same) return columnOf(0);
        SqlPiece out = SqlPiece(QStringLiteral("CASE ")) + kind;
        for (size_t k = 0; k < a.kinds.size(); ++k) out += QStringLiteral(" WHEN %1 THEN %2").arg(int(a.kinds[k])).arg(columnOf(k));
        return out + QStringLiteral(" END");
    };
    std::vector<SqlPiece> outer{kind + QStringLiteral(" AS ") + kKindAlias};
    for (const QString& alias : g.groups.aliases) outer.push_back(QStringLiteral("g.") + alias);
    outer.push_back(QStringLiteral("g.N"));
    if (r.spans.empty()) {
        outer.push_back(picked(true, 0) + QStringLiteral(" AS QTY"));
        outer.push_back(picked(false, 0) + QStringLiteral(" AS AMT"));
    }
    for (size_t i = 0; i < r.spans.size(); ++i) {
        outer.push_back(picked(true, i) + QStringLiteral(" AS Q%1").arg(i));
        outer.push_back(picked(false, i) + QStringLiteral(" AS A%1").arg(i));
    }
    return filled(QStringLiteral("SELECT {outer} FROM ({grouped}) g") + kindRows,
                  {{"outer", joined(outer, QStringLiteral(", "))}, {"grouped", g.sql}});
}

// How the signed rows of a net figure are grouped, and what is summed:
// `prefixLength` above 0 groups by the material code's first characters.
enum class NetGrouping { MaterialWarehouse, Material, PartnerMaterial };
struct NetShape {
    NetGrouping grouping = NetGrouping::Material;
    int prefixLength = 0;
    NetValues values = NetValues::QuantityAndAmount;
};

// One kind's movements of a net figure with the sign the figure gives
// them: material M (the code's first `prefixLength` characters when above
// 0), warehouse W or partner P (empty for a kind without one), quantity Q
// (unless amounts alone are asked for), amount A. The server takes them row
// by row and groups all kinds' rows once in one hash table; SQLite sums each
// kind's rows first, a sort of each table's rows alone being cheaper than
// one sort of them all.
SqlPiece signedRowsSql(db::Engine e, const SignedKind& k, const NetShape& shape, const prints::MovementSpan& span,
                       const MovementFilter& filter) {
    const MovementSource& s = sourceOf(k.kind);
    const bool preSummed = e == db::Engine::Sqlite;
    const QString sign = k.subtracted ? QStringLiteral("-") : QString();
    const QString code = movement_sql::field(s, LineField::Material);
    const SqlPiece material = shape.prefixLength > 0
                                  ? SqlPiece(QStringLiteral("SUBSTR(%1, 1, CAST(? AS INTEGER))").arg(code), {shape.prefixLength})
                                  : SqlPiece(db::dialect::withoutIndexOrder(e, code));
    QString place;
    if (shape.grouping == NetGrouping::MaterialWarehouse)
        place = movement_sql::field(s, LineField::Warehouse) + QStringLiteral(" AS W, ");
    if (shape.grouping == NetGrouping::PartnerMaterial) {
        const QString partner = movement_sql::field(s, LineField::Partner);
        place = (partner.isEmpty() ? QStringLiteral("''") : partner) + QStringLiteral(" AS P, ");
    }
    auto summed = [&](LineField f, const QString& alias) {
        const QString value = sign + movement_sql::field(s, f);
        return (preSummed ? QStringLiteral("SUM(%1) AS %2") : QStringLiteral("%1 AS %2")).arg(value, alias);
    };
    QString values = summed(LineField::Amount, QStringLiteral("A"));
    if (shape.values == NetValues::QuantityAndAmount) values.prepend(summed(LineField::Quantity, QStringLiteral("Q")) + QStringLiteral(", "));
    QString grouped;
    if (preSummed) grouped = shape.grouping == NetGrouping::Material ? QStringLiteral(" GROUP BY 1") : QStringLiteral(" GROUP BY 1, 2");
    return filled(QStringLiteral("SELECT {material} AS M, %1%2{from}%3").arg(place, values, grouped),
                  {{"material", material}, {"from", fromWhereOf(e, s, span, filter)}});
}

}  // namespace

namespace {

bool groupsByMaterial(MovementGrouping g) {
    return g == MovementGrouping::Material || g == MovementGrouping::MaterialWarehouse ||
           g == MovementGrouping::PartnerMaterial || g == MovementGrouping::MaterialSubKind ||
           g == MovementGrouping::MaterialMonth;
}

// One statement per source table on SQLite, one for all on PostgreSQL: the
// kinds read from one table are parts of one UNION ALL, and on PostgreSQL
// the kinds one scan can serve read their table once. alsoByMaterial splits
// every group by material as well.
std::vector<MovementStatement> statementsOf(db::Engine e, const MovementRequest& request, bool alsoByMaterial) {
    std::vector<MovementKind> kinds = request.kinds.empty() ? allMovementKinds() : request.kinds;
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    if (e == db::Engine::Postgres) {
        // One statement: one round trip, one plan.
        std::vector<SqlPiece> parts;
        for (const Scan& scan : scansOf(kinds, request)) parts.push_back(scanSql(scan, request, alsoByMaterial));
        SqlPiece all = joined(parts, QStringLiteral(" UNION ALL "));
        return {{std::move(all.sql), std::move(all.values)}};
    }
    std::vector<QString> tables;
    for (MovementKind k : kinds) {
        const QString& t = sourceOf(k).def->headTable;
        if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    }
    std::vector<MovementStatement> out;
    for (const QString& table : tables) {
        std::vector<SqlPiece> parts;
        for (MovementKind k : kinds)
            if (sourceOf(k).def->headTable == table) parts.push_back(partSql(e, k, request, alsoByMaterial));
        SqlPiece statement = joined(parts, QStringLiteral(" UNION ALL "));
        out.push_back({std::move(statement.sql), std::move(statement.values)});
    }
    return out;
}

// How many rows a filter's totals or figures come to: one material's are a
// few found through the material index; any other grouping is bounded by the
// master data.
db::Breadth breadthOf(const MovementFilter& filter) {
    return filter.material.type == CodeMatch::Type::Exact ? db::Breadth::Few : db::Breadth::Many;
}

// Runs the request's statements and hands each stored total to the sink;
// alsoByMaterial splits every group by material as well.
void runTotals(const db::Connection& c, const MovementRequest& request, bool alsoByMaterial,
               const std::function<void(const MovementTotal&)>& sink) {
    const std::vector<MovementStatement> statements =
        alsoByMaterial ? statementsOf(c.engine(), request, true) : movementTotalsStatements(c.engine(), request);
    for (const MovementStatement& statement : statements) {
        // Grouped rows are bounded by the master data, not by the vouchers:
        // read whole; one material's rows are a few found through its index.
        db::Rows s(c, statement.sql, breadthOf(request.filter));
        s.exec(statement.binds);
        const int kindCol = s.indexOf(kKindAlias);
        const int countCol = s.indexOf(QStringLiteral("N"));
        // One quantity and amount column per span.
        std::vector<std::pair<int, int>> spanCols;
        if (request.spans.empty()) {
            spanCols.emplace_back(s.indexOf(QStringLiteral("QTY")), s.indexOf(QStringLiteral("AMT")));
        } else {
            for (size_t i = 0; i < request.spans.size(); ++i)
                spanCols.emplace_back(s.indexOf(QStringLiteral("Q%1").arg(i)), s.indexOf(QStringLiteral("A%1").arg(i)));
        }
        const MovementGrouping g = request.grouping;
        const int materialCol = groupsByMaterial(g) || alsoByMaterial ? s.indexOf(kMaterialAlias) : -1;
        const int warehouseCol = g == MovementGrouping::MaterialWarehouse ? s.indexOf(kWarehouseAlias) : -1;
        const int partnerCol =
            g == MovementGrouping::Partner || g == MovementGrouping::PartnerMaterial ? s.indexOf(kPartnerAlias) : -1;
        const bool byMonth = g == MovementGrouping::Month || g == MovementGrouping::MaterialMonth;
        const int yearCol = byMonth ? s.indexOf(kYearAlias) : -1;
        const int monthCol = byMonth ? s.indexOf(kMonthAlias) : -1;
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
            if (!request.spans.empty()) {
                t.bySpan.resize(spanCols.size());
                for (size_t i = 0; i < spanCols.size(); ++i)
                    t.bySpan[i] = {s.money(spanCols[i].first), s.money(spanCols[i].second)};
            }
            t.quantity = s.money(spanCols.front().first);
            t.amount = s.money(spanCols.front().second);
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
        const Money factor = factorOf(factors, t.material);
        const QuantityAmount v = converted({t.quantity, t.amount}, factor, exchange);
        t.quantity = v.quantity;
        t.amount = v.amount;
        for (QuantityAmount& span : t.bySpan) span = converted(span, factor, exchange);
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
            for (size_t i = 0; i < t.bySpan.size(); ++i) it->second.bySpan[i] += t.bySpan[i];
        }
    });
    for (const auto& [key, t] : groups) sink(t);
}

std::vector<SignedKind> stockKinds() {
    std::vector<SignedKind> kinds;
    for (MovementKind k : allMovementKinds())
        if (k != MovementKind::OpeningVoucherIn && k != MovementKind::OpeningVoucherOut)
            kinds.push_back({k, !addsToStock(k)});
    return kinds;
}

namespace {

// The statement of a net figure: the signed rows of every kind in one
// UNION ALL, grouped once. Its columns by name: M, W, P, QTY (none for
// amounts alone) and AMT.
MovementStatement netStatement(db::Engine e, const prints::MovementSpan& span, const MovementFilter& filter,
                               const std::vector<SignedKind>& kinds, const NetShape& shape) {
    std::vector<SqlPiece> parts;
    for (const SignedKind& k : kinds) parts.push_back(signedRowsSql(e, k, shape, span, filter));
    SqlPiece all = joined(parts, QStringLiteral(" UNION ALL "));
    MovementStatement out{QString(), std::move(all.values)};
    const QString& rows = all.sql;
    if (shape.values == NetValues::AmountOnly) {
        QString groups = QStringLiteral("M");
        if (shape.grouping == NetGrouping::MaterialWarehouse) groups += QStringLiteral(", W");
        if (shape.grouping == NetGrouping::PartnerMaterial) groups += QStringLiteral(", P");
        out.sql = QStringLiteral("SELECT %1, SUM(A) AS AMT FROM (%2) x GROUP BY %1").arg(groups, rows);
        return out;
    }
    QString sql;
    switch (shape.grouping) {
    case NetGrouping::MaterialWarehouse:
        sql = QStringLiteral("SELECT M, W, '' AS P, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M, W");
        break;
    case NetGrouping::Material:
        sql = QStringLiteral("SELECT M, '' AS W, '' AS P, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M");
        break;
    case NetGrouping::PartnerMaterial:
        sql = QStringLiteral("SELECT M, '' AS W, P, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M, P");
        break;
    }
    out.sql = sql.arg(rows);
    return out;
}

// Runs a net figures statement of the shape and hands each figure to the sink.
void runNetFigures(const db::Connection& c, const MovementStatement& statement, const MovementFilter& filter,
                   const std::function<void(const StockFigure&)>& sink, const MovementConversion& conversion,
                   const NetShape& shape) {
    std::map<QString, Money> factors;
    if (conversion.apply) factors = materialFactors(c);
    db::Rows s(c, statement.sql, breadthOf(filter));
    s.exec(statement.binds);
    const int materialCol = s.indexOf(QStringLiteral("M"));
    const int warehouseCol = shape.grouping == NetGrouping::MaterialWarehouse ? s.indexOf(QStringLiteral("W")) : -1;
    const int partnerCol = shape.grouping == NetGrouping::PartnerMaterial ? s.indexOf(QStringLiteral("P")) : -1;
    const int quantityCol = shape.values == NetValues::QuantityAndAmount ? s.indexOf(QStringLiteral("QTY")) : -1;
    const int amountCol = s.indexOf(QStringLiteral("AMT"));
    StockFigure f;
    while (s.next()) {
        f.material = s.text(materialCol);
        if (warehouseCol >= 0) f.warehouse = s.text(warehouseCol);
        if (partnerCol >= 0) f.partner = s.text(partnerCol);
        if (quantityCol >= 0) f.quantity = s.money(quantityCol);
        f.amount = s.money(amountCol);
        if (conversion.apply) {
            const QuantityAmount v =
                converted({f.quantity, f.amount}, factorOf(factors, f.material), conversion.exchangeFactor);
            f.quantity = v.quantity;
            f.amount = v.amount;
        }
        sink(f);
    }
}

// The net figures of the signed kinds, grouped once over all their rows.
void runNetFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                   const std::vector<SignedKind>& kinds, const std::function<void(const StockFigure&)>& sink,
                   const MovementConversion& conversion, const NetShape& shape) {
    if (kinds.empty()) return;
    runNetFigures(c, netStatement(c.engine(), span, filter, kinds, shape), filter, sink, conversion, shape);
}

}  // namespace

void streamStockFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                        const std::function<void(const StockFigure&)>& sink, const MovementConversion& conversion) {
    runNetFigures(c, span, filter, stockKinds(), sink, conversion, {NetGrouping::MaterialWarehouse});
}

void streamMaterialNetFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                              const std::vector<SignedKind>& kinds, const std::function<void(const StockFigure&)>& sink) {
    if (kinds.empty()) return;
    runNetFigures(c, materialNetFiguresStatement(c.engine(), span, filter, kinds), filter, sink, {},
                  {NetGrouping::Material});
}

MovementStatement materialNetFiguresStatement(db::Engine e, const prints::MovementSpan& span, const MovementFilter& filter,
                                              const std::vector<SignedKind>& kinds) {
    return netStatement(e, span, filter, kinds, {NetGrouping::Material});
}

void streamPartnerNetFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                             const std::vector<SignedKind>& kinds, int materialPrefixLength,
                             const std::function<void(const StockFigure&)>& sink, NetValues values) {
    runNetFigures(c, span, filter, kinds, sink, {}, {NetGrouping::PartnerMaterial, materialPrefixLength, values});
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

std::vector<MovementStatement> movementTotalsStatements(db::Engine e, const MovementRequest& request) {
    return statementsOf(e, request, false);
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
            throw db::DbError::fault(QStringLiteral("The account year and month must be numbers: '%1' '%2'").arg(year, month));
        r.span = before ? prints::MovementSpan::beforePeriod(y, m) : prints::MovementSpan::period(y, m);
    } else {
        r.span = before ? prints::MovementSpan::beforeDate(dateFrom) : prints::MovementSpan::dates(dateFrom, dateTo);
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
