/*
 * Turns a kind of stock movement, one or more spans and a filter into the FROM and WHERE of a SQL
 * statement, with the values it binds. A MovementSource ties a catalogue entry to the columns of
 * one of its movements, and field() turns a role into a qualified column or an empty string when
 * the kind has none. fromWhere() merges the spans, gathers the conditions, and then joins the
 * master tables that the fields and text matches call for. Placeholders are matched by position,
 * so a condition's text and its values must be added in the same order. remainderOf() works on the
 * same merged spans, which lets a caller get one span's sum by subtraction.
 */
#include "reports/movement_source.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vurn::reports {

namespace {

using db::DocumentKind;
using db::DocumentKindDef;

// The source copies the column names but keeps a pointer to d, so d must outlive it. The empty
// last member is the kind text, which means rows of any text.
MovementSource fromMovement(const DocumentKindDef& d, const db::StockMovement& m) {
    return {&d, m.warehouseColumn, m.materialColumn, m.quantityColumn, m.amountColumn, m.priceColumn, QString()};
}

// The index is the movement's position in the catalogue entry, so the entry must have that many
// movements in the expected order.
MovementSource fromMovement(DocumentKind kind, size_t index) {
    const DocumentKindDef& d = db::documentKind(kind);
    return fromMovement(d, d.movements.at(index));
}

// Warehouse and material columns stay those of the opening balance; the two given columns replace
// its quantity and amount. With the price cleared, field() has no expression for Price on these
// sources.
MovementSource openingLines(const char* quantity, const char* amount) {
    MovementSource s = fromMovement(DocumentKind::OpeningBalance, 0);
    s.quantityColumn = QString::fromLatin1(quantity);
    s.amountColumn = QString::fromLatin1(amount);
    s.priceColumn.clear();
    return s;
}

std::array<MovementSource, kMovementKindCount> buildSources() {
    using K = MovementKind;
    using D = DocumentKind;
    // Slots are addressed by enum value, not by order of assignment. A new MovementKind needs its
    // own line below, or its slot keeps a null def that field() and fromWhere() would dereference.
    std::array<MovementSource, kMovementKindCount> a;
    a[size_t(K::OpeningBalance)] = fromMovement(D::OpeningBalance, 0);
    a[size_t(K::OpeningVoucherIn)] = openingLines("RSL", "RJE");
    a[size_t(K::OpeningVoucherOut)] = openingLines("CSL", "CJE");
    a[size_t(K::StockIn)] = fromMovement(D::StockIn, 0);
    a[size_t(K::PurchaseReturn)] = fromMovement(D::PurchaseReturn, 0);
    a[size_t(K::StockOut)] = fromMovement(D::StockOut, 0);
    a[size_t(K::ReturnToStock)] = fromMovement(D::ReturnToStock, 0);
    // Both transfer kinds read the same catalogue entry: movement 0 is the way out and movement 1
    // the way in. Reordering the entry's movements would swap them here without an error, and the
    // same holds for the adjustments.
    a[size_t(K::TransferOut)] = fromMovement(D::Transfer, 0);
    a[size_t(K::TransferIn)] = fromMovement(D::Transfer, 1);
    a[size_t(K::AdjustmentOut)] = fromMovement(D::SpecAdjust, 0);
    a[size_t(K::AdjustmentIn)] = fromMovement(D::SpecAdjust, 1);
    a[size_t(K::Scrap)] = fromMovement(D::Scrap, 0);
    a[size_t(K::StocktakeGain)] = fromMovement(D::Stocktake, 0);
    // Gain and loss share one movement and differ by this text alone. Without it both kinds would
    // read every stocktake row.
    a[size_t(K::StocktakeGain)].kindText = db::documentKind(D::Stocktake).gainText;
    a[size_t(K::StocktakeLoss)] = fromMovement(D::Stocktake, 0);
    a[size_t(K::StocktakeLoss)].kindText = db::documentKind(D::Stocktake).lossText;
    return a;
}

enum class Join { None, Material, Warehouse, Partner };

// Tells which master table a field is read from. Fields held by the head or the lines fall to
// None, so a new field from a master table must be listed here or its alias will be missing from
// the FROM.
Join joinOf(LineField f) {
    switch (f) {
    case LineField::MaterialName:
    case LineField::MaterialSpec:
    case LineField::MaterialUnit:
    case LineField::MaterialBrand:
    case LineField::MaterialOrigin: return Join::Material;
    case LineField::WarehouseName: return Join::Warehouse;
    case LineField::PartnerName: return Join::Partner;
    default: return Join::None;
    }
}

// A match applies to the source: its text is not blank, the kind has the
// field, and the kind is of the match's side.
bool applies(const MovementSource& s, const TextMatch& m) {
    if (common::isBlank(m.text)) return false;
    if (m.side != db::PartnerSide::None && s.def->partner != m.side) return false;
    // Without this test a field the kind lacks would put an empty column name in front of the
    // pattern test.
    return !movement_sql::field(s, m.field).isEmpty();
}

// Periods compare as (year, month) pairs; the stored month is a whole number.
bool periodAtMost(int y1, int m1, int y2, int m2) { return y1 < y2 || (y1 == y2 && m1 <= m2); }

// Whether every row in span b lies in span a, judged on the conditions as
// the statements write them (so a month 13 is just a larger number).
bool covers(const prints::MovementSpan& a, const prints::MovementSpan& b) {
    using T = prints::MovementSpan::Type;
    if (a.type == T::Any) return true;
    // An unlimited span fits inside no limited one; the case where both are unlimited was answered
    // above.
    if (b.type == T::Any) return false;
    // Members that a type does not use are compared too. A difference there can only miss a merge,
    // which leaves a longer condition but the same rows.
    if (a.type == b.type && a.year == b.year && a.month == b.month && a.from == b.from && a.to == b.to) return true;
    if (a.type == T::UpToPeriodEnd) {
        switch (b.type) {
        // Every period before (y, m) lies up to (y, m - 1).
        case T::BeforePeriod: return b.year < a.year || (b.year == a.year && b.month <= a.month + 1);
        // The end alone decides, since the outer span has no beginning: the year to 2024-05 lies
        // in everything up to 2024-06 because (2024, 5) is at most (2024, 6).
        case T::Period:
        case T::YearToDate:
        case T::UpToPeriodEnd: return periodAtMost(b.year, b.month, a.year, a.month);
        // The same year does not count even when a ends in month 12: a row stored with month 13
        // belongs to the year but lies past that end.
        case T::Year: return b.year < a.year;
        default: return false;
        }
    }
    if (a.type == T::UpToDate && a.to.isValid()) {
        switch (b.type) {
        // BeforeDate leaves out its own date, hence the extra day: everything before 1 July lies
        // in everything up to 30 June.
        case T::BeforeDate: return b.from.isValid() && b.from <= a.to.addDays(1);
        case T::Dates:
        case T::UpToDate: return b.to.isValid() && b.to <= a.to;
        default: return false;
        }
    }
    // Other pairs count as not covered, even where one might hold the other, such as a year and
    // one of its months. That answer costs no rows, as the spans then stay side by side under OR.
    return false;
}

// Two spans that join into one: one holds the other, or the opening before
// a period or a date meets the span that starts there.
std::optional<prints::MovementSpan> joined(const prints::MovementSpan& a, const prints::MovementSpan& b) {
    using T = prints::MovementSpan::Type;
    if (covers(a, b)) return a;
    if (covers(b, a)) return b;
    // Both orders are tried, so it does not matter which of the two the caller named first.
    for (const auto& [before, within] : {std::pair{a, b}, std::pair{b, a}}) {
        // Before 2024-05 and the period 2024-05 become everything up to the end of 2024-05. The
        // year to 2024-05 gives the same result: it overlaps the opening, which does no harm to a
        // union.
        if (before.type == T::BeforePeriod && (within.type == T::Period || within.type == T::YearToDate) &&
            before.year == within.year && before.month == within.month)
            return prints::MovementSpan::upToPeriodEnd(within.year, within.month);
        // The range must not run backwards. Before 10 July joined with 10 July to 5 July would
        // otherwise become up to 5 July and lose the days between.
        if (before.type == T::BeforeDate && within.type == T::Dates && before.from.isValid() &&
            before.from == within.from && within.to.isValid() && within.from <= within.to)
            return prints::MovementSpan::upToDate(within.to);
    }
    return std::nullopt;
}

// The fewest spans whose rows are exactly those of the given spans.
std::vector<prints::MovementSpan> unionOf(const std::vector<prints::MovementSpan>& spans) {
    std::vector<prints::MovementSpan> out = spans;
    // The search starts afresh after each merge, because the new span may take in one that was
    // passed over. Before 2024-05, period 2024-05 and period 2024-03 first become up to 2024-05,
    // which then swallows 2024-03. Each merge removes one span, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size() && !merged; ++j)
                if (const std::optional<prints::MovementSpan> u = joined(out[i], out[j])) {
                    // As j is greater than i, the erase leaves position i in place, and the flag
                    // stops both inner loops before stale positions are used.
                    out[i] = *u;
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
    }
    return out;
}

}  // namespace

