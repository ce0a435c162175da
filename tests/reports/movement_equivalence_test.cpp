// Movement totals over a generated account set of two years, on both
// engines: random requests against a reference that reads every movement
// row plainly and sums it in the test, and the stock at the current period
// against the stock book.

#include "reports/movement_totals.h"

#include "db/schema.h"
#include "report_generator.h"
#include "support/stock_book.h"
#include "support/stock_invariant.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <tuple>

namespace movement_equivalence {
namespace {

using namespace vurn;
using reports::CodeMatch;
using reports::MovementGrouping;
using reports::MovementKind;
using reports::MovementRequest;
using prints::MovementSpan;
using reports::QuantityAmount;

// Compares the grouped totals and the net figures that the database streams with sums made by
// simpler means. readRows loads the movements into memory once; reference then selects, groups and
// converts those rows as a request asks, and differences names the groups that disagree. The
// second test instead lets the database add up one ungrouped SUM at a time, and the third measures
// against the stock book. Each test calls make first, which opens the connection and fills the
// account set. The random requests come from fixed seeds, and describe prints the request that
// failed.
enum class PartnerRule { None, Exact, Prefix };

// How one kind of movement is read plainly: the head as H, the lines as L.
struct Plain {
    MovementKind kind;
    // Material MAT, warehouse WH, partner PT, sub-kind SK, posted PO, year YR,
    // month MO, date DT, quantity Q, amount A.
    const char* sql;
    // Says how a partner filter meets this kind. With None the filter is ignored and the row
    // passes; it is not refused.
    PartnerRule partner;
    // False means that a sub-kind filter does not touch this kind, so its rows pass whatever
    // sub-kinds are asked for.
    bool subKinds;
};

// The aliases give every read the same ten columns in the same order, which readRows takes by
// index. One pair of tables can serve several kinds: the opening tables are read three times with
// different quantity columns, and transfers and adjustments once for each side.
const std::vector<Plain>& plainReads() {
    using K = MovementKind;
    // Static because each Row keeps a pointer to its entry here, and those pointers must stay good
    // after the call.
    static const std::vector<Plain> reads{
        {K::OpeningBalance, "SELECT L.WZBM AS MAT, H.CKBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::OpeningVoucherIn, "SELECT L.WZBM AS MAT, H.CKBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.RSL AS Q, L.RJE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::OpeningVoucherOut, "SELECT L.WZBM AS MAT, H.CKBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.CSL AS Q, L.CJE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::StockIn, "SELECT L.WZBM AS MAT, H.CBH AS WH, H.GBH AS PT, H.ZL AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM RKDT H JOIN RKDM L ON H.BH = L.BH", PartnerRule::Exact, true},
        {K::PurchaseReturn, "SELECT L.WZBM AS MAT, H.CBH AS WH, H.GBH AS PT, H.ZL AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM THDT H JOIN THDM L ON H.BH = L.BH", PartnerRule::Exact, true},
        {K::StockOut, "SELECT L.WZBM AS MAT, H.CBH AS WH, H.LBH AS PT, H.ZL AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM LLDT H JOIN LLDM L ON H.BH = L.BH", PartnerRule::Prefix, true},
        {K::ReturnToStock, "SELECT L.WZBM AS MAT, H.CBH AS WH, H.LBH AS PT, H.ZL AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM TKDT H JOIN TKDM L ON H.BH = L.BH", PartnerRule::Prefix, true},
        {K::TransferOut, "SELECT L.WZBM AS MAT, H.CCBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM CKDT H JOIN CKDM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::TransferIn, "SELECT L.WZBM AS MAT, H.RCBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM CKDT H JOIN CKDM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::AdjustmentOut, "SELECT L.CWZBM AS MAT, H.CBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.CSL AS Q, L.CJE AS A FROM GTDT H JOIN GTDM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::AdjustmentIn, "SELECT L.RWZBM AS MAT, H.CBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.RSL AS Q, L.RJE AS A FROM GTDT H JOIN GTDM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::Scrap, "SELECT L.WZBM AS MAT, H.CBH AS WH, '' AS PT, '' AS SK, H.XZ AS PO, H.ZN AS YR, H.ZY AS MO, H.RQ AS DT, L.SL AS Q, L.JE AS A FROM PFDT H JOIN PFDM L ON H.BH = L.BH", PartnerRule::None, false},
        {K::StocktakeGain, "SELECT WZBM AS MAT, CKBH AS WH, '' AS PT, ZL AS SK, SHBIT AS PO, ZN AS YR, ZY AS MO, RQ AS DT, SL AS Q, JE AS A FROM PYK WHERE ZL = ?", PartnerRule::None, true},
        {K::StocktakeLoss, "SELECT WZBM AS MAT, CKBH AS WH, '' AS PT, ZL AS SK, SHBIT AS PO, ZN AS YR, ZY AS MO, RQ AS DT, SL AS Q, JE AS A FROM PYK WHERE ZL = ?", PartnerRule::None, true},
    };
    return reads;
}

// The kind text a stocktake read selects: only "盘亏" rows are losses.
QString stocktakeText(MovementKind k) {
    // Any other kind gets the gain text, so this is only meaningful for the two stocktake reads.
    return QString::fromUtf8(k == MovementKind::StocktakeLoss ? "盘亏" : "盘盈");
}

struct Row {
    // Points into the list of plainReads and is not owned. passes and keyOf use it to learn how
    // the row's kind treats partners and sub-kinds.
    const Plain* read;
    QString material, warehouse, partner, subKind;
    bool posted;
    int year, month;
    QDate date;
    Money quantity, amount;
};

// Reads posted and unposted rows of every period; selecting is left to inSpan and passes, so one
// load serves all requests.
std::vector<Row> readRows(const db::Connection& c) {
    std::vector<Row> rows;
    for (const Plain& p : plainReads()) {
        db::Statement s(c, QString::fromUtf8(p.sql));
        // Only the two stocktake reads have a placeholder. The others are run without values.
        if (QByteArray(p.sql).contains('?')) s.exec({stocktakeText(p.kind)});
        else s.exec();
        while (s.next())
            rows.push_back({&p, s.text(0), s.text(1), s.text(2), s.text(3), s.flag(4), int(s.integer(5)),
                            int(s.integer(6)), s.date(7), s.money(8), s.money(9)});
    }
    return rows;
}

bool inSpan(const Row& r, const MovementSpan& sp) {
    // Folds year and month into one number that sorts by time: 2006 and 3 give 200603. Month 13
    // gives 200613, above every month of 2006 and below 200701, so "before month 13" takes the
    // whole year.
    const int period = r.year * 100 + r.month, asked = sp.year * 100 + sp.month;
    switch (sp.type) {
    // Strictly before, while the two date cases below include their end dates. This is what keeps
    // a brought-forward balance and the range after it from counting a day twice.
    case MovementSpan::Type::BeforeDate: return r.date < sp.from;
    case MovementSpan::Type::Dates: return r.date >= sp.from && r.date <= sp.to;
    case MovementSpan::Type::UpToDate: return r.date <= sp.to;
    case MovementSpan::Type::BeforePeriod: return period < asked;
    case MovementSpan::Type::Period: return period == asked;
    case MovementSpan::Type::UpToPeriodEnd: return period <= asked;
    // Stays within the one year, unlike UpToPeriodEnd, which also takes all earlier years.
    case MovementSpan::Type::YearToDate: return r.year == sp.year && r.month <= sp.month;
    case MovementSpan::Type::Year: return r.year == sp.year;
    case MovementSpan::Type::Any: return true;
    }
    return false;
}

// Each condition can only drop a row, and a condition left empty drops none, so a default filter
// passes everything.
bool passes(const Row& r, const reports::MovementFilter& f) {
    if (f.postedOnly && !r.posted) return false;
    // A warehouse of blanks alone counts as no filter. Any other text is compared as given,
    // without trimming.
    if (!f.warehouse.trimmed().isEmpty() && r.warehouse != f.warehouse) return false;
    if (f.material.type == CodeMatch::Type::Exact && r.material != f.material.code) return false;
    if (f.material.type == CodeMatch::Type::Prefix && !r.material.startsWith(f.material.code)) return false;
    if (!f.partner.isEmpty()) {
        // Partners match whole for receipts and purchase returns but by leading characters for
        // issues and returns to stock, so a shortened code selects a group of units there. Kinds
        // without a partner pass.
        if (r.read->partner == PartnerRule::Exact && r.partner != f.partner) return false;
        if (r.read->partner == PartnerRule::Prefix && !r.partner.startsWith(f.partner)) return false;
    }
    if (!f.subKinds.isEmpty() && r.read->subKinds && !f.subKinds.contains(r.subKind)) return false;
    return true;
}

using Key = std::tuple<MovementKind, QString, QString, QString, int, int, QDate, QString>;

// A prefix length above 0 groups materials by their codes' first characters.
Key keyOf(const Row& r, MovementGrouping g, int prefixLength = 0) {
    // The slots are kind, material, warehouse, partner, year, month, day and sub-kind. Those the
    // grouping does not ask for stay empty or 0, and the streamed totals must leave the same
    // fields empty for the keys to match.
    Key k{r.read->kind, {}, {}, {}, 0, 0, {}, {}};
    // With length 2 the code "0101" groups under "01". A code shorter than the length stays whole.
    const QString material = prefixLength > 0 ? r.material.left(prefixLength) : r.material;
    switch (g) {
    case MovementGrouping::None: break;
    case MovementGrouping::Material: std::get<1>(k) = material; break;
    case MovementGrouping::MaterialWarehouse:
        std::get<1>(k) = material;
        std::get<2>(k) = r.warehouse;
        break;
    case MovementGrouping::Partner: std::get<3>(k) = r.partner; break;
    case MovementGrouping::Month:
        std::get<4>(k) = r.year;
        std::get<5>(k) = r.month;
        break;
    case MovementGrouping::Day: std::get<6>(k) = r.date; break;
    case MovementGrouping::PartnerMaterial:
        std::get<1>(k) = material;
        std::get<3>(k) = r.partner;
        break;
    case MovementGrouping::MaterialSubKind:
        std::get<1>(k) = material;
        if (r.read->subKinds) std::get<7>(k) = r.subKind;
        break;
    case MovementGrouping::MaterialMonth:
        std::get<1>(k) = material;
        std::get<4>(k) = r.year;
        std::get<5>(k) = r.month;
        break;
    }
    return k;
}

// The reference: the rows the request selects, summed per group and
// material; a converted request converts each material's sum once.
std::map<Key, QuantityAmount> reference(const std::vector<Row>& rows, const MovementRequest& r,
                                        const std::map<QString, Money>& factors) {
    // Keeps the full material code beside the group, because a group by partner or by code prefix
    // can hold materials with different factors. Each has to be converted with its own before they
    // are added together.
    std::map<std::pair<Key, QString>, QuantityAmount> perMaterial;
    for (const Row& row : rows) {
        // An empty list of kinds means all of them. This is a test of membership, so a kind listed
        // twice still counts its rows once.
        if (!r.kinds.empty() && std::find(r.kinds.begin(), r.kinds.end(), row.read->kind) == r.kinds.end()) continue;
        if (!inSpan(row, r.span) || !passes(row, r.filter)) continue;
        perMaterial[{keyOf(row, r.grouping, r.materialPrefixLength), row.material}] += {row.quantity, row.amount};
    }
    std::map<Key, QuantityAmount> out;
    for (const auto& [key, v] : perMaterial) {
        QuantityAmount add = v;
        if (r.conversion.apply) {
            const auto f = factors.find(key.second);
            // A material without a factor is converted by 1 here, whereas the material ledger
            // takes 0 for a missing catalogue row. The amount uses the exchange factor, which is
            // the same for all materials.
            add = {v.quantity.times(f == factors.end() ? Money::fromInt(1) : f->second),
                   v.amount.times(r.conversion.exchangeFactor)};
        }
        out[key.first] += add;
    }
    return out;
}

// Runs the request on the database and files each total under the key that keyOf would build, so
// the result can be compared with reference directly.
std::map<Key, QuantityAmount> grouped(const db::Connection& c, const MovementRequest& r) {
    std::map<Key, QuantityAmount> out;
    reports::streamMovementTotals(c, r, [&](const reports::MovementTotal& t) {
        const Key k{t.kind, t.material, t.warehouse, t.partner, t.year, t.month, t.day, t.subKind};
        // Adding up a repeated group would hide that the stream split it, so the repeat is
        // reported on its own.
        EXPECT_EQ(out.count(k), 0u) << "a group came twice";
        out[k] += {t.quantity, t.amount};
    });
    return out;
}

using Pair = std::pair<QString, QString>;

// The stock figures the reference gives: every kind but the opening
// vouchers' receipts and issues, by its sign.
std::map<Pair, QuantityAmount> referenceStock(const std::vector<Row>& rows, MovementRequest r,
                                              const std::map<QString, Money>& factors) {
    // Works on its own copy of the request: stock takes all kinds and needs pairs of material and
    // warehouse whatever was asked. The prefix length is kept, so it has to be 0, or the factor
    // lookup below would search for a shortened code.
    r.kinds.clear();
    r.grouping = MovementGrouping::MaterialWarehouse;
    const reports::MovementConversion conversion = r.conversion;
    // Switched off while summing and applied to the net below. Converting receipts and issues
    // separately could round differently from converting their difference.
    r.conversion = {};
    std::map<Pair, QuantityAmount> out;
    for (const auto& [key, v] : reference(rows, r, factors)) {
        const MovementKind k = std::get<0>(key);
        // These two come from the same opening vouchers as the opening balance but are not part of
        // the stock, so they are left out.
        if (k == MovementKind::OpeningVoucherIn || k == MovementKind::OpeningVoucherOut) continue;
        const bool adds = reports::addsToStock(k);
        // The kind is still in the key, which gives the sign: a receipt of 5 and an issue of 2 for
        // one pair leave 3.
        out[{std::get<1>(key), std::get<2>(key)}] += {adds ? v.quantity : -v.quantity, adds ? v.amount : -v.amount};
    }
    // A figure converts once, from its net sum.
    if (conversion.apply)
        for (auto& [pair, v] : out) {
            const auto f = factors.find(pair.first);
            v = {v.quantity.times(f == factors.end() ? Money::fromInt(1) : f->second), v.amount.times(conversion.exchangeFactor)};
        }
    return out;
}

QString text(const Key& k) {
    // The three codes go in with a single arg call, so a percent sign inside one of them is not
    // taken for a placeholder.
    return QStringLiteral("kind %1 material '%2' warehouse '%3' partner '%4' %5/%6 %7")
        .arg(int(std::get<0>(k))).arg(std::get<1>(k), std::get<2>(k), std::get<3>(k)).arg(std::get<4>(k)).arg(std::get<5>(k))
        .arg(std::get<6>(k).toString(Qt::ISODate));
}
// An overload for the other key type, so that differences can name its groups for both maps.
QString text(const Pair& p) { return p.first + u'/' + p.second; }

// The groups whose values differ, as text; empty when the maps are equal.
template <typename K>
std::string differences(const std::map<K, QuantityAmount>& got, const std::map<K, QuantityAmount>& want) {
    QStringList out;
    // A missing group reads as "none" and not as zero. A group that one side delivers with 0 and
    // the other does not deliver at all therefore counts as a difference.
    auto show = [](const std::map<K, QuantityAmount>& m, const K& k) {
        const auto it = m.find(k);
        return it == m.end() ? QStringLiteral("none")
                             : it->second.quantity.toPlainString() + QStringLiteral(" / ") + it->second.amount.toPlainString();
    };
    // Serves as a sorted set of the keys from both sides, so groups found on only one side are
    // compared too. Its values are not used.
    std::map<K, int> keys;
    for (const auto& [k, v] : got) keys[k];
    for (const auto& [k, v] : want) keys[k];
    for (const auto& [k, unused] : keys)
        if (show(got, k) != show(want, k)) out << text(k) + QStringLiteral(": got ") + show(got, k) + QStringLiteral(", want ") + show(want, k);
    return out.join(u'\n').toStdString();
}

// Passes on only the span, the filter and the conversion; the kinds and the grouping of the
// request have no effect here.
std::map<Pair, QuantityAmount> stockFigures(const db::Connection& c, const MovementRequest& r) {
    std::map<Pair, QuantityAmount> out;
    reports::streamStockFigures(c, r.span, r.filter, [&](const reports::StockFigure& f) {
        EXPECT_EQ(out.count({f.material, f.warehouse}), 0u) << "a pair came twice";
        out[{f.material, f.warehouse}] = {f.quantity, f.amount};
    }, r.conversion);
    return out;
}

std::string describe(const MovementRequest& r) {
    QStringList kinds;
    // Kinds are printed by their enum number, as are the span type, the material match and the
    // grouping.
    for (MovementKind k : r.kinds) kinds << QString::number(int(k));
    return QStringLiteral("span %1 %2/%3 %4..%5; warehouse '%6' material %7 '%8' partner '%9' sub-kinds '%10' posted %11; "
                          "kinds [%12] grouping %13 conversion %14 %15")
        .arg(int(r.span.type)).arg(r.span.year).arg(r.span.month)
        .arg(r.span.from.toString(Qt::ISODate), r.span.to.toString(Qt::ISODate), r.filter.warehouse)
        .arg(int(r.filter.material.type)).arg(r.filter.material.code, r.filter.partner, r.filter.subKinds.join(u','))
        .arg(r.filter.postedOnly).arg(kinds.join(u',')).arg(int(r.grouping)).arg(r.conversion.apply)
        .arg(r.conversion.exchangeFactor.toPlainString())
        .toStdString();
}


class MovementEquivalenceTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // Has to be the first call of a test: until then there is neither a database nor a connection,
    // and set_ is empty.
    void make(const bench::ReportSetSize& size) {
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = db_->connect();
        db::createAccountSetSchema(c_);
        set_ = bench::generateReportSet(c_, size);
    }

    // Declared before c_, so the connection is destroyed before the scratch database it belongs
    // to.
    std::unique_ptr<test::ScratchDatabase> db_;
    db::Connection c_;
    bench::ReportSet set_;
};

TEST_P(MovementEquivalenceTest, RandomRequestsGiveThePlainSums) {
    // The argument false leaves some vouchers unposted, without which a filter on posted rows
    // would have nothing to drop. The count on LLDT below confirms that there are some.
    make(bench::ReportSetSize::small(false));
    // The generated set: its stock book holds the posted vouchers, and it has
    // reversals, unposted vouchers, payables and plans.
    EXPECT_TRUE(test::stockDifferences(c_).empty());
    EXPECT_GT(set_.reversedVouchers, 0);
    EXPECT_GE(set_.voucherLines, 3000);
    // The movement sums below do not read these tables. The check only makes sure that the
    // generator filled them.
    for (const char* table : {"GYSYF", "LLDWYF", "GYSFK", "LLDWFK", "GCJHT_ALL", "GCJHM_ALL", "GCJHT_M", "GCJHM_M"})
        EXPECT_GT(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    EXPECT_GT(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM LLDT WHERE XZ = 0")).toInt(), 0);

    // Loaded once for all the loops below, which holds because the requests only read.
    const std::vector<Row> rows = readRows(c_);
    const std::map<QString, Money> factors = reports::materialFactors(c_);
    // One material has a factor other than 1, so a conversion that skips the material's own factor
    // cannot pass unnoticed.
    ASSERT_EQ(factors.at(set_.catalogue.materials.back()), Money::of("1.2345"));

    // The fixed seed replays the same requests on each run of a build. Every draw takes the next
    // number, so adding or removing one changes all the requests after it.
    std::mt19937 rng(2027);
    // Gives 0 to n - 1. The divisor must not be 0, so a list that is picked from must not be
    // empty.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto pickOf = [&](const QStringList& list) { return list.at(pick(int(list.size()))); };
    const QDate first(set_.startYear, set_.startMonth, 1), last(set_.currentYear, 12, 31);
    // One day in three is moved back to the first of its month, where date and period limits meet.
    // It cannot fall before the start, which is itself the first of a month.
    auto someDay = [&] {
        const QDate d = first.addDays(pick(int(first.daysTo(last)) + 1));
        return pick(3) == 0 ? QDate(d.year(), d.month(), 1) : d;
    };
    // Suppliers and units are mixed, so a request often filters a kind by a partner of the other
    // sort, and the right answer is then no rows for that kind.
    QStringList partners = set_.catalogue.suppliers + set_.catalogue.units;
    QStringList categories;
    // Takes the first two and the first four characters of each code. Repeats are kept, so a
    // category with many materials is picked more often.
    for (const QString& m : set_.catalogue.materials) categories << m.left(2) << m.left(4);
    QStringList subKinds;
    for (const auto& d : db::documentKinds())
        for (const auto& s : d.subKinds) subKinds << s.text;

    for (int i = 0; i < 200; ++i) {
        MovementRequest r;
        const int year = set_.startYear + pick(2), month = 1 + pick(12);
        QDate from = someDay(), to = someDay();
        if (to < from) std::swap(from, to);
        switch (pick(7)) {
        case 0: r.span = MovementSpan::beforeDate(from); break;
        case 1: r.span = MovementSpan::dates(from, to); break;
        case 2: r.span = MovementSpan::upToDate(to); break;
        // A third of these ask for month 13, which means the whole year and everything before it.
        case 3: r.span = MovementSpan::beforePeriod(year, pick(3) == 0 ? 13 : month); break;
        case 4: r.span = MovementSpan::period(year, month); break;
        case 5: r.span = MovementSpan::upToPeriodEnd(year, month); break;
        default: r.span = MovementSpan::yearToDate(year, month); break;
        }
        if (pick(2) == 0) r.filter.warehouse = pickOf(set_.catalogue.warehouses);
        switch (pick(3)) {
        case 0: break;
        case 1: r.filter.material = CodeMatch::exact(pickOf(set_.catalogue.materials)); break;
        default: r.filter.material = CodeMatch::prefix(pickOf(categories)); break;
        }
        if (pick(2) == 0) r.filter.partner = pickOf(partners);
        if (pick(4) == 0) {
            // Drawn from the sub-kinds of all documents, so the text may belong to a kind that was
            // not requested. Kinds without sub-kinds must still come through.
            r.filter.subKinds << pickOf(subKinds);
            if (pick(2) == 0) r.filter.subKinds << pickOf(subKinds);
        }
        r.filter.postedOnly = pick(2) == 0;
        // One request in three leaves the list empty and so asks for all kinds. The others draw
        // one to four kinds, possibly the same one twice, which must not double its totals.
        if (pick(3) != 0)
            for (int n = 1 + pick(4); n > 0; --n) r.kinds.push_back(MovementKind(pick(reports::kMovementKindCount)));
        // Draws the grouping values 0 to 5. The later loops name PartnerMaterial, MaterialSubKind
        // and MaterialMonth outright.
        r.grouping = MovementGrouping(pick(6));
        if (pick(4) == 0) {
            r.conversion.apply = true;
            // With exchange factor 1 only the materials' factors act; with 0.1437 the amounts have
            // to be rounded as well.
            r.conversion.exchangeFactor = pick(2) == 0 ? Money::of("1") : Money::of("0.1437");
        }
        EXPECT_EQ(differences(grouped(c_, r), reference(rows, r, factors)), "") << describe(r);
        EXPECT_EQ(differences(stockFigures(c_, r), referenceStock(rows, r, factors)), "") << describe(r);
        // Summed over the warehouses by the database, one figure per material.
        std::map<QString, QuantityAmount> summed, byMaterial;
        // Adding warehouse figures that were converted and rounded one by one need not give the
        // converted total. The sums are therefore compared unconverted, and so are the net figures
        // that follow.
        r.conversion = {};
        for (const auto& [pair, v] : stockFigures(c_, r)) summed[pair.first] += v;
        reports::streamMaterialNetFigures(c_, r.span, r.filter, reports::stockKinds(), [&](const reports::StockFigure& f) {
            EXPECT_TRUE(f.warehouse.isEmpty());
            EXPECT_EQ(byMaterial.count(f.material), 0u) << "a material came twice";
            byMaterial[f.material] = {f.quantity, f.amount};
        });
        // The maps must hold the same materials and not only the same values, so one whose
        // movements cancel out has to appear on both sides, or on neither.
        EXPECT_TRUE(summed == byMaterial) << describe(r);
        // The signed net of a few kinds, grouped once by the database, is
        // their totals by material added and subtracted.
        std::vector<reports::SignedKind> signedKinds;
        std::map<QString, QuantityAmount> netOfTotals, net;
        // Draws one to three kinds, each added or subtracted. Unlike the plain list of kinds, a
        // kind drawn twice counts twice here, and one drawn with both signs cancels to 0 but keeps
        // its group.
        for (int n = 1 + pick(3); n > 0; --n)
            signedKinds.push_back({MovementKind(pick(reports::kMovementKindCount)), pick(2) == 0});
        MovementRequest byMaterialRequest = r;
        byMaterialRequest.grouping = MovementGrouping::Material;
        for (const reports::SignedKind& k : signedKinds) {
            // Asks for one kind at a time, so that each total can be given the sign of its entry,
            // even when the same kind stands in the list again.
            byMaterialRequest.kinds = {k.kind};
            reports::streamMovementTotals(c_, byMaterialRequest, [&](const reports::MovementTotal& t) {
                QuantityAmount& sum = netOfTotals[t.material];
                sum += k.subtracted ? QuantityAmount{-t.quantity, -t.amount} : QuantityAmount{t.quantity, t.amount};
            });
        }
        reports::streamMaterialNetFigures(c_, r.span, r.filter, signedKinds, [&](const reports::StockFigure& f) {
            EXPECT_EQ(net.count(f.material), 0u) << "a material came twice";
            net[f.material] = {f.quantity, f.amount};
        });
        EXPECT_TRUE(net == netOfTotals) << describe(r);
        // The same by partner and code prefix (none, or the code's first
        // few characters).
        using PartnerCode = std::pair<QString, QString>;
        std::map<PartnerCode, QuantityAmount> partnerNetOfTotals, partnerNet;
        // Either 0 for the whole code or a length of 2 to 4 characters. The stream and the totals
        // get the same length, so their material texts can be compared.
        const int prefix = pick(2) == 0 ? 0 : 2 + pick(3);
        MovementRequest byPartnerRequest = r;
        byPartnerRequest.grouping = MovementGrouping::PartnerMaterial;
        byPartnerRequest.materialPrefixLength = prefix;
        for (const reports::SignedKind& k : signedKinds) {
            byPartnerRequest.kinds = {k.kind};
            reports::streamMovementTotals(c_, byPartnerRequest, [&](const reports::MovementTotal& t) {
                // Several totals can meet in one entry, one for each signed kind, so they are
                // added and not assigned.
                partnerNetOfTotals[{t.partner, t.material}] +=
                    k.subtracted ? QuantityAmount{-t.quantity, -t.amount} : QuantityAmount{t.quantity, t.amount};
            });
        }
        reports::streamPartnerNetFigures(c_, r.span, r.filter, signedKinds, prefix, [&](const reports::StockFigure& f) {
            EXPECT_EQ(partnerNet.count({f.partner, f.material}), 0u) << "a group came twice";
            partnerNet[{f.partner, f.material}] = {f.quantity, f.amount};
        });
        EXPECT_TRUE(partnerNet == partnerNetOfTotals) << describe(r) << " prefix " << prefix;
    }

    // Every movement whatever its period and date, and the totals by partner
    // and material together (the consumption summary's request) or by
    // material and sub-kind (the inventory by kind's).
    std::mt19937 moreRng(2028);
    auto more = [&](int n) { return int(moreRng() % unsigned(n)); };
    for (int i = 0; i < 60; ++i) {
        MovementRequest r;
        r.span = more(2) == 0 ? MovementSpan::any() : MovementSpan::period(set_.startYear + more(2), 1 + more(12));
        // Gives a third of the requests to each branch: one of the first six groupings, partner
        // with material, and material with sub-kind.
        r.grouping = more(3) == 0   ? MovementGrouping(more(6))
                     : more(2) == 0 ? MovementGrouping::PartnerMaterial
                                    : MovementGrouping::MaterialSubKind;
        if (more(3) == 0) r.filter.subKinds = QStringList{subKinds.at(more(int(subKinds.size()))), subKinds.at(more(int(subKinds.size())))};
        if (more(2) == 0) r.filter.warehouse = set_.catalogue.warehouses.at(more(int(set_.catalogue.warehouses.size())));
        if (more(2) == 0) r.filter.material = CodeMatch::prefix(categories.at(more(int(categories.size()))));
        // Cut to two characters, the code selects a whole group of units for issues and returns to
        // stock. Kinds that match partners exactly find only a partner whose code is just those
        // two characters.
        if (more(2) == 0) r.filter.partner = set_.catalogue.units.at(more(int(set_.catalogue.units.size()))).left(2);
        if (more(2) == 0) r.kinds = {MovementKind::StockOut, MovementKind::ReturnToStock};
        if (more(4) == 0) {
            r.conversion.apply = true;
            r.conversion.exchangeFactor = Money::of("0.1437");
        }
        EXPECT_EQ(differences(grouped(c_, r), reference(rows, r, factors)), "") << describe(r);
        EXPECT_EQ(differences(stockFigures(c_, r), referenceStock(rows, r, factors)), "") << describe(r);
    }

    // By material and account period (the plan chart's months), a whole
    // year; and by partner and code prefix (the statistics summary's).
    for (int i = 0; i < 40; ++i) {
        MovementRequest r;
        const int year = set_.startYear + more(2);
        // Both spans stay inside one year, and a year to date ending in month 12 must select the
        // same rows as the whole year.
        r.span = more(2) == 0 ? MovementSpan::wholeYear(year) : MovementSpan::yearToDate(year, 1 + more(12));
        if (more(2) == 0) {
            r.grouping = MovementGrouping::MaterialMonth;
        } else {
            r.grouping = more(2) == 0 ? MovementGrouping::PartnerMaterial : MovementGrouping::Material;
            // Lengths 1 to 6 reach from one broad group to codes that may be shorter than the
            // prefix. Grouping by month above keeps the length at 0 and so the full code.
            r.materialPrefixLength = 1 + more(6);
        }
        if (more(2) == 0) r.filter.material = CodeMatch::prefix(categories.at(more(int(categories.size()))));
        if (more(2) == 0) r.kinds = {MovementKind::StockIn, MovementKind::PurchaseReturn};
        EXPECT_EQ(differences(grouped(c_, r), reference(rows, r, factors)), "") << describe(r);
    }
}

// One plain SUM per material, kind and span against the grouped totals, over
// both years: the start date, the opening balances' stamp, month 13.
TEST_P(MovementEquivalenceTest, OnePlainSumPerMaterialKindAndSpan) {
    make(bench::ReportSetSize::small(false));
    const int y1 = set_.startYear, y2 = set_.currentYear;
    const QDate start(y1, set_.startMonth, 1);
    // The list keeps to the edges: the day the set starts, a range of a single day, and the month
    // before the first. beforePeriod(y1, 13) compares with y1 * 100 + 13 and so takes in all of
    // y1.
    const std::vector<MovementSpan> spans{
        MovementSpan::beforeDate(start),
        MovementSpan::beforeDate(QDate(y2, 1, 1)),
        MovementSpan::dates(start, QDate(y1, 12, 31)),
        MovementSpan::dates(QDate(y2, 4, 1), QDate(y2, 4, 1)),
        MovementSpan::upToDate(QDate(y2, 6, 30)),
        MovementSpan::beforePeriod(y1, 13),
        MovementSpan::beforePeriod(y2, 7),
        MovementSpan::beforePeriod(y1, set_.startMonth),
        MovementSpan::period(y1, set_.startMonth - 1),
        MovementSpan::period(y2, 12),
        MovementSpan::upToPeriodEnd(y2, 3),
        MovementSpan::yearToDate(y2, 11),
        MovementSpan::any(),
    };
    // A material of each top category.
    QStringList materials;
    // Compares only with the last material taken, so it gives one for each category as long as the
    // catalogue lists a category's materials together.
    for (const QString& m : set_.catalogue.materials)
        if (materials.isEmpty() || materials.back().left(2) != m.left(2)) materials << m;
    for (size_t i = 0; i < spans.size(); ++i) {
        const MovementSpan& sp = spans[i];
        MovementRequest r;
        r.span = sp;
        r.grouping = MovementGrouping::Material;
        std::map<std::pair<MovementKind, QString>, QuantityAmount> grouped;
        // One streamed pass delivers all kinds and materials of the span, which are then checked
        // one by one against separate sums.
        reports::streamMovementTotals(c_, r, [&](const reports::MovementTotal& t) {
            grouped[{t.kind, t.material}] = {t.quantity, t.amount};
        });
        QString span;
        std::vector<db::Value> spanValues;
        // The same limits as in inSpan, written as SQL on the common aliases. The values must
        // stand in the order of the question marks.
        switch (sp.type) {
        case MovementSpan::Type::BeforeDate: span = QStringLiteral("DT < ?"); spanValues = {sp.from}; break;
        case MovementSpan::Type::Dates: span = QStringLiteral("DT >= ? AND DT <= ?"); spanValues = {sp.from, sp.to}; break;
        case MovementSpan::Type::UpToDate: span = QStringLiteral("DT <= ?"); spanValues = {sp.to}; break;
        case MovementSpan::Type::BeforePeriod: span = QStringLiteral("YR * 100 + MO < ?"); spanValues = {sp.year * 100 + sp.month}; break;
        case MovementSpan::Type::Period: span = QStringLiteral("YR = ? AND MO = ?"); spanValues = {sp.year, sp.month}; break;
        case MovementSpan::Type::UpToPeriodEnd: span = QStringLiteral("YR * 100 + MO <= ?"); spanValues = {sp.year * 100 + sp.month}; break;
        case MovementSpan::Type::YearToDate: span = QStringLiteral("YR = ? AND MO <= ?"); spanValues = {sp.year, sp.month}; break;
        case MovementSpan::Type::Year: span = QStringLiteral("YR = ?"); spanValues = {sp.year}; break;
        // Needs no value, but the condition has to be there because the statement always ends in
        // AND and a span.
        case MovementSpan::Type::Any: span = QStringLiteral("1 = 1"); break;
        }
        for (const Plain& p : plainReads()) {
            // Prepared once for each kind and run again for each material with new values.
            db::Statement sum(c_, QStringLiteral("SELECT SUM(Q), SUM(A) FROM (%1) x WHERE MAT = ? AND %2").arg(QString::fromUtf8(p.sql), span));
            for (const QString& material : materials) {
                // The values follow the question marks from left to right: the stocktake text
                // inside the inner select, then the material, then the span.
                std::vector<db::Value> values;
                if (QByteArray(p.sql).contains('?')) values.emplace_back(stocktakeText(p.kind));
                values.emplace_back(material);
                values.insert(values.end(), spanValues.begin(), spanValues.end());
                sum.exec(values);
                ASSERT_TRUE(sum.next());
                // A SUM without grouping returns one row even when nothing matches, with both sums
                // NULL. money() has to give 0 for that, to equal the entry for a missing group.
                const QuantityAmount want{sum.money(0), sum.money(1)};
                // The index creates a zero entry when the stream delivered no such group, so here
                // a missing group and a sum of 0 count as equal, unlike in differences.
                EXPECT_EQ((grouped[{p.kind, material}]), want)
                    << "span " << i << " kind " << int(p.kind) << " material " << material.toStdString();
            }
        }
    }
}

// With every voucher posted and both factors 1, the stock at the current
// period from the totals is the stock book, row by row.
TEST_P(MovementEquivalenceTest, StockAtTheCurrentPeriodIsTheStockBook) {
    make(bench::ReportSetSize::small(true));
    // The book is checked first, because it is the measure for everything below.
    ASSERT_TRUE(test::stockDifferences(c_).empty());
    ASSERT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM LLDT WHERE XZ = 0")).toInt(), 0);
    // Reversed vouchers have to be present, so that the comparison also covers how a reversal
    // enters the totals and the book.
    ASSERT_GT(set_.reversedVouchers, 0);

    MovementRequest r;
    r.span = MovementSpan::upToPeriodEnd(set_.currentYear, set_.currentMonth);
    r.grouping = MovementGrouping::MaterialWarehouse;
    // Takes the converting path on purpose: with factors of 1 the figures must come out unchanged.
    r.conversion.apply = true;
    // Leaves out the opening vouchers' receipts and issues, as referenceStock does, since they are
    // not part of the stock.
    for (MovementKind k : reports::allMovementKinds())
        if (k != MovementKind::OpeningVoucherIn && k != MovementKind::OpeningVoucherOut) r.kinds.push_back(k);
    std::map<std::pair<QString, QString>, QuantityAmount> stock;
    reports::streamMovementTotals(c_, r, [&](const reports::MovementTotal& t) {
        const bool adds = reports::addsToStock(t.kind);
        // Totals come by kind, so a pair gets several of them, which are added or subtracted into
        // one stock figure.
        stock[{t.material, t.warehouse}] += {adds ? t.quantity : -t.quantity, adds ? t.amount : -t.amount};
    });
    std::map<std::pair<QString, QString>, QuantityAmount> book;
    for (const auto& [row, v] : test::stockBook(c_)) book[{row.material, row.warehouse}] = {v.quantity, v.amount};
    // Rules out a nearly empty book, against which the comparison would prove little.
    ASSERT_GT(book.size(), 10u);
    // A missing pair counts as a difference, so a pair whose movements cancel to 0 must have its
    // row in the book too.
    EXPECT_EQ(differences(stock, book), "");
    // Checks the second route to the same stock, where the database nets the kinds itself and the
    // list in r plays no part.
    EXPECT_EQ(differences(stockFigures(c_, r), book), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementEquivalenceTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace movement_equivalence
