/*
 * Reads the material catalogue in code order and gathers movement totals against it. A read turns
 * a filter into one SQL statement with bound values and sorts the result here. The category codes
 * of those rows then become an index of prefixes, and each streamed movement total is added to its
 * own material and to every category whose code begins the material's code. The reports look a row
 * up afterwards and combine its kinds into net movement, receipts or issues. The catalogue must
 * therefore be read before the totals, as its categories are fixed when the totals object is
 * built.
 */
#include "reports/report_catalogue.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/row_reader.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace vurn::reports {

QuantityAmount operator-(QuantityAmount a, const QuantityAmount& b) {
    a.quantity -= b.quantity;
    a.amount -= b.amount;
    return a;
}
QuantityAmount operator+(QuantityAmount a, const QuantityAmount& b) { return a += b; }

ReportReads::ReportReads(const db::Connection& accountSet) {
    // Reads only: the transaction changes no row, and it ends (rolled back)
    // with the report. An embedded file plans no cursors.
    if (accountSet.isPostgres()) tx_.emplace(accountSet, db::Transaction::PlannedReads{});
}

namespace {

// Both column lists start with the same seven columns, since catalogueMarks reads 4 to 6 by
// position. The three extra texts come last for that reason.
QString catalogueSql(const db::Connection& c, const CatalogueFilter& filter, std::vector<db::Value>& binds) {
    return (filter.allTexts ? QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, JB, MJ, PP, CD, DW FROM WZLB")
                            : QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, JB, MJ FROM WZLB")) +
           catalogueCondition(c, filter, binds);
}

std::string_view bytesOf(db::Utf8Text t) { return {t.data, size_t(t.size)}; }

}  // namespace

// The SQL is built while read_ is being initialised and fills binds_ on the way, so binds_ has to
// stay declared before read_ in the class.
CatalogueRead::CatalogueRead(const db::Connection& c, const CatalogueFilter& filter)
    : read_(c, catalogueSql(c, filter, binds_)) {
    // Read in the table's order, whole (one round trip rather than a
    // cursor), and put in code order below, so neither engine sorts by its
    // collation.
    read_.exec(binds_);
    rows_.reserve(size_t(read_.rows()));
    bool ascii = true;
    while (read_.next()) {
        Row r;
        r.code = read_.utf8(0);
        r.name = read_.utf8(1);
        r.spec = read_.utf8(2);
        r.unit = read_.utf8(3);
        const CatalogueMarks marks = catalogueMarks(read_);
        r.factor = marks.factor;
        r.level = marks.level;
        r.material = marks.material;
        if (filter.allTexts) {
            r.brand = read_.utf8(7);
            r.origin = read_.utf8(8);
            r.commonUnit = read_.utf8(9);
        }
        // One byte of 0x80 or above in any code clears the flag for the whole read, and later
        // codes are no longer scanned.
        for (qsizetype i = 0; i < r.code.size && ascii; ++i) ascii = uchar(r.code.data[i]) < 0x80;
        rows_.push_back(r);
    }
    // The engines may collate codes differently; the reports list them in
    // one order, as QString compares codes. ASCII codes compare alike as
    // bytes, and cost less; rows read in code order (the login's copy
    // writes them so) need no sort.
    if (ascii) {
        const auto byBytes = [](const Row& a, const Row& b) { return bytesOf(a.code) < bytesOf(b.code); };
        if (!std::is_sorted(rows_.begin(), rows_.end(), byBytes)) std::stable_sort(rows_.begin(), rows_.end(), byBytes);
    } else {
        // Each comparison makes two QStrings, a cost paid only when some code is not ASCII.
        const auto byCode = [](const Row& a, const Row& b) { return text(a.code) < text(b.code); };
        if (!std::is_sorted(rows_.begin(), rows_.end(), byCode)) std::stable_sort(rows_.begin(), rows_.end(), byCode);
    }
}

std::vector<CatalogueRow> readCatalogue(const db::Connection& c, const CatalogueFilter& filter) {
    // The texts point into this local read, so they are copied into QStrings before it goes out of
    // scope.
    const CatalogueRead read(c, filter);
    using T = CatalogueRead;
    std::vector<CatalogueRow> rows;
    rows.reserve(read.rows().size());
    for (const CatalogueRead::Row& r : read.rows())
        rows.push_back({T::text(r.code), T::text(r.name), T::text(r.spec), T::text(r.unit), T::text(r.commonUnit),
                        T::text(r.brand), T::text(r.origin), r.factor, r.level, r.material});
    return rows;
}

CatalogueMarks catalogueMarks(const db::RowReader& s) {
    return {s.isNull(4) ? Money() : s.money(4), s.isNull(5) ? 0 : int(s.integer(5)), !s.isNull(6) && s.flag(6)};
}

QString catalogueCondition(const db::Connection& c, const CatalogueFilter& filter, std::vector<db::Value>& binds) {
    QStringList where;
    // The prefix wins: with both texts filled in, the name is ignored and binds nothing. Prefix 01
    // with categoriesOnly gives the LIKE condition AND MJ = 0, with a single bound value.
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

// A level outside 1 to deepest gets the deepest indent. With deepest 3, levels 1, 2 and 3 give 0,
// 1 and 2 blanks, and levels 0 and 7 both give 2.
int indentOf(int level, int deepest) { return (level >= 1 && level <= deepest) ? level - 1 : deepest - 1; }

QString indentedName(const QString& name, int level, int deepest) { return QString(indentOf(level, deepest), u' ') + name; }

PrefixRollUp::PrefixRollUp(const QStringList& codes) {
    std::set<int> lengths;
    for (const QString& code : codes) {
        // A repeated code keeps its first index, so the indexes run from 0 to count() - 1 without
        // gaps and can address a vector.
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

// Tries one hash lookup per distinct code length instead of comparing with every code. With codes
// 01, 0102 and 02 at indexes 0, 1 and 2, material 010203 is cut to 01 and 0102 and yields 0 and 1,
// shortest prefix first. A code equal to the material's own counts too. The result is a reference
// into the cache, so use it up before asking for another material.
const std::vector<int>& PrefixRollUp::under(const QString& material) {
    auto it = under_.find(material);
    if (it != under_.end()) return *it;
    std::vector<int> found;
    for (int len : lengths_) {
        // Lengths ascend, so once one exceeds the material's code the rest do too.
        if (len > material.size()) break;
        const auto c = codes_.constFind(material.left(len));
        if (c != codes_.constEnd()) found.push_back(*c);
    }
    return *under_.insert(material, std::move(found));
}

// categories_ is declared before rolledUp_, so its count is ready to size the vector.
TotalsByCode::TotalsByCode(const std::vector<CatalogueRow>& catalogue)
    : categories_(PrefixRollUp::categoriesOf(catalogue)), rolledUp_(size_t(categories_.count())) {}

// A material the catalogue does not list still counts towards the categories its code begins with.
void TotalsByCode::add(MovementKind kind, const QString& material, const QuantityAmount& v) {
    materials_[material][size_t(kind)] += v;
    for (int i : categories_.under(material)) rolledUp_[size_t(i)][size_t(kind)] += v;
}

// The reference points into this object, also for the shared zero, and must not outlive it.
const KindTotals& TotalsByCode::of(const CatalogueRow& row) const {
    if (!row.material) {
        const int i = categories_.indexOf(row.code);
        return i < 0 ? zero_ : rolledUp_[size_t(i)];
    }
    const auto it = materials_.find(row.code);
    return it == materials_.end() ? zero_ : it->second;
}

TotalsByCode readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                        const prints::MovementSpan& span, const MovementFilter& filter, const std::vector<MovementKind>& kinds) {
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
                                     const std::vector<prints::MovementSpan>& spans, const MovementFilter& filter,
                                     const std::vector<MovementKind>& kinds) {
    // The catalogue is indexed once and copied, so each span has its own sums.
    std::vector<TotalsByCode> totals(spans.size(), TotalsByCode(catalogue));
    if (spans.empty()) return totals;
    MovementRequest r;
    r.spans = spans;
    r.filter = filter;
    r.kinds = kinds;
    r.grouping = MovementGrouping::Material;
    streamMovementTotals(accountSet, r, [&](const MovementTotal& t) {
        // bySpan follows the order of the requested spans, so position i belongs to totals[i].
        for (size_t i = 0; i < spans.size(); ++i) totals[i].add(t.kind, t.material, t.bySpan[i]);
    });
    return totals;
}

QuantityAmount netMovement(const KindTotals& t) {
    QuantityAmount n;
    for (int i = 0; i < kMovementKindCount; ++i) {
        const K k = K(i);
        // The opening vouchers are left out of the movement. Of the other kinds, 10 in one that
        // adds to stock and 4 in one that does not net to 6.
        if (k == MovementKind::OpeningVoucherIn || k == MovementKind::OpeningVoucherOut) continue;
        n = addsToStock(k) ? n + t[size_t(i)] : n - t[size_t(i)];
    }
    return n;
}

// Stock-in 100, purchase returns 5 and transfers in 10 give 105.
QuantityAmount receipts(const KindTotals& t) {
    return at(t, MovementKind::StockIn) - at(t, MovementKind::PurchaseReturn) + at(t, MovementKind::TransferIn) + at(t, MovementKind::AdjustmentIn) +
           at(t, MovementKind::StocktakeGain);
}

// Issues come out positive: stock-out 60, returns to stock 8 and scrap 2 give 54.
QuantityAmount issues(const KindTotals& t) {
    return at(t, MovementKind::StockOut) - at(t, MovementKind::ReturnToStock) + at(t, MovementKind::TransferOut) + at(t, MovementKind::AdjustmentOut) +
           at(t, MovementKind::Scrap) + at(t, MovementKind::StocktakeLoss);
}

Converted convert(const QuantityAmount& raw, Money factor, Money exchangeFactor) {
    const QuantityAmount c = converted(raw, factor, exchangeFactor);
    // The price starts again from raw rather than from c, so the rounding of quantity and amount
    // does not carry into it.
    return {c.quantity, c.amount, convertedPrice(raw, factor, exchangeFactor)};
}

}  // namespace vurn::reports