const MovementSource& MovementSource::of(MovementKind kind) {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // returned reference.
    static const std::array<MovementSource, kMovementKindCount> sources = buildSources();
    return sources[size_t(kind)];
}

MovementSource MovementSource::rowsOf(DocumentKind kind, db::Direction side) {
    const DocumentKindDef& d = db::documentKind(kind);
    // The first movement of the wanted direction wins. A kind that has none falls through to its
    // first movement, so the result may be of the other direction and the caller gets no sign of
    // it.
    for (const db::StockMovement& m : d.movements)
        if (m.direction == side) return fromMovement(d, m);
    return fromMovement(d, d.movements.at(0));  // one-sided kinds: their one movement
}

std::vector<MovementKind> allMovementKinds() {
    std::vector<MovementKind> all;
    // Relies on the enumerators running from 0 without gaps, in the order they are declared.
    for (int i = 0; i < kMovementKindCount; ++i) all.push_back(MovementKind(i));
    return all;
}

// False covers two cases: kinds that take from stock, and the two opening-voucher kinds, which are
// counted as neither. A caller computing a balance must leave those two out before treating false
// as a subtraction.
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

// Judged on the catalogue entry, so stocktake gain and loss give the same answer.
bool hasSubKinds(MovementKind kind) { return !MovementSource::of(kind).def->kindColumn.isEmpty(); }

