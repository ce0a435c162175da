// Movement totals over a small account set of vouchers of every kind, on
// both engines: the grouped totals against one plain SUM per material, kind
// and span, the one-figure sums against the grouped totals, and the edge
// cases of spans, codes and two-sided kinds.

#include "reports/movement_totals.h"

#include "db/schema.h"
#include "support/movement_reads.h"
#include "support/set_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

namespace vurn::reports {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of QuantityAmount; moved into the unnamed namespace below, it would no longer be found and
// failures would not show "12.5000 / 127.5000"-like pairs.
void PrintTo(const QuantityAmount& v, std::ostream* os) {
    *os << v.quantity.toString(4).toStdString() << " / " << v.amount.toString(4).toStdString();
}
}  // namespace vurn::reports

namespace {

using namespace vurn;
using db::Connection;
using reports::CodeMatch;
using reports::MdlCXSLJE;
using reports::MovementGrouping;
using reports::MovementKind;
using reports::MovementRequest;
using prints::MovementSpan;
using reports::QuantityAmount;
using test::u8;

// Figures are given as text so that a value such as 0.3333 or 16.5 goes to Money as written,
// without first becoming a floating-point literal.
Money m(const char* text) { return Money::of(text); }
// Takes yyyy-MM-dd. Text that does not parse gives an invalid QDate and no error here, so a
// mistyped date shows up later as a wrong total.
QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

using DK = db::DocumentKind;

// A head of the kind, by the kind catalogue's columns.
test::Head head(const char* bh, const char* rq, int zn, int zy, const char* partner, const char* warehouse,
                const char* kind, bool posted, bool reversed = false) {
    // The year and month are given apart from the date because the two can differ: F1 is dated
    // 2004-03-01 but stamped 2004/2. Date spans go by the date, period spans by the stamp. The
    // receiving warehouse is not set here, so the transfer builds its head itself.
    return {.number = u8(bh), .date = day(rq), .year = zn, .month = zy, .partner = u8(partner),
            .warehouse = u8(warehouse), .subKind = u8(kind), .posted = posted, .reversed = reversed};
}

// For the tables whose lines hold one material with one quantity and one amount; adjustments need
// adjusted() instead, which carries two of each.
test::Row line(const char* material, const char* qty, const char* amount) {
    return test::materialLine(u8(material), m(qty), m(amount));
}

// One line of an adjustment: out of one material, into another.
test::Row adjusted(const char* out, const char* outQty, const char* outAmount, const char* in, const char* inQty,
                   const char* inAmount) {
    // The columns beginning with C hold the side going out and those beginning with R the side
    // coming in. They are the columns that referenceOf names for AdjustmentOut and AdjustmentIn,
    // so a change here has to be made there too.
    return {{QStringLiteral("CWZBM"), u8(out)}, {QStringLiteral("CSL"), m(outQty)}, {QStringLiteral("CJE"), m(outAmount)},
            {QStringLiteral("RWZBM"), u8(in)},  {QStringLiteral("RSL"), m(inQty)},  {QStringLiteral("RJE"), m(inAmount)}};
}

// A stocktake row of the material in the warehouse.
void stocktake(const test::SetBuilder& set, const char* material, const char* warehouse, const char* qty,
               const char* amount, int zn, int zy, const char* kind, const char* rq, bool posted) {
    // A stocktake row holds its own material and figures, which is why the reference reads PYK
    // with no join. The kind text decides whether the row is a gain or a loss: the quantity is
    // given as a positive number for both.
    set.voucher(DK::Stocktake,
                test::Head{.date = day(rq), .year = zn, .month = zy, .warehouse = u8(warehouse), .subKind = u8(kind),
                           .posted = posted},
                {line(material, qty, amount)});
}

// Materials 0101, 0102 (category 01), 0201 and 0202; warehouses 01, 02, 03;
// suppliers 01 and 0102; units 01, 0102 and 02. The set started in March
// 2004, so its opening balance is stamped 2004/2.
void fill(Connection& c) {
    // The figures expected by the tests are added up by hand from these rows, so a changed or
    // added row shifts them. Stock-in of 0101 in May 2004, for example, is R1's 10 plus R3's 1 and
    // 1.5, which makes 12.5, with amounts 100 + 11 + 16.5 = 127.5.
    const test::SetBuilder set(c);
    set.voucher(DK::StockIn, head("R1", "2004-05-01", 2004, 5, "01", "01", "采购入库", true),
                {line("0101", "10", "100"), line("0102", "2", "30")});
    // Dated on the last day before May, so it falls just outside a span that starts on 1 May. Its
    // supplier 0102 begins with 01: a supplier filter of 01 has to leave these 3 out, giving 12.5
    // and not 15.5.
    set.voucher(DK::StockIn, head("R2", "2004-04-30", 2004, 4, "0102", "02", "暂估入库", false), {line("0101", "3", "33")});
    // Two lines of one material in one voucher, on the last day of May: both have to count, 2.5 in
    // all, and a span ending on 31 May has to include them.
    set.voucher(DK::StockIn, head("R3", "2004-05-31", 2004, 5, "01", "01", "采购入库", false),
                {line("0101", "1", "11"), line("0101", "1.5", "16.5")});
    // The one stock-in of an earlier year. It tells spans that reach back over the years from
    // those bound to 2004: before month 13 of 2004 includes these 7, the year to May does not.
    set.voucher(DK::StockIn, head("R4", "2003-12-20", 2003, 12, "01", "01", "采购入库", true), {line("0201", "7", "70")});
    // Dated one day after the end of May; counted by mistake, it would turn the 15.5 of 0101 up to
    // 31 May into 19.5.
    set.voucher(DK::StockIn, head("R5", "2004-06-01", 2004, 6, "01", "02", "采购入库", true), {line("0101", "4", "40")});
    set.voucher(DK::StockIn, head("R6", "2004-05-02", 2004, 5, "01", "01", "采购入库", false));  // a head without lines

    // Returns are stored with positive figures under a kind of their own. In this set minus signs
    // stand only on the red-ink copies L4 and G3.
    set.voucher(DK::PurchaseReturn, head("T1", "2004-05-10", 2004, 5, "01", "01", "采购退货", true), {line("0101", "1", "10")});

    // Booked to unit 0102, which lies below unit 01, so asking for either unit has to give these
    // 2.
    set.voucher(DK::StockOut, head("L1", "2004-05-15", 2004, 5, "0102", "01", "领料出库", true), {line("0101", "2", "20")});
    // Differs from L1 in unit, sub-kind and posting, so a filter on any one of the three separates
    // the two vouchers: the sub-kind 其它出库 alone gives 1 / 10.
    set.voucher(DK::StockOut, head("L2", "2004-05-16", 2004, 5, "02", "01", "其它出库", false), {line("0101", "1", "10")});

    // A stock-out of April reversed in May: the source marked, its red-ink
    // copy posted in May with the quantities and amounts negated.
    set.voucher(DK::StockOut, head("L3", "2004-04-10", 2004, 4, "02", "02", "领料出库", true, true), {line("0201", "2", "20")});
    // Together with L3 this gives 2 in April, -2 in May and 0 up to the end of May, so a total
    // that skipped reversed vouchers or took figures without their sign would fail in at least one
    // of those spans.
    set.voucher(DK::StockOut, head("L4", "2004-05-12", 2004, 5, "02", "02", "领料出库", true, true),
                {line("0201", "-2", "-20")});

    // The one movement booked to unit 01 itself among the kinds that the partner net test reads.
    // It makes the answer for unit 01 differ from the answer for 0102 alone.
    set.voucher(DK::ReturnToStock, head("K1", "2004-05-20", 2004, 5, "01", "01", "领料退库", true), {line("0101", "0.5", "5")});

    // One voucher yields two kinds: out of warehouse 01 and into warehouse 02, each 3 + 1 = 4 for
    // 30 + 15 = 45. No partner is set, so grouping by partner puts the transfer under an empty
    // code.
    set.voucher(DK::Transfer,
                test::Head{.number = u8("C1"), .date = day("2004-05-05"), .year = 2004, .month = 5, .warehouse = u8("01"),
                           .toWarehouse = u8("02"), .posted = true, .reversed = false},
                {line("0101", "3", "30"), line("0102", "1", "15")});

    // 5 of 0101 turned into 4 of 0102.
    set.voucher(DK::SpecAdjust, head("G1", "2004-05-06", 2004, 5, "", "01", "", true, false),
                {adjusted("0101", "5", "50", "0102", "4", "48")});

    // An adjustment of April (2 of 0201 into 1 of 0202) reversed in May.
    set.voucher(DK::SpecAdjust, head("G2", "2004-04-05", 2004, 4, "", "02", "", true, true),
                {adjusted("0201", "2", "20", "0202", "1", "15")});
    // Both sides are negated, so the quantities of 0201 going out and of 0202 coming in each
    // return to 0 over April and May.
    set.voucher(DK::SpecAdjust, head("G3", "2004-05-20", 2004, 5, "", "02", "", true, true),
                {adjusted("0201", "-2", "-20", "0202", "-1", "-15")});

    // Left unposted, with a fractional quantity; as the set's one scrap voucher it is what the
    // scrap comparisons have to find.
    set.voucher(DK::Scrap, head("P1", "2004-05-07", 2004, 5, "", "01", "", false, false), {line("0102", "0.25", "3.75")});

    // The gain is posted and the loss below is not, so a request for posted rows keeps 1 / 10 of
    // gain and loses the whole of the loss.
    stocktake(set, "0101", "01", "1", "10", 2004, 5, "盘盈", "2004-05-08", true);
    stocktake(set, "0101", "02", "0.5", "5", 2004, 5, "盘亏", "2004-05-09", false);

    // One opening line feeds three kinds: the balance from the plain quantity and amount, the
    // receipts from the R columns and the issues from the C columns. Giving them different
    // figures, 20, 5 and 2 for 0101, makes a mixed-up column visible.
    const auto opening = [](const char* material, const char* qty, const char* amount, const char* inQty,
                            const char* inAmount, const char* outQty, const char* outAmount) {
        return test::materialLine(u8(material), m(qty), m(amount),
                                  {{QStringLiteral("RSL"), m(inQty)}, {QStringLiteral("RJE"), m(inAmount)},
                                   {QStringLiteral("CSL"), m(outQty)}, {QStringLiteral("CJE"), m(outAmount)}});
    };
    // Stamp and date disagree on purpose for the tests: before period 3 of 2004 includes this
    // voucher because it is stamped month 2, while before the date 2004-03-01 leaves it out
    // because it is dated that very day.
    set.voucher(DK::OpeningBalance, head("F1", "2004-03-01", 2004, 2, "", "01", "", true),
                {opening("0101", "20", "200", "5", "50", "2", "20"), opening("0102", "6", "90", "0", "0", "0", "0")});
}

// The reference: one plain statement per kind, written out by hand.
struct Reference {
    // Every entry names its head alias H, the single stocktake table included, so that the span
    // conditions in reference() can be written once against H.
    const char* from;      // tables, the head as H and the lines as L
    const char* material;  // column
    const char* qty;
    const char* amount;
    // When set, it holds one placeholder, and reference() binds the kind text to it after the
    // material and the span values.
    const char* extra;     // a further condition, or nullptr
};

// Maps a kind to the table and columns a plain sum would read. There is no default branch, which
// lets a compiler that checks switches over enumerations point out a kind that was added without
// an entry.
Reference referenceOf(MovementKind k) {
    switch (k) {
    case MovementKind::OpeningBalance: return {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    case MovementKind::OpeningVoucherIn: return {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.RSL", "L.RJE", nullptr};
    case MovementKind::OpeningVoucherOut: return {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.CSL", "L.CJE", nullptr};
    case MovementKind::StockIn: return {"RKDT H JOIN RKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    case MovementKind::PurchaseReturn: return {"THDT H JOIN THDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    case MovementKind::StockOut: return {"LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    case MovementKind::ReturnToStock: return {"TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    // Both sides share one entry because the reference sets no warehouse condition: summed over
    // all warehouses, what leaves one equals what enters another.
    case MovementKind::TransferOut:
    case MovementKind::TransferIn: return {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    case MovementKind::AdjustmentOut: return {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.CWZBM", "L.CSL", "L.CJE", nullptr};
    case MovementKind::AdjustmentIn: return {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.RWZBM", "L.RSL", "L.RJE", nullptr};
    case MovementKind::Scrap: return {"PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", nullptr};
    // Gains and losses lie in one table and differ by the kind text alone, so without the extra
    // condition both references would give the sum of the two.
    case MovementKind::StocktakeGain: return {"PYK H", "H.WZBM", "H.SL", "H.JE", "H.ZL = ?"};
    case MovementKind::StocktakeLoss: return {"PYK H", "H.WZBM", "H.SL", "H.JE", "H.ZL = ?"};
    }
    // Reached only by a value that has no case above. The names are then null and the statement
    // built from them cannot be a valid query.
    return {};
}

// Sums one material straight from the tables, over all warehouses, partners and sub-kinds and
// whether posted or not, so it is comparable only with requests that set none of those filters. It
// shares no query building with the code under test, which is what makes it a reference.
QuantityAmount reference(const Connection& c, MovementKind k, const QString& material, const prints::MovementSpan& sp) {
    const Reference r = referenceOf(k);
    // Placeholders are bound by position: the material first, then the span's values, then the
    // stocktake text. The pushes below have to keep to the order in which the conditions stand in
    // the statement.
    std::vector<db::Value> values{material};
    QString span;
    switch (sp.type) {
    // The first date itself is left out here and taken in by Dates below, so an opening and the
    // period that follows it neither overlap nor leave a gap.
    case prints::MovementSpan::Type::BeforeDate: span = QStringLiteral("H.RQ < ?"); values.emplace_back(sp.from); break;
    case prints::MovementSpan::Type::Dates:
        span = QStringLiteral("H.RQ >= ? AND H.RQ <= ?");
        values.emplace_back(sp.from);
        values.emplace_back(sp.to);
        break;
    case prints::MovementSpan::Type::UpToDate: span = QStringLiteral("H.RQ <= ?"); values.emplace_back(sp.to); break;
    case prints::MovementSpan::Type::BeforePeriod:
        // Year and month become one ordered number. Month 13 of 2004 gives 200413, above
        // December's 200412 and below 200501, so it takes in the whole of 2004 and all earlier
        // years.
        span = QStringLiteral("H.ZN * 100 + H.ZY < ?");
        values.emplace_back(sp.year * 100 + sp.month);
        break;
    case prints::MovementSpan::Type::Period:
        span = QStringLiteral("H.ZN = ? AND H.ZY = ?");
        values.emplace_back(sp.year);
        values.emplace_back(sp.month);
        break;
    case prints::MovementSpan::Type::UpToPeriodEnd:
        // The same number as for BeforePeriod, but with the month itself included: 200405 takes in
        // May 2004, and December 2003 as 200312.
        span = QStringLiteral("H.ZN * 100 + H.ZY <= ?");
        values.emplace_back(sp.year * 100 + sp.month);
        break;
    case prints::MovementSpan::Type::YearToDate:
        // Bound to one year, unlike UpToPeriodEnd: R4 of December 2003 is left out although it is
        // earlier than the month asked for.
        span = QStringLiteral("H.ZN = ? AND H.ZY >= 1 AND H.ZY <= ?");
        values.emplace_back(sp.year);
        values.emplace_back(sp.month);
        break;
    case prints::MovementSpan::Type::Year:
        span = QStringLiteral("H.ZN = ?");
        values.emplace_back(sp.year);
        break;
    // A condition that holds for all rows keeps the statement's "AND" valid without adding a value
    // to bind.
    case prints::MovementSpan::Type::Any: span = QStringLiteral("1 = 1"); break;
    }
    // The form of arg() with several strings puts them all in at one pass, so nothing in an
    // inserted text is taken for a place marker of a later one.
    QString sql = QStringLiteral("SELECT SUM(%1) AS Q, SUM(%2) AS A FROM %3 WHERE %4 = ? AND %5")
                      .arg(QString::fromLatin1(r.qty), QString::fromLatin1(r.amount), QString::fromLatin1(r.from),
                           QString::fromLatin1(r.material), span);
    // Appended after the span, so its value has to be pushed last. Gains are matched on 盘盈 and
    // losses on 盘亏 as exact texts.
    if (r.extra) {
        sql += QStringLiteral(" AND ") + QString::fromLatin1(r.extra);
        values.emplace_back(k == MovementKind::StocktakeGain ? u8("盘盈") : u8("盘亏"));
    }
    db::Statement s(c, sql);
    s.exec(values);
    // A SUM without GROUP BY gives exactly one row even when nothing matches, so there is always a
    // row to step to. Its sums are then NULL, and the comparisons need them to read as zero.
    s.next();
    return {s.money(0), s.money(1)};
}

// The spans the first test walks through, covering each span type. The position in this list is
// the span number in a failure message, counted from 0: span 3 is before month 13 of 2004. Before
// period 3 and period 2 are there for the opening balance, which is stamped 2004/2.
const std::vector<prints::MovementSpan>& spans() {
    static const std::vector<prints::MovementSpan> list{
        prints::MovementSpan::beforeDate(day("2004-05-01")),  prints::MovementSpan::dates(day("2004-05-01"), day("2004-05-31")),
        prints::MovementSpan::upToDate(day("2004-05-31")),    prints::MovementSpan::beforePeriod(2004, 13),
        prints::MovementSpan::beforePeriod(2004, 5),          prints::MovementSpan::beforePeriod(2004, 3),
        prints::MovementSpan::period(2004, 5),                prints::MovementSpan::period(2004, 2),
        prints::MovementSpan::upToPeriodEnd(2004, 5),         prints::MovementSpan::yearToDate(2004, 5),
        prints::MovementSpan::wholeYear(2004),                prints::MovementSpan::any(),
    };
    return list;
}

// 0202 is not among them: it appears only on the incoming side of G2 and G3, and the edge cases
// and the conversions ask for it by name.
const QStringList kMaterials{QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0201")};

// GoogleTest makes a new fixture object for each test and parameter, so every test starts from a
// newly filled set. Tests below rely on this when they insert catalogue rows or add and delete
// stocktake rows.
class MovementTotalsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // The order matters: the connection comes from the scratch database, and the tables have to
    // exist before fill() inserts into them.
    void SetUp() override {
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = db_->connect();
        db::createAccountSetSchema(c_);
        fill(c_);
    }

    // Asks for one kind and adds up whatever rows come back, so callers need not care how the
    // answer is split. No rows at all leaves the sum at its starting value, which is why cases
    // that expect nothing can be written as an empty pair.
    QuantityAmount total(MovementKind k, const prints::MovementSpan& sp, reports::MovementFilter f = {}) {
        MovementRequest r;
        r.span = sp;
        r.filter = std::move(f);
        r.kinds = {k};
        QuantityAmount sum;
        for (const auto& t : test::movementTotals(c_, r)) sum += QuantityAmount{t.quantity, t.amount};
        return sum;
    }

    // Declared before the connection so that it is destroyed after it: members go in reverse
    // order, and the connection is gone before the scratch database is torn down.
    std::unique_ptr<test::ScratchDatabase> db_;
    Connection c_;
};

// A failure message names the kind by its enumeration number. A span index of -1 means that the
// figure does not belong to an entry of spans().
std::string describe(MovementKind k, const QString& material, int spanIndex) {
    return "kind " + std::to_string(int(k)) + " material " + material.toStdString() + " span " + std::to_string(spanIndex);
}

// Checks three routes against the same hand-written sum: grouped by material, grouped by material
// and warehouse and then added back together, and filtered to one exact code.
TEST_P(MovementTotalsTest, GroupedTotalsEqualOnePlainSumPerMaterialKindAndSpan) {
    for (size_t i = 0; i < spans().size(); ++i) {
        MovementRequest byMaterial;
        byMaterial.span = spans()[i];
        byMaterial.grouping = MovementGrouping::Material;
        std::map<std::pair<MovementKind, QString>, QuantityAmount> grouped;
        // The map's operator[] starts a missing entry at zero, so rows can simply be added without
        // asking whether the key has come before.
        for (const auto& t : test::movementTotals(c_, byMaterial)) grouped[{t.kind, t.material}] += {t.quantity, t.amount};

        // A copy of the first request, so that span and filter are the same and the grouping is
        // the one thing that differs.
        MovementRequest byPlace = byMaterial;
        byPlace.grouping = MovementGrouping::MaterialWarehouse;
        std::map<std::pair<MovementKind, QString>, QuantityAmount> placed;
        // The warehouse is dropped from the key on purpose. Stock-in of 0101 up to 31 May comes as
        // 12.5 in warehouse 01 and 3 in 02 and has to fold back to 15.5; a lost or doubled
        // warehouse would show here.
        for (const auto& t : test::movementTotals(c_, byPlace)) placed[{t.kind, t.material}] += {t.quantity, t.amount};

        for (MovementKind k : reports::allMovementKinds())
            for (const QString& material : kMaterials) {
                // Where a material has no movement of the kind, the lookups below create a zero
                // entry, so a grouped read that returns no row agrees with a plain sum over
                // nothing.
                const QuantityAmount want = reference(c_, k, material, spans()[i]);
                EXPECT_EQ((grouped[{k, material}]), want) << describe(k, material, int(i));
                EXPECT_EQ((placed[{k, material}]), want) << describe(k, material, int(i));
                reports::MovementFilter one;
                one.material = CodeMatch::exact(material);
                EXPECT_EQ(total(k, spans()[i], one), want) << describe(k, material, int(i));
            }
    }
}

// The one-figure sums give what the grouped totals give for one material and
// one span, in both modes.
TEST_P(MovementTotalsTest, OneFigureSumsEqualTheGroupedTotals) {
    // One object serves all kinds and calls, and it remembers a prior pair and a period pair for
    // each kind. The checks below depend on what earlier calls left in it, so the order of the
    // calls is part of the test.
    MdlCXSLJE sums(c_);
    using Sum = std::function<void(const QString&, int, const QString&, const QString&, const QString&, const QString&)>;
    // The same two dates go into every call, by period as well, where the year and month are what
    // the result has to follow.
    const QDate from = day("2004-05-01"), to = day("2004-05-31");
    // Wraps the members that share the short parameter list. The member pointer is captured by
    // value because the parameter is gone when the returned function runs; sums is captured by
    // reference so that all calls work on the same stored totals.
    auto shortSum = [&](auto member) {
        return Sum([&sums, member, from, to](const QString& mode, int byPeriod, const QString& wh, const QString& mat,
                                             const QString& y, const QString& mo) {
            (sums.*member)(mode, byPeriod, wh, mat, y, mo, from, to, 0);
        });
    };
    // Brings members with different parameter lists to one call shape. The first four pass empty
    // texts for their two additional filters, and the stocktake members pass the kind text they
    // have to match. The lambdas refer to locals declared above, which outlive this list.
    std::vector<std::pair<MovementKind, Sum>> members{
        {MovementKind::StockIn, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumStockIn(mode, bp, wh, mat, y, mo, from, to, QString(), QString(), 0); }},
        {MovementKind::PurchaseReturn, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumPurchaseReturn(mode, bp, wh, mat, y, mo, from, to, QString(), QString(), 0); }},
        {MovementKind::StockOut, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumStockOut(mode, bp, wh, mat, y, mo, from, to, QString(), QString(), 0); }},
        {MovementKind::ReturnToStock, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumReturnToStock(mode, bp, wh, mat, y, mo, from, to, QString(), QString(), 0); }},
        {MovementKind::StocktakeGain, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumStocktakeGain(mode, bp, wh, mat, y, mo, from, to, u8("盘盈"), 0); }},
        {MovementKind::StocktakeLoss, [&](auto& mode, int bp, auto& wh, auto& mat, auto& y, auto& mo) { sums.SumStocktakeLoss(mode, bp, wh, mat, y, mo, from, to, u8("盘亏"), 0); }},
        {MovementKind::Scrap, shortSum(&MdlCXSLJE::SumScrap)},
        {MovementKind::AdjustmentOut, shortSum(&MdlCXSLJE::SumAdjustmentOut)},
        {MovementKind::AdjustmentIn, shortSum(&MdlCXSLJE::SumAdjustmentIn)},
        {MovementKind::TransferOut, shortSum(&MdlCXSLJE::SumTransferOut)},
        {MovementKind::TransferIn, shortSum(&MdlCXSLJE::SumTransferIn)},
        {MovementKind::OpeningBalance, shortSum(&MdlCXSLJE::SumOpeningBalance)},
        {MovementKind::OpeningVoucherIn, shortSum(&MdlCXSLJE::SumOpeningVoucherIn)},
        {MovementKind::OpeningVoucherOut, shortSum(&MdlCXSLJE::SumOpeningVoucherOut)},
    };
    for (const auto& [kind, call] : members)
        for (const QString& material : kMaterials) {
            reports::MovementFilter f;
            f.material = CodeMatch::exact(material);
            // The index -1 is used because the calls below go through several spans under one
            // label.
            const std::string what = describe(kind, material, -1);
            // By period: "Q" with month 13, then "Z" of month 5 ("05" is the same month).
            call(QStringLiteral("Q"), 1, QString(), material, QStringLiteral("2004"), QStringLiteral("13"));
            // The warehouse is two blanks here and empty in the call before. The expected figure
            // has no warehouse filter, so blanks have to count as no warehouse.
            call(QStringLiteral("Z"), 1, QStringLiteral("  "), material, QStringLiteral("2004"), QStringLiteral("05"));
            // Read only after the "Z" call, so this also shows that "Z" did not disturb the prior
            // pair that "Q" had set.
            EXPECT_EQ((QuantityAmount{sums.totals(kind).priorQty, sums.totals(kind).priorAmount}),
                      total(kind, prints::MovementSpan::beforePeriod(2004, 13), f)) << what;
            EXPECT_EQ((QuantityAmount{sums.totals(kind).periodQty, sums.totals(kind).periodAmount}),
                      total(kind, prints::MovementSpan::period(2004, 5), f)) << what;
            // By dates, each mode leaving the other's pair alone.
            call(QStringLiteral("Z"), 0, QString(), material, QString(), QString());
            // With 0 as the second argument the sum goes by the dates, and the year and month may
            // be empty. The prior pair below still has to be the month 13 figure from the first
            // "Q" call.
            EXPECT_EQ(sums.totals(kind).periodQty, total(kind, prints::MovementSpan::dates(from, to), f).quantity) << what;
            EXPECT_EQ(sums.totals(kind).priorQty, total(kind, prints::MovementSpan::beforePeriod(2004, 13), f).quantity) << what;
            // A second argument of 2 has to go by the dates as 0 does: the prior pair now becomes
            // what lies before 1 May, while the period pair stays as the last "Z" call left it.
            call(QStringLiteral("Q"), 2, QString(), material, QString(), QString());
            EXPECT_EQ(sums.totals(kind).priorAmount, total(kind, prints::MovementSpan::beforeDate(from), f).amount) << what;
            EXPECT_EQ(sums.totals(kind).periodAmount, total(kind, prints::MovementSpan::dates(from, to), f).amount) << what;
            // Any other mode changes nothing.
            const auto before = sums.totals(kind);
            // The mode is matched with its case: a small "q" is not "Q", so the prior quantity
            // keeps its value although a year and a month are given.
            call(QStringLiteral("q"), 1, QString(), QStringLiteral(""), QStringLiteral("2004"), QStringLiteral("13"));
            EXPECT_EQ(sums.totals(kind).priorQty, before.priorQty) << what;
        }
}

TEST_P(MovementTotalsTest, EdgeCases) {
    using K = MovementKind;
    // Builds a filter from the code match alone, with the remaining conditions off unless given,
    // so that each case below shows just the conditions it is about.
    auto f = [](CodeMatch material, QString warehouse = {}, QString partner = {}, QStringList subKinds = {}, bool posted = false) {
        reports::MovementFilter filter;
        filter.material = std::move(material);
        filter.warehouse = std::move(warehouse);
        filter.partner = std::move(partner);
        filter.subKinds = std::move(subKinds);
        filter.postedOnly = posted;
        return filter;
    };
    const auto p0101 = CodeMatch::exact(QStringLiteral("0101"));
    const auto p0102 = CodeMatch::exact(QStringLiteral("0102"));
    const auto p0201 = CodeMatch::exact(QStringLiteral("0201"));
    // Covers 0101 and 0102. Stock-in before month 13 of 2004 is 10 + 3 + 2.5 + 4 = 19.5 of the
    // first and 2 of the second, 21.5 together.
    const auto cat01 = CodeMatch::prefix(QStringLiteral("01"));
    const QDate may1 = day("2004-05-01"), may31 = day("2004-05-31");
    struct Case {
        const char* what;
        K kind;
        prints::MovementSpan span;
        reports::MovementFilter filter;
        QuantityAmount want;
    };
    // Figures are worked out by hand from fill(). The year to May, for instance, is 15.5 of 0101
    // plus 2 of 0102, 17.5 for 190.5, with R4's 7 left out as a movement of 2003. An empty pair
    // means that nothing may be found.
    const std::vector<Case> cases{
        // A movement on the first date of a span counts in the span, not before it.
        {"before the first date", K::StockIn, prints::MovementSpan::beforeDate(may1), f(p0101), {m("3"), m("33")}},
        {"first to last date", K::StockIn, prints::MovementSpan::dates(may1, may31), f(p0101), {m("12.5"), m("127.5")}},
        {"up to the last date", K::StockIn, prints::MovementSpan::upToDate(may31), f(p0101), {m("15.5"), m("160.5")}},
        // Month 13: every month of the year and of the years before.
        {"before month 13", K::StockIn, prints::MovementSpan::beforePeriod(2004, 13), f(cat01), {m("21.5"), m("230.5")}},
        {"before month 13 of 2003", K::StockIn, prints::MovementSpan::beforePeriod(2003, 13), f(CodeMatch::any()), {m("7"), m("70")}},
        {"before month 5", K::StockIn, prints::MovementSpan::beforePeriod(2004, 5), f(CodeMatch::any()), {m("10"), m("103")}},
        {"year to May", K::StockIn, prints::MovementSpan::yearToDate(2004, 5), f(CodeMatch::any()), {m("17.5"), m("190.5")}},
        // A unit covers the units below it; a supplier is matched exactly.
        {"unit 01", K::StockOut, prints::MovementSpan::period(2004, 5), f(p0101, {}, QStringLiteral("01")), {m("2"), m("20")}},
        {"unit 0102", K::StockOut, prints::MovementSpan::period(2004, 5), f(p0101, {}, QStringLiteral("0102")), {m("2"), m("20")}},
        {"supplier 01", K::StockIn, prints::MovementSpan::upToPeriodEnd(2004, 5), f(p0101, {}, QStringLiteral("01")), {m("12.5"), m("127.5")}},
        {"supplier 0102", K::StockIn, prints::MovementSpan::upToPeriodEnd(2004, 5), f(p0101, {}, QStringLiteral("0102")), {m("3"), m("33")}},
        // A transfer's out and in are equal over all warehouses.
        {"transfer out, all", K::TransferOut, prints::MovementSpan::period(2004, 5), f(CodeMatch::any()), {m("4"), m("45")}},
        {"transfer in, all", K::TransferIn, prints::MovementSpan::period(2004, 5), f(CodeMatch::any()), {m("4"), m("45")}},
        {"transfer out of 01", K::TransferOut, prints::MovementSpan::period(2004, 5), f(CodeMatch::any(), QStringLiteral("01")), {m("4"), m("45")}},
        {"transfer in to 01", K::TransferIn, prints::MovementSpan::period(2004, 5), f(CodeMatch::any(), QStringLiteral("01")), {}},
        {"transfer in to 02", K::TransferIn, prints::MovementSpan::period(2004, 5), f(CodeMatch::any(), QStringLiteral("02")), {m("4"), m("45")}},
        {"transfer out of 03", K::TransferOut, prints::MovementSpan::period(2004, 5), f(CodeMatch::any(), QStringLiteral("03")), {}},
        {"warehouse 0 is no prefix", K::TransferOut, prints::MovementSpan::period(2004, 5), f(CodeMatch::any(), QStringLiteral("0")), {}},
        // 5 of A adjusted into 4 of B.
        {"adjusted out of A", K::AdjustmentOut, prints::MovementSpan::period(2004, 5), f(p0101, QStringLiteral("01")), {m("5"), m("50")}},
        {"adjusted into B", K::AdjustmentIn, prints::MovementSpan::period(2004, 5), f(p0102, QStringLiteral("01")), {m("4"), m("48")}},
        {"nothing out of B", K::AdjustmentOut, prints::MovementSpan::period(2004, 5), f(p0102), {}},
        {"nothing into A", K::AdjustmentIn, prints::MovementSpan::period(2004, 5), f(p0101), {}},
        {"category out", K::AdjustmentOut, prints::MovementSpan::period(2004, 5), f(cat01), {m("5"), m("50")}},
        {"category in", K::AdjustmentIn, prints::MovementSpan::period(2004, 5), f(cat01), {m("4"), m("48")}},
        // A set started in March 2004: the opening balance is stamped 2004/2.
        {"opening before March", K::OpeningBalance, prints::MovementSpan::beforePeriod(2004, 3), f(p0101), {m("20"), m("200")}},
        {"opening before February", K::OpeningBalance, prints::MovementSpan::beforePeriod(2004, 2), f(p0101), {}},
        {"opening in February", K::OpeningBalance, prints::MovementSpan::period(2004, 2), f(p0101), {m("20"), m("200")}},
        {"opening in March", K::OpeningBalance, prints::MovementSpan::period(2004, 3), f(p0101), {}},
        {"opening dated on the first date", K::OpeningBalance, prints::MovementSpan::beforeDate(day("2004-03-01")), f(p0101), {}},
        {"opening receipts", K::OpeningVoucherIn, prints::MovementSpan::beforePeriod(2004, 13), f(cat01), {m("5"), m("50")}},
        {"opening issues", K::OpeningVoucherOut, prints::MovementSpan::beforePeriod(2004, 13), f(cat01), {m("2"), m("20")}},
        // A reversed voucher and its red-ink copy: each in its own period,
        // nothing together; both sides of a reversed adjustment alike.
        {"reversed in its period", K::StockOut, prints::MovementSpan::period(2004, 4), f(p0201), {m("2"), m("20")}},
        {"red-ink copy in its period", K::StockOut, prints::MovementSpan::period(2004, 5), f(p0201), {m("-2"), m("-20")}},
        {"reversal nets to 0", K::StockOut, prints::MovementSpan::upToPeriodEnd(2004, 5), f(p0201), {}},
        {"reversal nets to 0, posted", K::StockOut, prints::MovementSpan::upToDate(may31), f(p0201, QStringLiteral("02"), QStringLiteral("02"), {}, true), {}},
        {"reversed adjustment out", K::AdjustmentOut, prints::MovementSpan::upToPeriodEnd(2004, 5), f(p0201, QStringLiteral("02")), {}},
        {"reversed adjustment in", K::AdjustmentIn, prints::MovementSpan::upToPeriodEnd(2004, 5), f(CodeMatch::prefix(QStringLiteral("02"))), {}},
        {"reversed adjustment in, April", K::AdjustmentIn, prints::MovementSpan::period(2004, 4), f(CodeMatch::exact(QStringLiteral("0202"))), {m("1"), m("15")}},
        // Sub-kinds as stored, posted only, stocktake sides.
        {"other stock-out", K::StockOut, prints::MovementSpan::period(2004, 5), f(p0101, {}, {}, {u8("其它出库")}), {m("1"), m("10")}},
        {"two sub-kinds", K::StockIn, prints::MovementSpan::upToDate(may31), f(p0101, {}, {}, {u8("采购入库"), u8("暂估入库")}), {m("15.5"), m("160.5")}},
        {"posted only", K::StockIn, prints::MovementSpan::period(2004, 5), f(p0101, {}, {}, {}, true), {m("10"), m("100")}},
        {"stocktake gain", K::StocktakeGain, prints::MovementSpan::period(2004, 5), f(p0101), {m("1"), m("10")}},
        {"stocktake loss", K::StocktakeLoss, prints::MovementSpan::period(2004, 5), f(p0101), {m("0.5"), m("5")}},
        {"stocktake gain posted", K::StocktakeGain, prints::MovementSpan::period(2004, 5), f(p0101, {}, {}, {}, true), {m("1"), m("10")}},
        {"stocktake loss posted", K::StocktakeLoss, prints::MovementSpan::period(2004, 5), f(p0101, {}, {}, {}, true), {}},
        // An empty exact code is no code: it matches nothing; a prefix of
        // wildcards is taken literally.
        {"empty exact code", K::StockIn, prints::MovementSpan::upToDate(may31), f(CodeMatch::exact(QString())), {}},
        {"wildcard prefix", K::StockIn, prints::MovementSpan::upToDate(may31), f(CodeMatch::prefix(QStringLiteral("_1"))), {}},
    };
    // The text of the case is the only trace of which entry failed, so each one needs a wording of
    // its own.
    for (const Case& c : cases) EXPECT_EQ(total(c.kind, c.span, c.filter), c.want) << c.what;
}

// Only "盘亏" rows are stocktake losses: a row of another text (the count
// sheet's "无", or a text typed elsewhere) is neither a gain nor a loss, in
// the totals and in the stock figures alike.
TEST_P(MovementTotalsTest, OnlyLossRowsAreStocktakeLosses) {
    // The second text is the loss text with a blank after it, which must not match on either
    // engine. All three rows carry a quantity of 7, found nowhere else in the stocktake table, so
    // that the delete below removes these rows and no others.
    for (const char* text : {"无", "盘亏 ", ""})
        stocktake(test::SetBuilder(c_), "0101", "01", "7", "70", 2004, 5, text, "2004-05-10", false);
    reports::MovementFilter f;
    f.material = CodeMatch::exact(QStringLiteral("0101"));
    // Still just the one loss of fill(). If the row with the trailing blank were matched as well,
    // the figure would be 7.5.
    EXPECT_EQ(total(MovementKind::StocktakeLoss, prints::MovementSpan::period(2004, 5), f), (QuantityAmount{m("0.5"), m("5")}));
    EXPECT_EQ(total(MovementKind::StocktakeGain, prints::MovementSpan::period(2004, 5), f), (QuantityAmount{m("1"), m("10")}));
    QuantityAmount stock;
    // The figures arrive row by row through the callback and are added up, so the comparison does
    // not depend on how the stock is split into rows.
    reports::streamStockFigures(c_, prints::MovementSpan::upToPeriodEnd(2004, 5), f, [&](const reports::StockFigure& s) {
        stock += QuantityAmount{s.quantity, s.amount};
    });
    // The same figure without the three rows.
    c_.exec(QStringLiteral("DELETE FROM PYK WHERE SL = ?"), {m("7")});
    QuantityAmount without;
    reports::streamStockFigures(c_, prints::MovementSpan::upToPeriodEnd(2004, 5), f, [&](const reports::StockFigure& s) {
        without += QuantityAmount{s.quantity, s.amount};
    });
    // Equal sums mean that the three rows had no part in the stock; counted as losses, they would
    // have moved it by 21 in quantity and 210 in amount.
    EXPECT_EQ(stock, without);
}

TEST_P(MovementTotalsTest, GroupsByMonthDayAndPartnerAndRollsUpCategories) {
    // One request is changed step by step through the whole test, so what a step does not set is
    // carried over from the one before: the span stays the same throughout, and the filter on 0101
    // holds until the categories are read.
    MovementRequest r;
    r.span = prints::MovementSpan::upToPeriodEnd(2004, 12);
    r.kinds = {MovementKind::StockIn};
    r.filter.material = CodeMatch::exact(QStringLiteral("0101"));
    r.grouping = MovementGrouping::Month;
    std::map<std::pair<int, int>, Money> months;
    // The month comes from the voucher's stamp, as year and month together. May gathers R1's 10
    // and both lines of R3.
    for (const auto& t : test::movementTotals(c_, r)) months[{t.year, t.month}] += t.quantity;
    EXPECT_EQ(months, (std::map<std::pair<int, int>, Money>{{{2004, 4}, m("3")}, {{2004, 5}, m("12.5")}, {{2004, 6}, m("4")}}));

    r.grouping = MovementGrouping::Day;
    std::map<QDate, Money> days;
    // R3's two lines fall on one day and have to come together as 2.5 on 31 May.
    for (const auto& t : test::movementTotals(c_, r)) days[t.day] += t.quantity;
    EXPECT_EQ(days, (std::map<QDate, Money>{{day("2004-04-30"), m("3")}, {day("2004-05-01"), m("10")},
                                            {day("2004-05-31"), m("2.5")}, {day("2004-06-01"), m("4")}}));

    r.grouping = MovementGrouping::Partner;
    r.kinds = {MovementKind::StockOut, MovementKind::TransferOut};
    std::map<std::pair<MovementKind, QString>, Money> partners;
    // The filter on 0101 keeps L3 and L4 out, so unit 02 shows L2's 1 alone. The transfer has no
    // partner and has to come under an empty code, not be dropped: its 3 of 0101 are there.
    for (const auto& t : test::movementTotals(c_, r)) partners[{t.kind, t.partner}] += t.quantity;
    EXPECT_EQ(partners, (std::map<std::pair<MovementKind, QString>, Money>{{{MovementKind::StockOut, QStringLiteral("0102")}, m("2")},
                                                                          {{MovementKind::StockOut, QStringLiteral("02")}, m("1")},
                                                                          {{MovementKind::TransferOut, QString()}, m("3")}}));

    r.grouping = MovementGrouping::Material;
    r.kinds = {MovementKind::StockIn, MovementKind::OpeningBalance};
    // The filter on one code has to go first, or the categories would hold nothing but 0101.
    r.filter.material = CodeMatch::any();
    // Categories roll up from the totals by a code's first two characters.
    r.materialPrefixLength = 2;
    std::map<QString, std::map<MovementKind, QuantityAmount>> rolled;
    // emplace() refuses a key that is already there, so this fails if 0101 and 0102 arrive as two
    // rows both shortened to "01" and not as one total.
    for (const auto& t : test::movementTotals(c_, r))
        EXPECT_TRUE(rolled[t.material].emplace(t.kind, QuantityAmount{t.quantity, t.amount}).second)
            << "a category came twice";
    EXPECT_EQ(rolled.at(QStringLiteral("01")).at(MovementKind::StockIn), (QuantityAmount{m("21.5"), m("230.5")}));
    // Opening balances of 20 and 6 make 26, with amounts 200 + 90 = 290.
    EXPECT_EQ(rolled.at(QStringLiteral("01")).at(MovementKind::OpeningBalance), (QuantityAmount{m("26"), m("290")}));
    // R4 of December 2003 counts here because a span up to a period's end is not bound to one
    // year.
    EXPECT_EQ(rolled.at(QStringLiteral("02")).at(MovementKind::StockIn), (QuantityAmount{m("7"), m("70")}));
    EXPECT_EQ(rolled.count(QStringLiteral("03")), 0u);
}

// Converted totals: each material's exact sum times its factor, the amount
// times the exchange factor, rounded once; a red-ink sum converts as it
// stands. Rounding each line first would give 4.1663 and 138.1717 for 0101.
TEST_P(MovementTotalsTest, ConversionsRoundEachMaterialsSumOnce) {
    // Catalogue rows of nothing but a code and a factor (0202: none).
    const test::SetBuilder set(c_);
    // With this factor, 12.5 becomes 4.16625 and is expected as 4.1662, while 127.5 at the rate
    // 1.0837 is 138.17175 and is expected as 138.1718: an exact half goes to the even last digit.
    set.material({.code = u8("0101"), .factor = m("0.3333"), .leaf = std::nullopt});
    set.material({.code = u8("0102"), .factor = m("2"), .leaf = std::nullopt});
    // A row without a factor has to convert like a material without a row, such as 0201: the
    // quantity stays as it is.
    set.material({.code = u8("0202"), .leaf = std::nullopt});
    const Money rate = m("1.0837");
    struct Case {
        const char* what;
        MovementKind kind;
        prints::MovementSpan span;
        CodeMatch material;
        Money exchange;
        QuantityAmount want;
    };
    // For the prefix 01 each material takes its own factor and is rounded by itself before the
    // results are added: 4.1662 + 2 × 2 = 8.1662, and 138.1718 + 32.511 = 170.6828.
    const std::vector<Case> cases{
        {"one material", MovementKind::StockIn, prints::MovementSpan::period(2004, 5), CodeMatch::exact(QStringLiteral("0101")), rate, {m("4.1662"), m("138.1718")}},
        {"each material by its factor", MovementKind::StockIn, prints::MovementSpan::period(2004, 5), CodeMatch::prefix(QStringLiteral("01")), rate, {m("8.1662"), m("170.6828")}},
        {"no factor row", MovementKind::StockIn, prints::MovementSpan::beforePeriod(2004, 13), CodeMatch::exact(QStringLiteral("0201")), rate, {m("7"), m("75.859")}},
        {"factor left empty", MovementKind::AdjustmentIn, prints::MovementSpan::period(2004, 4), CodeMatch::exact(QStringLiteral("0202")), rate, {m("1"), m("16.2555")}},
        {"both factors 1", MovementKind::StockIn, prints::MovementSpan::beforePeriod(2004, 13), CodeMatch::exact(QStringLiteral("0201")), m("1"), {m("7"), m("70")}},
        {"red ink", MovementKind::StockOut, prints::MovementSpan::period(2004, 5), CodeMatch::exact(QStringLiteral("0201")), rate, {m("-2"), m("-21.674")}},
    };
    // Both groupings have to give the same sum. With no grouping the quantities cannot be added
    // first and converted afterwards, since 12.5 of 0101 and 2 of 0102 have different factors.
    for (const Case& c : cases)
        for (MovementGrouping g : {MovementGrouping::None, MovementGrouping::Material}) {
            MovementRequest r;
            r.span = c.span;
            r.filter.material = c.material;
            r.kinds = {c.kind};
            r.grouping = g;
            r.conversion.apply = true;
            r.conversion.exchangeFactor = c.exchange;
            QuantityAmount sum;
            // Under the material grouping this adds figures that are already converted and
            // rounded, which is why the expected sums are built in the same way.
            for (const auto& t : test::movementTotals(c_, r)) sum += QuantityAmount{t.quantity, t.amount};
            EXPECT_EQ(sum, c.want) << c.what << " grouping " << int(g);
        }

    // Prices from the stored sums in one step.
    struct PriceCase {
        QuantityAmount stored;
        Money factor;
        Money exchange;
        Money want;
    };
    // The price is the amount times the exchange factor over the quantity times the material's
    // factor, rounded at the end: 138.17175 / 4.16625 gives 33.1645, whereas dividing the rounded
    // 138.1718 by 4.1662 would give 33.1649. Two minus signs cancel out and one stays. A quantity
    // or a factor of zero gives a price of zero, without a division.
    const std::vector<PriceCase> prices{
        {{m("12.5"), m("127.5")}, m("0.3333"), rate, m("33.1645")},
        {{m("-2"), m("-20")}, m("0.3333"), rate, m("32.5143")},
        {{m("2"), m("-20")}, m("0.3333"), rate, m("-32.5143")},
        {{m("0"), m("5")}, m("2"), rate, Money()},
        {{m("3"), m("5")}, Money(), rate, Money()},
        {{m("3"), m("1")}, m("1"), m("1"), m("0.3333")},
        {{m("3"), m("2")}, m("1"), m("1"), m("0.6667")},
        {{m("0.0002"), m("0.0001")}, m("1"), m("1"), m("0.5")},
        {{m("0.0006"), m("0.0001")}, m("4"), m("1"), m("0.0417")},
    };
    for (const PriceCase& p : prices)
        EXPECT_EQ(reports::convertedPrice(p.stored, p.factor, p.exchange), p.want)
            << p.stored.quantity.toPlainString().toStdString() << " " << p.stored.amount.toPlainString().toStdString();
    // Dividing the largest amount that can be held by 0.0001 × 0.0001 multiplies it a hundred
    // million times. The result cannot be held, so it has to throw and not wrap round to some
    // other price.
    EXPECT_THROW(reports::convertedPrice({m("0.0001"), Money::fromRaw(std::numeric_limits<std::int64_t>::max())}, m("0.0001"), m("1")),
                 MoneyOverflow);
}

// A request of several spans reads each source table once and gives, span
// by span, what a request of that span alone gives: for spans that join into
// one (an opening and its period, by period and by date), for spans that
// overlap or lie apart, and for a span that holds all rows, under several
// groupings and with conversions.
TEST_P(MovementTotalsTest, SeveralSpansInOneScanGiveEachSpanItsOwnTotals) {
    // Gives 0101 a factor and leaves the other materials without a catalogue row, so the converted
    // runs mix both sorts of material.
    c_.exec(QStringLiteral("INSERT INTO WZLB (WZBM, XS) VALUES (?, ?)"), {"0101", m("0.3333")});
    // Each inner list is one request, and its order is the order in which the figures come back.
    // Some spans share rows with one another, so a row may have to count in more than one of them.
    const std::vector<std::vector<prints::MovementSpan>> sets{
        {prints::MovementSpan::beforePeriod(2004, 5), prints::MovementSpan::period(2004, 5)},
        {prints::MovementSpan::beforePeriod(2004, 5), prints::MovementSpan::period(2004, 5), prints::MovementSpan::yearToDate(2004, 5)},
        {prints::MovementSpan::beforeDate(day("2004-05-01")), prints::MovementSpan::dates(day("2004-05-01"), day("2004-05-31")),
         prints::MovementSpan::upToDate(day("2004-05-31"))},
        // A first date after the last: the period is empty, the opening is not.
        {prints::MovementSpan::beforeDate(day("2004-05-31")), prints::MovementSpan::dates(day("2004-05-31"), day("2004-05-01"))},
        {prints::MovementSpan::period(2004, 2), prints::MovementSpan::period(2004, 5), prints::MovementSpan::beforePeriod(2004, 3)},
        {prints::MovementSpan::period(2004, 6), prints::MovementSpan::upToPeriodEnd(2004, 4), prints::MovementSpan::wholeYear(2003)},
        {prints::MovementSpan::dates(day("2004-04-30"), day("2004-04-30")), prints::MovementSpan::dates(day("2004-05-31"), day("2004-06-01"))},
        {prints::MovementSpan::period(2004, 5), prints::MovementSpan::any()},
        {prints::MovementSpan::beforePeriod(2004, 13), prints::MovementSpan::period(2004, 5)},
    };
    using Key = std::tuple<MovementKind, QString, QString, QString, int, int>;
    // Holds the fields that the groupings of this test can tell apart. Using the same key for both
    // reads lets rows be matched whatever order they come in.
    auto keyOf = [](const reports::MovementTotal& t) { return Key{t.kind, t.material, t.warehouse, t.partner, t.year, t.month}; };
    for (size_t n = 0; n < sets.size(); ++n)
        for (MovementGrouping g : {MovementGrouping::Material, MovementGrouping::MaterialWarehouse, MovementGrouping::None,
                                   MovementGrouping::Partner, MovementGrouping::MaterialMonth})
            for (bool convert : {false, true}) {
                SCOPED_TRACE("set " + std::to_string(n) + " grouping " + std::to_string(int(g)) +
                             (convert ? " converted" : ""));
                MovementRequest several;
                several.spans = sets[n];
                several.grouping = g;
                several.conversion.apply = convert;
                several.conversion.exchangeFactor = m("1.0837");
                // One map for each span of the request, at the same index as the span.
                std::vector<std::map<Key, QuantityAmount>> got(sets[n].size());
                for (const auto& t : test::movementTotals(c_, several)) {
                    // An ASSERT and not an EXPECT: it leaves the test when the count is wrong,
                    // before the loop could use an index beyond the end of got.
                    ASSERT_EQ(t.bySpan.size(), sets[n].size());
                    // A row comes back when one of its spans has movements, so its other spans can
                    // be zero, while a request for such a span alone may give no row. Zero pairs
                    // are therefore left out on both sides of the comparison.
                    for (size_t i = 0; i < t.bySpan.size(); ++i)
                        if (t.bySpan[i] != QuantityAmount{}) got[i][keyOf(t)] += t.bySpan[i];
                }
                for (size_t i = 0; i < sets[n].size(); ++i) {
                    // Copied from the request for several spans so that the grouping and
                    // conversion agree; the list is then emptied and the single span set in its
                    // place.
                    MovementRequest one = several;
                    one.spans.clear();
                    one.span = sets[n][i];
                    std::map<Key, QuantityAmount> want;
                    for (const auto& t : test::movementTotals(c_, one))
                        if (QuantityAmount{t.quantity, t.amount} != QuantityAmount{}) want[keyOf(t)] += {t.quantity, t.amount};
                    EXPECT_EQ(got[i], want) << "span " << i;
                }
                MovementRequest first = several;
                first.spans.clear();
                first.span = sets[n][0];
                // The number of statements must not grow with the number of spans: asking for
                // three has to take as many as asking for the first one alone.
                EXPECT_EQ(reports::movementTotalsStatements(GetParam(), several).size(),
                          reports::movementTotalsStatements(GetParam(), first).size());
            }
}

// Kinds read from one table (the opening balance's three, a transfer's two
// sides, the stocktake's gains and losses) asked for together give each
// kind what it gives asked for alone, under every filter that tells them
// apart, over one span or several.
TEST_P(MovementTotalsTest, KindsAskedTogetherGiveWhatEachGivesAlone) {
    // The first filter is left empty, so the kinds are also compared with no condition at all.
    std::vector<reports::MovementFilter> filters(6);
    // The transfer goes out of 01 and into 02, so this filter has to keep its incoming side and
    // drop its outgoing side, although both are read from the same rows.
    filters[1].warehouse = QStringLiteral("02");
    filters[2].subKinds = QStringList{u8("盘盈")};
    // Mixes a stocktake text with a stock-in sub-kind: losses and purchases have to stay, and
    // gains have to go.
    filters[3].subKinds = QStringList{u8("盘亏"), u8("采购入库")};
    filters[4].contains = {reports::TextMatch{reports::LineField::Material, QStringLiteral("01")}};
    // Separates the two stocktake rows, the gain being posted and the loss not.
    filters[5].postedOnly = true;
    const std::vector<std::vector<prints::MovementSpan>> spanSets{
        {prints::MovementSpan::period(2004, 5)},
        {prints::MovementSpan::beforePeriod(2004, 5), prints::MovementSpan::period(2004, 5), prints::MovementSpan::yearToDate(2004, 5)},
        {prints::MovementSpan::beforeDate(day("2004-05-01")), prints::MovementSpan::any()},
    };
    using Key = std::tuple<MovementKind, QString, QString, QString, QString>;
    using Values = std::vector<QuantityAmount>;
    // Joins the figures by span and the row's own total into one list, so that both are compared
    // at once. A key that comes twice fails here, since each combination of kind and group has to
    // arrive as one row.
    auto read = [&](const MovementRequest& r) {
        std::map<Key, Values> out;
        for (const auto& t : test::movementTotals(c_, r)) {
            Values v = t.bySpan;
            v.push_back({t.quantity, t.amount});
            EXPECT_TRUE(out.emplace(Key{t.kind, t.material, t.warehouse, t.partner, t.subKind}, v).second);
        }
        return out;
    };
    for (size_t f = 0; f < filters.size(); ++f)
        for (size_t n = 0; n < spanSets.size(); ++n)
            for (MovementGrouping g : {MovementGrouping::Material, MovementGrouping::MaterialWarehouse, MovementGrouping::None,
                                       MovementGrouping::MaterialSubKind, MovementGrouping::Partner}) {
                SCOPED_TRACE("filter " + std::to_string(f) + " spans " + std::to_string(n) + " grouping " +
                             std::to_string(int(g)));
                // No kinds are set, which has to mean all of them: the result is compared with the
                // union of the single reads over allMovementKinds().
                MovementRequest together;
                together.filter = filters[f];
                together.grouping = g;
                if (spanSets[n].size() == 1) together.span = spanSets[n].front();
                else together.spans = spanSets[n];
                std::map<Key, Values> alone;
                for (MovementKind k : reports::allMovementKinds()) {
                    MovementRequest one = together;
                    one.kinds = {k};
                    // merge() takes over the entries whose keys are not there yet. The kind is
                    // part of the key, so the entries of one kind cannot be held back by those of
                    // another.
                    alone.merge(read(one));
                }
                // Makes sure that the filter and spans leave something to compare; two empty
                // results would otherwise count as equal.
                EXPECT_FALSE(alone.empty());
                EXPECT_EQ(read(together), alone);
            }
}

// A span with a unit gives what a request of that span alone with the unit
// as its partner gives for the kinds with units (the units below it
// included), and nothing for the other kinds; the spans beside it keep their
// own totals, whether or not they join with it.
TEST_P(MovementTotalsTest, ASpanOfAUnitTakesThatUnitsRowsAlone) {
    using Span = prints::MovementSpan;
    // The units go with the spans by position. A list shorter than the spans, or a blank entry,
    // leaves those spans without a unit.
    struct Case {
        std::vector<Span> spans;
        QStringList units;
    };
    // The first case asks for May three times, with no unit, with 01 and with 0102. Equal spans
    // have to be kept apart by their unit: for stock-out of 0101 they give 3, 2 and 2.
    const std::vector<Case> cases{
        {{Span::beforePeriod(2004, 5), Span::period(2004, 5), Span::period(2004, 5), Span::period(2004, 5)},
         {QString(), QString(), QStringLiteral("01"), QStringLiteral("0102")}},
        // A unit on the opening, on the period it would join with, a blank
        // unit and fewer units than spans.
        {{Span::beforePeriod(2004, 5), Span::period(2004, 5), Span::upToDate(day("2004-05-31"))},
         {QStringLiteral("01"), QStringLiteral(" ")}},
        {{Span::beforeDate(day("2004-05-01")), Span::dates(day("2004-05-01"), day("2004-05-31"))},
         {QString(), QStringLiteral("02")}},
        {{Span::any(), Span::period(2004, 5)}, {QStringLiteral("0102"), QStringLiteral("99")}},
    };
    using Key = std::tuple<MovementKind, QString, QString>;
    for (size_t n = 0; n < cases.size(); ++n)
        for (MovementGrouping g : {MovementGrouping::Material, MovementGrouping::None, MovementGrouping::Partner}) {
            SCOPED_TRACE("case " + std::to_string(n) + " grouping " + std::to_string(int(g)));
            MovementRequest several;
            several.spans = cases[n].spans;
            several.spanUnits = cases[n].units;
            several.grouping = g;
            std::vector<std::map<Key, QuantityAmount>> got(several.spans.size());
            for (const auto& t : test::movementTotals(c_, several))
                for (size_t i = 0; i < t.bySpan.size(); ++i)
                    if (t.bySpan[i] != QuantityAmount{}) got[i][Key{t.kind, t.material, t.partner}] += t.bySpan[i];
            for (size_t i = 0; i < several.spans.size(); ++i) {
                // The index is checked first because the list may be shorter than the spans, and
                // trimming turns the blank unit of the second case into none, the same reading the
                // request itself has to make.
                const QString unit = i < size_t(several.spanUnits.size()) ? several.spanUnits[i].trimmed() : QString();
                // Built afresh and not copied, so that no span units are carried over; here the
                // unit goes in as the partner filter.
                MovementRequest one;
                one.span = several.spans[i];
                one.grouping = g;
                one.filter.partner = unit;
                std::map<Key, QuantityAmount> want;
                for (const auto& t : test::movementTotals(c_, one)) {
                    // A partner filter of 01 would also match supplier 01 on stock-in vouchers
                    // such as R1. A span's unit must not, so kinds whose partner is not a unit are
                    // taken out of the expected figures.
                    if (!unit.isEmpty() && reports::MovementSource::of(t.kind).def->partner != db::PartnerSide::Unit) continue;
                    if (QuantityAmount{t.quantity, t.amount} != QuantityAmount{}) want[Key{t.kind, t.material, t.partner}] += {t.quantity, t.amount};
                }
                EXPECT_EQ(got[i], want) << "span " << i;
                // Unit 01 in May has L1 by way of unit 0102 and K1 of its own, so an empty
                // expectation would mean that the check above compares nothing.
                if (i == 2 && n == 0) {
                    EXPECT_FALSE(want.empty());
                }
            }
        }
}

// A stocktake sum asked with no kind text sums nothing; a period that is not
// a number is refused.
TEST_P(MovementTotalsTest, OneFigureSumsRefuseWhatTheyCannotAsk) {
    MdlCXSLJE sums(c_);
    // Sets the period quantity to 1 first, so that the zero expected after the next call can only
    // come from that call.
    sums.SumStocktakeGain(QStringLiteral("Z"), 1, QString(), QStringLiteral("0101"), QStringLiteral("2004"), QStringLiteral("5"), {}, {}, u8("盘盈"), 0);
    EXPECT_EQ(sums.totals(MovementKind::StocktakeGain).periodQty, m("1"));
    // A blank kind text must neither match all rows nor leave the old figure standing: the stored
    // 1 has to be replaced by zero.
    sums.SumStocktakeGain(QStringLiteral("Z"), 1, QString(), QStringLiteral("0101"), QStringLiteral("2004"), QStringLiteral("5"), {}, {}, QStringLiteral(" "), 0);
    EXPECT_EQ(sums.totals(MovementKind::StocktakeGain).periodQty, Money());
    // The month has to be a number as a whole. A text that merely begins with 5 is not read as
    // month 5 but raises an error.
    EXPECT_THROW(sums.SumScrap(QStringLiteral("Z"), 1, QString(), QStringLiteral("0102"), QStringLiteral("2004"), QStringLiteral("5' OR '1'='1"), {}, {}, 0),
                 db::DbError);
}

// A code prefix shortens a grouping's material; a grouping without one
// (none, partner, month, day) reads the same totals with it as without, in
// one span and in several.
TEST_P(MovementTotalsTest, APrefixLengthLeavesGroupingsWithoutAMaterialAlone) {
    // One request with a single span and one with three, since the two fill different members of
    // the request.
    const std::vector<std::vector<MovementSpan>> spanSets{
        {MovementSpan::period(2004, 5)},
        {MovementSpan::beforePeriod(2004, 5), MovementSpan::period(2004, 5), MovementSpan::yearToDate(2004, 5)},
    };
    // The key has no material because these groupings have none to tell rows apart by. The figures
    // by span and the row's total are put into one list so that both are compared.
    auto read = [&](const MovementRequest& r) {
        std::map<std::tuple<MovementKind, QString, int, int, QDate>, std::vector<QuantityAmount>> out;
        for (const auto& t : test::movementTotals(c_, r)) {
            std::vector<QuantityAmount> v = t.bySpan;
            v.push_back({t.quantity, t.amount});
            out[{t.kind, t.partner, t.year, t.month, t.day}] = v;
        }
        return out;
    };
    for (MovementGrouping g : {MovementGrouping::None, MovementGrouping::Partner, MovementGrouping::Month, MovementGrouping::Day})
        for (const auto& spans : spanSets) {
            SCOPED_TRACE("grouping " + std::to_string(int(g)) + " spans " + std::to_string(spans.size()));
            MovementRequest plain;
            plain.grouping = g;
            plain.filter.warehouse = QStringLiteral("01");
            // A lone span goes into the single member and several go into the list, so both ways
            // of asking are covered.
            if (spans.size() == 1) plain.span = spans.front();
            else plain.spans = spans;
            // Copied so that the prefix length is the one difference between the two requests.
            MovementRequest prefixed = plain;
            prefixed.materialPrefixLength = 2;
            const auto want = read(plain);
            // Keeps the comparison below from passing on two empty results.
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(read(prefixed), want);
        }
}

// The net of stock-out less returns by unit and code prefix: asked for
// amounts alone it gives the same amounts (quantities 0), and a unit's
// vouchers asked for as few give those the pattern gives: the unit's and
// those of the units below it.
TEST_P(MovementTotalsTest, PartnerNetAmountsAloneAndOfAFewUnitsVouchersAreTheSame) {
    // The flag on the second entry has its amounts subtracted, so what is consumed is stock-out
    // less what came back to stock.
    const std::vector<reports::SignedKind> consumed{{MovementKind::StockOut}, {MovementKind::ReturnToStock, true}};
    using Figures = std::map<std::pair<QString, QString>, QuantityAmount>;
    // Reads the net figures by partner and by the first two characters of the material code. Rows
    // with the same pair are added together, so the result does not depend on how many rows carry
    // it.
    auto read = [&](const reports::MovementFilter& f, reports::NetValues values) {
        Figures out;
        reports::streamPartnerNetFigures(
            c_, MovementSpan::any(), f, consumed, 2,
            [&](const reports::StockFigure& s) { out[{s.partner, s.material}] += {s.quantity, s.amount}; }, values);
        return out;
    };
    // An empty unit means all units, 01 takes in 0102 below it, and 9 matches none. The partners
    // are listed by hand so that the expected figures do not rest on the filter being tested.
    const struct {
        const char* unit;
        std::vector<const char*> partners;  // the units whose vouchers count
    } cases[] = {{"", {"01", "0102", "02"}}, {"01", {"01", "0102"}}, {"0102", {"0102"}}, {"02", {"02"}}, {"9", {}}};
    // Read once, without a unit and with quantities as well; the expectation of each case is
    // picked out of this one result.
    const Figures every = read({}, reports::NetValues::QuantityAndAmount);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("unit ") + c.unit);
        Figures want;
        // Not numbered among the exceptions: an entry is carried over even when its amount is 0,
        // so reading amounts alone has to return the same keys, with the quantity at zero.
        for (const auto& [key, v] : every)
            if (std::find(c.partners.begin(), c.partners.end(), key.first.toStdString()) != c.partners.end())
                want[key] = {Money(), v.amount};
        reports::MovementFilter byPattern;
        byPattern.partner = QString::fromLatin1(c.unit);
        // The same unit with one flag more. The flag may change how the rows are reached but not
        // which figures come out, so both reads are held against one expectation.
        reports::MovementFilter few = byPattern;
        few.fewPartnerHeads = true;
        // Checks the case itself: units with vouchers have to have figures, and the unit that
        // matches none has to have none.
        EXPECT_EQ(want.empty(), c.partners.empty());
        EXPECT_EQ(read(byPattern, reports::NetValues::AmountOnly), want);
        EXPECT_EQ(read(few, reports::NetValues::AmountOnly), want);
    }
}

// Runs each test of the suite once for every engine that test::engines() returns. The returned
// name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(Engines, MovementTotalsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