QString lineFieldName(LineField f) {
    switch (f) {
    case LineField::Number: return QStringLiteral("BH");
    case LineField::ManualNumber: return QStringLiteral("SBH");
    case LineField::Date: return QStringLiteral("RQ");
    case LineField::Year: return QStringLiteral("ZN");
    case LineField::Month: return QStringLiteral("ZY");
    case LineField::SubKind: return QStringLiteral("ZL");
    case LineField::Warehouse: return QStringLiteral("CKBH");
    case LineField::Partner: return QStringLiteral("PBH");
    case LineField::Contract: return QStringLiteral("HTH");
    case LineField::Invoice: return QStringLiteral("FPH");
    case LineField::Building: return QStringLiteral("LH");
    case LineField::Block: return QStringLiteral("DH");
    case LineField::Remark: return QStringLiteral("BEI");
    case LineField::LineId: return QStringLiteral("LID");
    case LineField::Material: return QStringLiteral("WZBM");
    case LineField::Quantity: return QStringLiteral("SL");
    case LineField::Price: return QStringLiteral("DJ");
    case LineField::Amount: return QStringLiteral("JE");
    case LineField::MaterialName: return QStringLiteral("WZMC");
    case LineField::MaterialSpec: return QStringLiteral("WZGG");
    case LineField::MaterialUnit: return QStringLiteral("DW");
    case LineField::MaterialBrand: return QStringLiteral("PP");
    case LineField::MaterialOrigin: return QStringLiteral("CD");
    // The warehouse and partner names both come from a column called MC in their own tables, so
    // the result names differ to keep them apart in one row.
    case LineField::WarehouseName: return QStringLiteral("MC");
    case LineField::PartnerName: return QStringLiteral("PMC");
    }
    return QString();
}

namespace movement_sql {

QString field(const MovementSource& s, LineField f) {
    const DocumentKindDef& d = *s.def;
    // An empty column name stays empty rather than becoming a bare "H.", so callers can test the
    // result to learn whether the kind has the field.
    auto head = [](const QString& column) { return column.isEmpty() ? QString() : QStringLiteral("H.") + column; };
    // A kind without lines is read from the head table alone and no L is joined, so its line
    // fields must be qualified with H.
    const QString lineAlias = d.hasLines() ? QStringLiteral("L.") : QStringLiteral("H.");
    auto line = [&](const QString& column) { return column.isEmpty() ? QString() : lineAlias + column; };
    switch (f) {
    case LineField::Number: return head(d.numberColumn);
    case LineField::ManualNumber: return head(d.manualNumberColumn);
    case LineField::Date: return head(d.dateColumn);
    case LineField::Year: return head(d.yearColumn);
    case LineField::Month: return head(d.monthColumn);
    case LineField::SubKind: return head(d.kindColumn);
    case LineField::Warehouse: return head(s.warehouseColumn);
    case LineField::Partner: return head(d.partnerColumn);
    case LineField::Contract: return head(d.contractColumn);
    case LineField::Invoice: return head(d.invoiceColumn);
    case LineField::Building: return head(d.buildingColumn);
    case LineField::Block: return head(d.blockColumn);
    // A kind with lines gives the line's remark or nothing; the head's remark does not stand in
    // for a missing one.
    case LineField::Remark: return d.hasLines() ? line(d.lineRemarkColumn) : head(d.remarkColumn);
    case LineField::LineId: return line(QStringLiteral("ID"));
    case LineField::Material: return line(s.materialColumn);
    case LineField::Quantity: return line(s.quantityColumn);
    case LineField::Price: return line(s.priceColumn);
    case LineField::Amount: return line(s.amountColumn);
    // The master-table expressions are valid only in a statement whose fromWhere() was given the
    // same field, since that is what joins W, C or P.
    case LineField::MaterialName: return QStringLiteral("W.WZMC");
    case LineField::MaterialSpec: return QStringLiteral("W.WZGG");
    case LineField::MaterialUnit: return QStringLiteral("W.DW");
    case LineField::MaterialBrand: return QStringLiteral("W.PP");
    case LineField::MaterialOrigin: return QStringLiteral("W.CD");
    case LineField::WarehouseName: return QStringLiteral("C.MC");
    case LineField::PartnerName: return d.partner == db::PartnerSide::None ? QString() : QStringLiteral("P.MC");
    }
    return QString();
}

prints::SqlCondition spanCondition(const MovementSource& s, const prints::MovementSpan& span) {
    const DocumentKindDef& d = *s.def;
    auto head = [](const QString& column) { return QStringLiteral("H.") + column; };
    // A kind that keeps no account period passes empty names for year and month, not a bare "H.".
    return prints::spanCondition(span, {head(d.dateColumn), d.hasPeriod() ? head(d.yearColumn) : QString(),
                                         d.hasPeriod() ? head(d.monthColumn) : QString()});
}

prints::SqlCondition partnerCondition(db::Engine e, const MovementSource& s, const QString& code) {
    const DocumentKindDef& d = *s.def;
    // Cleaned before the blank test, so a code made up entirely of dropped characters counts as no
    // filter.
    const QString partner = db::withoutUnstoredCharacters(code);
    if (common::isBlank(partner) || d.partnerColumn.isEmpty()) return {};
    const QString column = QStringLiteral("H.") + d.partnerColumn;
    // A unit covers the units whose codes begin with its code.
    if (d.partner == db::PartnerSide::Unit) return {db::dialect::likeClause(e, column), {db::dialect::startsWithPattern(partner)}};
    // Other partners match the whole code, while a unit "02" also takes in "0201" by the pattern
    // above.
    return {column + QStringLiteral(" = ?"), {partner}};
}

namespace {

// The filter's partner condition on the source's rows.
prints::SqlCondition partnerConditionOf(db::Engine e, const MovementSource& s, const MovementFilter& f) {
    const DocumentKindDef& d = *s.def;
    const QString unit = db::withoutUnstoredCharacters(f.partner);
    // The special form is for units on PostgreSQL when the caller says their vouchers are few;
    // otherwise the common condition applies. For unit "02" it compares the first two characters
    // of each code, so "0201" matches as it would by pattern. The code is bound twice, once for
    // its length and once for the comparison.
    if (!f.fewPartnerHeads || e != db::Engine::Postgres || d.partner != db::PartnerSide::Unit || common::isBlank(unit))
        return partnerCondition(e, s, f.partner);
    // Whatever the letters' case, as the pattern matches.
    return {QStringLiteral("LOWER(SUBSTR(H.%1, 1, CHAR_LENGTH(CAST(? AS TEXT)))) = LOWER(CAST(? AS TEXT))").arg(d.partnerColumn),
            {unit, unit}};
}

}  // namespace

std::optional<size_t> remainderOf(const std::vector<prints::MovementSpan>& spans, size_t i) {
    using T = prints::MovementSpan::Type;
    const std::vector<prints::MovementSpan> all = unionOf(spans);
    // When the spans do not merge into one, there is no single total to subtract from. An index
    // out of range also gives no answer.
    if (all.size() != 1 || i >= spans.size()) return std::nullopt;
    const prints::MovementSpan& before = spans[i];
    const prints::MovementSpan& read = all.front();
    for (size_t j = 0; j < spans.size(); ++j) {
        // With before 2024-05 at i and the period 2024-05 at j, the rows read are up to 2024-05,
        // so j is returned. A further span up to 2024-08 would widen what is read and spoil the
        // subtraction. A year to date is not accepted as the partner, because its earlier months
        // also lie in the opening. Span i cannot match itself, as the two types differ.
        const prints::MovementSpan& within = spans[j];
        // The opening before a period and the period, and nothing read beyond them.
        if (before.type == T::BeforePeriod && within.type == T::Period && before.year == within.year &&
            before.month == within.month && read.type == T::UpToPeriodEnd && read.year == within.year &&
            read.month == within.month)
            return j;
        if (before.type == T::BeforeDate && within.type == T::Dates && before.from.isValid() && before.from == within.from &&
            within.to.isValid() && within.from <= within.to && read.type == T::UpToDate && read.to == within.to)
            return j;
    }
    return std::nullopt;
}

QString fromWhere(db::Engine e, const MovementSource& s, const prints::MovementSpan& sp, const MovementFilter& f,
                  const std::vector<LineField>& fields, std::vector<db::Value>& binds) {
    // A single span takes the same path as several, so both forms give the same statement.
    return fromWhere(e, s, std::vector<prints::MovementSpan>{sp}, f, fields, binds);
}

QString fromWhere(db::Engine e, const MovementSource& s, const std::vector<prints::MovementSpan>& spans, const MovementFilter& f,
                  const std::vector<LineField>& fields, std::vector<db::Value>& binds) {
    const DocumentKindDef& d = *s.def;
    auto head = [](const QString& column) { return QStringLiteral("H.") + column; };

    QStringList where;
    std::vector<prints::SqlCondition> either;
    for (const prints::MovementSpan& sp : unionOf(spans)) either.push_back(spanCondition(s, sp));
    // One condition that admits every row makes the whole OR pointless, so the span is then left
    // out altogether.
    const bool always = std::any_of(either.begin(), either.end(), [](const prints::SqlCondition& c) { return c.holdsAlways(); });
    // A text found anywhere inside a line's material code matches no index,
    // so on the server the span's heads lead: their numbers are taken first
    // and the lines come by the line table's number index, the text tested
    // on those lines only. Joined to the heads, the server would read every
    // line of the table instead (a hash join, or the text tested first).
    // A span known to hold few heads leads the same way.
    const bool codeInSpan = e == db::Engine::Postgres && d.hasLines() &&
                            (f.fewHeads || std::any_of(f.contains.begin(), f.contains.end(), [&](const TextMatch& m) {
                                 // A match that does not apply adds no condition later, so it must
                                 // not bring in the subquery either.
                                 return m.field == LineField::Material && applies(s, m);
                             }));
    // An empty list of spans sets no limit: it reads every row the filter lets through, not none.
    if (!always && !either.empty()) {
        QStringList parts;
        // Kept apart from binds because the span's text may be written twice, and each copy needs
        // its own values.
        std::vector<db::Value> spanValues;
        for (prints::SqlCondition& c : either) {
            parts << c.sql;
            spanValues.insert(spanValues.end(), std::make_move_iterator(c.values.begin()), std::make_move_iterator(c.values.end()));
        }
        // The parts are bracketed singly and as a whole, since AND binds tighter than OR and the
        // other conditions are joined on with AND.
        const QString span = parts.size() == 1 ? parts.front() : QStringLiteral("((") + parts.join(QStringLiteral(") OR (")) + QStringLiteral("))");
        where << span;
        binds.insert(binds.end(), spanValues.begin(), spanValues.end());
        // This adds no restriction of its own, as the join already ties L to heads in the span; it
        // only gives the server another way to reach the lines. It is dropped along with the span
        // when every row is admitted.
        if (codeInSpan) {
            // The inner H is the head table again, so the span reads as above.
            where << QStringLiteral("L.%1 = ANY(ARRAY(SELECT H.%1 FROM %2 H WHERE %3))").arg(d.numberColumn, d.headTable, span);
            // The same values again, directly after the first set, to match the second copy of the
            // span's placeholders.
            binds.insert(binds.end(), spanValues.begin(), spanValues.end());
        }
    }
    // A kind with no posted column is not restricted, so all its rows count even when only posted
    // ones are asked for.
    if (f.postedOnly && !d.postedColumn.isEmpty()) {
        where << head(d.postedColumn) + QStringLiteral(" = ?");
        binds.emplace_back(db::Flag{true});
    }
    // Texts compared whole drop what the store never keeps, as the patterns do.
    if (const QString warehouse = db::withoutUnstoredCharacters(f.warehouse); !common::isBlank(warehouse)) {
        where << head(s.warehouseColumn) + QStringLiteral(" = ?");
        binds.emplace_back(warehouse);
    }
    const QString material = field(s, LineField::Material);
    // An empty code means different things by type: Prefix then adds no condition, while Exact
    // still compares and finds only rows whose code is empty.
    switch (f.material.type) {
    case CodeMatch::Type::Any: break;
    case CodeMatch::Type::Exact:
        where << material + QStringLiteral(" = ?");
        binds.emplace_back(f.material.code);
        break;
    case CodeMatch::Type::Prefix:
        if (!f.material.code.isEmpty()) {
            where << db::dialect::likeClause(e, material);
            binds.emplace_back(db::dialect::startsWithPattern(f.material.code));
        }
        break;
    }
    if (prints::SqlCondition partner = partnerConditionOf(e, s, f); !partner.holdsAlways()) {
        where << partner.sql;
        binds.insert(binds.end(), std::make_move_iterator(partner.values.begin()), std::make_move_iterator(partner.values.end()));
    }
    // An empty list must be skipped, because IN with nothing between the brackets is not valid
    // SQL.
    if (!f.subKinds.isEmpty() && !d.kindColumn.isEmpty()) {
        QStringList marks;
        for (const QString& text : f.subKinds) {
            marks << QStringLiteral("?");
            binds.emplace_back(text);
        }
        where << head(d.kindColumn) + QStringLiteral(" IN (") + marks.join(u',') + u')';
    }
    // Applied on top of the sub-kind filter, not instead of it: stocktake gains filtered by
    // sub-kinds that leave out the gain text give no rows.
    if (!s.kindText.isEmpty()) {
        where << head(d.kindColumn) + QStringLiteral(" = ?");
        binds.emplace_back(s.kindText);
    }
    // One slot for each Join value, so a new value needs a larger array. The None slot is set but
    // not read.
    bool joins[4] = {};
    for (LineField lf : fields) joins[int(joinOf(lf))] = true;
    for (const TextMatch& m : f.contains) {
        if (!applies(s, m)) continue;
        // A match on a master table's field needs its join even when the field is not among those
        // requested. Rows without a master row hold NULL there and fail the match.
        joins[int(joinOf(m.field))] = true;
        where << db::dialect::likeClause(e, field(s, m.field));
        binds.emplace_back(db::dialect::containsPattern(m.text));
    }

    // The FROM is put together last because the matches above decide some joins. The joins bind no
    // values, so binds stays in the order of the WHERE although the FROM comes first in the text.
    QString sql = QStringLiteral(" FROM ") + d.headTable + QStringLiteral(" H");
    // The number column goes by the same name in both tables. A voucher without any line yields no
    // row.
    if (d.hasLines()) sql += QStringLiteral(" INNER JOIN %1 L ON L.%2 = H.%2").arg(d.lineTable, d.numberColumn);
    // The outer join keeps a movement whose material has no catalogue row, with NULL names. The
    // code must be unique in the joined table, or the movement would appear once for each match
    // and inflate a sum.
    if (joins[int(Join::Material)]) sql += QStringLiteral(" LEFT JOIN WZLB W ON W.WZBM = ") + material;
    if (joins[int(Join::Warehouse)]) sql += QStringLiteral(" LEFT JOIN CK C ON C.BH = ") + head(s.warehouseColumn);
    // PartnerName may be requested for a kind without a partner; field() is then empty, so no P is
    // needed and no partner table is looked up.
    if (joins[int(Join::Partner)] && d.partner != db::PartnerSide::None)
        sql += QStringLiteral(" LEFT JOIN %1 P ON P.BH = %2").arg(db::partnerTable(d.partner), head(d.partnerColumn));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

}  // namespace movement_sql

}  // namespace vurn::reports
