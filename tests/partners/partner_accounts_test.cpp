// The partner-account core on both engines and both sides: one partner's
// rows of every source, each a case that one rule or span decides (an
// unaudited opening amount, an unposted voucher, a head without lines, a
// reversed voucher and its counter-voucher, rows before and in the period),
// summed by the rule set of each window and report side by side in one
// table. Then a sum beyond the money range, a request's partners, kinds and
// groupings, and the rows read in their order.

#include "base/iso_date.h"
#include "db/row_reader.h"
#include "partners/partner_accounts.h"
#include "support/installation.h"
#include "support/partner_sums.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::prints;
using namespace vurn::partners;

namespace partner_accounts_test {

using test::sumByPartner;
using test::u;

// The tables of one side, so one fixture serves both.
struct SideTables {
    db::PartnerSide side;
    const char* opening;
    const char* openingPartner;
    const char* head;
    const char* headPartner;
    const char* lines;
    const char* instalments;
    const char* instalmentPartner;
};
const SideTables kSides[] = {
    {db::PartnerSide::Supplier, "GYSYF", "GYSBH", "RKDT", "GBH", "RKDM", "GYSFK", "GYSBH"},
    {db::PartnerSide::Unit, "LLDWYF", "LBH", "LLDT", "LBH", "LLDM", "LLDWFK", "LBH"},
};

class PartnerAccountsTest : public test::AccountSetTest {
protected:
    const db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    void opening(const SideTables& t, const char* partner, const char* date, const char* amount, int audited) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.opening,
                        {{t.openingPartner, partner}, {"RQ", QDate::fromString(date, Qt::ISODate)},
                         {"JE", Money::of(amount)}, {"SH", audited}});
    }
    void voucher(const SideTables& t, const char* number, const char* partner, int posted, int reversed, int month,
                 const char* date, const char* kind, const char* paid, std::initializer_list<const char*> lines,
                 const char* kindText = "采购入库") {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.head,
                        {{"BH", number}, {t.headPartner, partner}, {"XZ", posted}, {"CZ", reversed}, {"ZN", 2026},
                         {"ZY", month}, {"RQ", QDate::fromString(date, Qt::ISODate)}, {"FKBH", kind},
                         {"FK", Money::of(paid)}, {"ZL", u(kindText)}});
        for (const char* a : lines)
            test::insertRow(set(), db::DatabaseKind::AccountSet, t.lines,
                            {{"BH", number}, {"WZBM", "M01"}, {"JE", Money::of(a)}});
    }
    void instalment(const SideTables& t, const char* number, const char* partner, int month, const char* date,
                    const char* kind, const char* amount) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.instalments,
                        {{"RBH", number}, {t.instalmentPartner, partner}, {"ZN", 2026}, {"ZY", month},
                         {"RQ", QDate::fromString(date, Qt::ISODate)}, {"FKBH", kind}, {"JE", Money::of(amount)}});
    }

    // P1's rows, each one a case a rule or a span decides; P2 beside it.
    void rowsOf(const SideTables& t) {
        opening(t, "P1", "2026-01-10", "1000", 1);
        opening(t, "P1", "2026-03-15", "7", 0);                                             // not audited
        voucher(t, "V1", "P1", 1, 0, 2, "2026-02-10", "K1", "100", {"300", "200"});       // posted, two lines
        voucher(t, "V2", "P1", 0, 0, 3, "2026-03-05", "K2", "40", {"50"}, "调拨入库");    // not posted
        voucher(t, "V3", "P1", 1, 0, 3, "2026-03-06", "K1", "9", {});                     // no line
        voucher(t, "V4", "P1", 1, 1, 1, "2026-01-20", "K1", "8", {"80"});                 // reversed ...
        voucher(t, "V5", "P1", 1, 1, 3, "2026-03-07", "K1", "-8", {"-80"});               // ... and its counter-voucher
        instalment(t, "H1", "P1", 2, "2026-02-11", "K1", "30");
        instalment(t, "H2", "P1", 3, "2026-03-12", "K2", "20");
        instalment(t, "H3", "P2", 3, "2026-03-12", "K1", "999");
    }
};

ReportPeriod month3() { return {DateMode::AccountPeriod, QStringLiteral("2026"), QStringLiteral("3"), {}, {}}; }
ReportPeriod march() { return {DateMode::BusinessDates, {}, {}, QDate(2026, 3, 1), QDate(2026, 3, 31)}; }
ReportPeriod every() { return {}; }
// A first date after the last: everything before the first date, nothing within.
ReportPeriod reversed() { return {DateMode::BusinessDates, {}, {}, QDate(2026, 3, 31), QDate(2026, 3, 1)}; }

// The rule sets of the windows and reports side by side: P1's four sums
// (openings, voucher lines, paid on vouchers, instalments).
struct RuleCase {
    const char* name;
    const PartnerRules& (*rules)();
    SpanPart part;
    ReportPeriod (*period)();
    const char* kind;  // a payment kind, or nullptr for every one
    QStringList sums;
};

TEST_P(PartnerAccountsTest, OnePartnerRulesTable) {
    const RuleCase cases[] = {
        // The balance at an instalment: audited openings, posted vouchers
        // of every period (the reversed pair cancels), every instalment.
        {"instalment balance", instalmentBalanceRules, SpanPart::Whole, every, nullptr, {"1000.00", "500.00", "109.00", "50.00"}},
        // The reports' summary: the same rules before and within a period.
        {"report before a month", paymentReportRules, SpanPart::Before, month3, nullptr, {"1000.00", "580.00", "108.00", "30.00"}},
        {"report in a month", paymentReportRules, SpanPart::Within, month3, nullptr, {"0.00", "-80.00", "1.00", "20.00"}},
        {"report before dates", paymentReportRules, SpanPart::Before, march, nullptr, {"1000.00", "580.00", "108.00", "30.00"}},
        {"report in dates", paymentReportRules, SpanPart::Within, march, nullptr, {"0.00", "-80.00", "1.00", "20.00"}},
        {"report before reversed dates", paymentReportRules, SpanPart::Before, reversed, nullptr, {"1000.00", "500.00", "109.00", "50.00"}},
        {"report in reversed dates", paymentReportRules, SpanPart::Within, reversed, nullptr, {"0.00", "0.00", "0.00", "0.00"}},
        {"report before every voucher", paymentReportRules, SpanPart::Before, every, nullptr, {"1000.00", "0.00", "0.00", "0.00"}},
        {"report detail of a kind", paymentReportRules, SpanPart::Within, every, "K1", {"0.00", "500.00", "109.00", "30.00"}},
        // The ledger: audited or not, posted or not, a head pays with a line.
        {"ledger brought forward", paymentLedgerRules, SpanPart::Before, march, nullptr, {"1000.00", "580.00", "108.00", "30.00"}},
        {"ledger before reversed dates", paymentLedgerRules, SpanPart::Before, reversed, nullptr, {"1007.00", "550.00", "140.00", "50.00"}},
        {"ledger days", paymentLedgerRules, SpanPart::Within, march, nullptr, {"7.00", "-30.00", "32.00", "20.00"}},
        // The outstanding-amounts query: every opening in every period,
        // every voucher head whatever its marks.
        {"query every voucher", paymentQueryRules, SpanPart::Within, every, nullptr, {"1007.00", "550.00", "149.00", "50.00"}},
        {"query a month", paymentQueryRules, SpanPart::Within, month3, nullptr, {"1007.00", "-30.00", "41.00", "20.00"}},
        // The pies: every voucher line whatever its marks.
        {"pies a month", paymentPieRules, SpanPart::Within, month3, nullptr, {"0.00", "-30.00", "41.00", "20.00"}},
        // The detail query's listing: every voucher line whatever its marks.
        {"detail a month", paymentDetailRules, SpanPart::Within, month3, nullptr, {"0.00", "-30.00", "41.00", "20.00"}},
    };
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        rowsOf(t);
        for (const RuleCase& k : cases) {
            SCOPED_TRACE(k.name);
            PartnerRequest r;
            r.side = t.side;
            r.part = k.part;
            r.period = k.period();
            if (k.kind) r.paymentKind = QString::fromLatin1(k.kind);
            auto sumsOf = [](const std::map<QString, PartnerFigures>& figures) {
                const auto it = figures.find(QStringLiteral("P1"));
                const PartnerFigures f = it == figures.end() ? PartnerFigures{} : it->second;
                return QStringList({formatAmount(f.openings), formatAmount(f.voucherLines),
                                    formatAmount(f.paidOnVouchers), formatAmount(f.instalments)});
            };
            EXPECT_EQ(sumsOf(partnerFigures(set(), r, k.rules())), k.sums);
            // Several parts read in one scan give each part its own figures.
            for (const std::vector<SpanPart>& parts : {std::vector<SpanPart>{SpanPart::Before, SpanPart::Within},
                                                       std::vector<SpanPart>{SpanPart::Within, SpanPart::Whole,
                                                                             SpanPart::Before}}) {
                const auto byPart = partnerFiguresByPart(set(), r, k.rules(), parts);
                for (std::size_t i = 0; i < parts.size(); ++i)
                    if (parts[i] == k.part) {
                        EXPECT_EQ(sumsOf(byPart[i]), k.sums) << "part " << i << " of " << parts.size();
                    }
            }
        }
    }
}

TEST_P(PartnerAccountsTest, PartnersKindsAndGroupings) {
    const SideTables& t = kSides[0];
    rowsOf(t);
    PartnerRequest r;
    r.period = month3();
    // Every partner, one chosen by its code, one by a condition on the partner table.
    EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().instalments),
              (std::map<QString, Money>{{"P1", Money::of("20")}, {"P2", Money::of("999")}}));
    r.partners.codes = {QStringLiteral("P2")};
    EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().instalments), (std::map<QString, Money>{{"P2", Money::of("999")}}));
    test::insertRow(set(), db::DatabaseKind::AccountSet, "GYS", {{"BH", "P1"}, {"MC", u("甲公司")}});
    r.partners = {QStringLiteral("MC = ?"), {u("甲公司")}, {}};
    EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().instalments), (std::map<QString, Money>{{"P1", Money::of("20")}}));
    // A code is a value, never statement text.
    r.partners = {{}, {}, {u("P1' OR '1'='1")}};
    EXPECT_TRUE(sumByPartner(set(), r, paymentQueryRules().instalments).empty());

    // The pies' groupings: by partner and kind text, by payment kind and kind text.
    r.partners = {};
    r.grouping = PartnerGrouping::PaymentKindAndKindText;
    QStringList groups;
    for (const PartnerSum& s : sumSource(set(), r, paymentPieRules().voucherLines))
        groups << s.key + u'/' + s.kindText + u'=' + formatAmount(s.amount);
    groups.sort();
    EXPECT_EQ(groups, QStringList({u("K1/采购入库=-80.00"), u("K2/调拨入库=50.00")}));
}

TEST_P(PartnerAccountsTest, ASumBeyondTheMoneyRangeIsNeverAnotherFigure) {
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        instalment(t, "H1", "P9", 3, "2026-03-01", "K1", "922337203685477");
        instalment(t, "H2", "P9", 3, "2026-03-02", "K1", "922337203685477");
        PartnerRequest r;
        r.side = t.side;
        r.part = SpanPart::Whole;
        EXPECT_THROW(sumByPartner(set(), r, paymentQueryRules().instalments), MoneyOverflow);
        // An empty amount counts nothing, or fails where the request refuses it.
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.instalments, {{"RBH", "H3"}, {t.instalmentPartner, "P8"}});
        r.partners.codes = {QStringLiteral("P8")};
        EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().instalments), (std::map<QString, Money>{{"P8", Money()}}));
        r.refuseEmptyAmounts = true;
        EXPECT_THROW(sumByPartner(set(), r, paymentQueryRules().instalments), PartnerAmountMissing);
    }
}

// A total in range is read whatever order the rows are summed in: SQLite's
// running SUM of -9e14, -9e14, +9e14 would leave 64 bits on the way. Every
// reader gives -9e14, every partner's and one partner's, by source and in
// one scan of the parts; a total beyond the range stays an error.
TEST_P(PartnerAccountsTest, ATotalInRangeNeverFailsOnARunningSum) {
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        instalment(t, "H1", "P7", 3, "2026-03-01", "K1", "-900000000000000");
        instalment(t, "H2", "P7", 3, "2026-03-02", "K1", "-900000000000000");
        instalment(t, "H3", "P7", 3, "2026-03-03", "K1", "900000000000000");
        voucher(t, "V7", "P7", 1, 0, 3, "2026-03-04", "K1", "0",
                {"-900000000000000", "-900000000000000", "900000000000000"});
        const Money minus = Money::of("-900000000000000");
        for (const bool one : {false, true}) {
            SCOPED_TRACE(one ? "one partner" : "every partner");
            PartnerRequest r;
            r.side = t.side;
            r.part = SpanPart::Whole;
            if (one) r.partners.codes = {QStringLiteral("P7")};
            EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().instalments).at(QStringLiteral("P7")), minus);
            EXPECT_EQ(sumByPartner(set(), r, paymentQueryRules().voucherLines).at(QStringLiteral("P7")), minus);
            const PartnerFigures f = partnerFigures(set(), r, paymentQueryRules()).at(QStringLiteral("P7"));
            EXPECT_EQ(f.instalments, minus);
            EXPECT_EQ(f.voucherLines, minus);
            r.period = march();
            const auto byPart = partnerFiguresByPart(set(), r, paymentQueryRules(), {SpanPart::Before, SpanPart::Within});
            EXPECT_EQ(byPart[1].at(QStringLiteral("P7")).instalments, minus);
            EXPECT_EQ(byPart[1].at(QStringLiteral("P7")).voucherLines, minus);
            EXPECT_TRUE(partnerFiguresInRange(set(), t.side, {QStringLiteral("P7")}));
        }
        instalment(t, "H4", "P7", 3, "2026-03-05", "K1", "-900000000000000");
        PartnerRequest r;
        r.side = t.side;
        r.part = SpanPart::Whole;
        EXPECT_THROW(sumByPartner(set(), r, paymentQueryRules().instalments), MoneyOverflow);
        EXPECT_THROW(partnerFigures(set(), r, paymentQueryRules()), MoneyOverflow);
        EXPECT_FALSE(partnerFiguresInRange(set(), t.side, {QStringLiteral("P7")}));
    }
}

// What a partner's amounts can reach: those that add to what is owed
// (opening amounts and voucher lines above zero, instalments and payments on
// vouchers below zero) and those that take from it each stay in range,
// whatever their marks, though the total of all of them be small. Each case
// is one partner's rows beside an opening amount of 5e14.
TEST_P(PartnerAccountsTest, AmountsOfEachSignStayInReach) {
    struct Case {
        const char* what;
        std::function<void(const SideTables&, const char* partner)> rows;
        bool inReach;
    };
    const char* half = "500000000000000";
    const char* minusHalf = "-500000000000000";
    const Case cases[] = {
        {"a red-ink voucher offsetting the opening amount", [&](const SideTables& t, const char* p) {
             voucher(t, "V1", p, 0, 0, 3, "2026-03-01", "K1", "0", {minusHalf});
         }, true},
        {"and an unposted voucher of 5e14 beside it", [&](const SideTables& t, const char* p) {
             voucher(t, "V1", p, 1, 0, 3, "2026-03-01", "K1", "0", {minusHalf});
             voucher(t, "V2", p, 0, 0, 3, "2026-03-02", "K1", "0", {half});
         }, false},
        {"an unaudited opening amount of 5e14", [&](const SideTables& t, const char* p) {
             opening(t, p, "2026-01-02", half, 0);
         }, false},
        {"an instalment of -5e14 (paid back)", [&](const SideTables& t, const char* p) {
             instalment(t, "H1", p, 3, "2026-03-01", "K1", minusHalf);
         }, false},
        {"an instalment of +5e14 and a voucher of -5e14", [&](const SideTables& t, const char* p) {
             instalment(t, "H1", p, 3, "2026-03-01", "K1", half);
             voucher(t, "V1", p, 1, 1, 3, "2026-03-01", "K1", "0", {minusHalf});
         }, false},
        {"a payment of -5e14 on a voucher without lines", [&](const SideTables& t, const char* p) {
             voucher(t, "V1", p, 0, 0, 3, "2026-03-01", "K1", minusHalf, {});
         }, false},
        {"a payment of 5e14 and an instalment of 4e14", [&](const SideTables& t, const char* p) {
             voucher(t, "V1", p, 0, 0, 3, "2026-03-01", "K1", half, {});
             instalment(t, "H1", p, 3, "2026-03-01", "K1", "400000000000000");
         }, true},
        // Amounts of one sign beyond 64 bits: SQLite's sum itself overflows.
        {"two lines of the largest amount", [&](const SideTables& t, const char* p) {
             voucher(t, "V1", p, 0, 0, 3, "2026-03-01", "K1", "0", {"922337203685477", "922337203685477"});
         }, false},
    };
    for (const SideTables& t : kSides) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << t.head << ": " << c.what);
            const QString partner = QStringLiteral("R%1").arg(++n);
            const QByteArray code = partner.toLatin1();
            // Each case alone: the numbers repeat.
            for (const char* table : {t.opening, t.head, t.lines, t.instalments})
                set().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            opening(t, code.constData(), "2026-01-01", half, 1);
            c.rows(t, code.constData());
            const LockedPartners locked = lockPartnerFigures(set(), t.side, {partner, partner});
            EXPECT_EQ(locked.codes, std::vector<QString>{partner});
            EXPECT_EQ(amountsInReach(set(), locked), c.inReach);
            EXPECT_EQ(partnerAmountsInReach(set(), t.side, {partner}), c.inReach);
            // The totals alone would have let the offsetting voucher pass.
            if (n == 2) {
                EXPECT_TRUE(partnerFiguresInRange(set(), t.side, {partner}));
            }
        }
    }
}

TEST_P(PartnerAccountsTest, RowsComeInTheOrderAsked) {
    const SideTables& t = kSides[1];
    rowsOf(t);
    PartnerRequest r;
    r.side = t.side;
    r.period = march();
    auto entries = [&](const SourceRule& rule, EntryOrder order) {
        QStringList out;
        forEachEntry(set(), r, rule, order, [&](const PartnerEntry& e) {
            out << QStringList{e.partner, isoDateText(e.date), e.number, e.kindText, e.paymentKind, formatAmount(e.amount),
                               e.year + u'-' + e.month}
                       .join(u' ');
        });
        return out;
    };
    const PartnerRules& ledger = paymentLedgerRules();
    EXPECT_EQ(entries(ledger.openings, EntryOrder::ByDate), QStringList{"P1 2026-03-15    7.00 -"});
    EXPECT_EQ(entries(ledger.voucherLines, EntryOrder::ByDate),
              QStringList({u("P1 2026-03-05 V2 调拨入库 K2 50.00 2026-3"), u("P1 2026-03-07 V5 采购入库 K1 -80.00 2026-3")}));
    // A head without a line pays nothing in the ledger.
    EXPECT_EQ(entries(ledger.paidOnVouchers, EntryOrder::ByDate),
              QStringList({u("P1 2026-03-05 V2 调拨入库 K2 40.00 2026-3"), u("P1 2026-03-07 V5 采购入库 K1 -8.00 2026-3")}));
    r.period = every();
    EXPECT_EQ(entries(paymentReportRules().instalments, EntryOrder::ByNumber),
              QStringList({"P1 2026-02-11 H1  K1 30.00 2026-2", "P1 2026-03-12 H2  K2 20.00 2026-3",
                           "P2 2026-03-12 H3  K1 999.00 2026-3"}));
}

// The listings read as a result grid streams them: the period's rows of
// every mark, in blocks by payment-kind code, matched by texts as values.
TEST_P(PartnerAccountsTest, ListingsInPaymentKindBlocks) {
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        rowsOf(t);
        if (t.side == db::PartnerSide::Supplier) {
            test::insertRow(set(), db::DatabaseKind::AccountSet, "FKLB", {{"BH", "K2"}, {"MC", u("转账")}});
            test::insertRow(set(), db::DatabaseKind::AccountSet, "FKLB", {{"BH", "K1"}, {"MC", u("现金")}});
        }
        PartnerRequest r;
        r.side = t.side;
        r.period = month3();
        auto listed = [&](PartnerSource source, const std::vector<ListingText>& texts) {
            const PartnerRules& rules = paymentDetailRules();
            const PartnerStatement s = listingStatement(set().engine(), r, source == PartnerSource::Instalments
                                                                                  ? rules.instalments
                                                                                  : rules.voucherLines, texts);
            db::RowReader q(set(), s.sql);
            q.exec(s.binds);
            QStringList out;
            while (q.next())
                out << q.text(q.indexOf(source == PartnerSource::Instalments ? QStringLiteral("RBH") : QStringLiteral("BH"))) +
                           u' ' + q.text(q.indexOf(QStringLiteral("FKMC"))) + u' ' +
                           formatAmount(q.money(q.indexOf(QStringLiteral("JE"))));
            return out;
        };
        // V3 has no line; V2 is not posted and V5 reversed: listed alike.
        EXPECT_EQ(listed(PartnerSource::VoucherLines, {}),
                  QStringList({u("V5 现金 -80.00"), u("V2 转账 50.00")}));
        EXPECT_EQ(listed(PartnerSource::VoucherLines, {{ListingField::PaymentKindName, u("转")}}),
                  QStringList({u("V2 转账 50.00")}));
        EXPECT_EQ(listed(PartnerSource::Instalments, {}), QStringList({u("H3 现金 999.00"), u("H2 转账 20.00")}));
        // A text is a value matched as typed, never statement text.
        EXPECT_TRUE(listed(PartnerSource::Instalments, {{ListingField::PartnerName, u("' OR '1'='1")}}).isEmpty());
        EXPECT_TRUE(listed(PartnerSource::VoucherLines, {{ListingField::KindText, u("%入库")}}).isEmpty());
        // Instalments have no warehouse; a text on it is refused, a blank one adds nothing.
        EXPECT_THROW(listed(PartnerSource::Instalments, {{ListingField::WarehouseName, u("一号库")}}), db::DbError);
        EXPECT_EQ(listed(PartnerSource::Instalments, {{ListingField::WarehouseName, u("  ")}}).size(), 2);
        set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.head)));
        set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.lines)));
        set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.instalments)));
        set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.opening)));
    }
}

// Two partner rows sharing a code, the later row stored first: the payment
// detail's listings and the opening amounts query list each of the code's
// rows once for each partner, by their rows, on both engines.
TEST_P(PartnerAccountsTest, ARowWhoseCodeTwoPartnersShareListsByTheirRows) {
    test::insertRow(set(), db::DatabaseKind::AccountSet, "FKLB", {{"BH", "K1"}, {"MC", u("现金")}});
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        const QString partners = db::partnerTable(t.side);
        for (const auto& [id, name] : {std::pair{20, "乙"}, std::pair{10, "甲"}})
            test::insertRow(set(), db::DatabaseKind::AccountSet, partners, {{"ID", id}, {"BH", "P1"}, {"MC", u(name)}});
        opening(t, "P1", "2026-03-15", "7", 1);
        voucher(t, "V1", "P1", 1, 0, 3, "2026-03-05", "K1", "10", {"50"});
        instalment(t, "H1", "P1", 3, "2026-03-12", "K1", "20");
        PartnerRequest r;
        r.side = t.side;
        r.period = march();
        const PartnerRules& rules = paymentDetailRules();
        const struct Case {
            const char* what;
            PartnerStatement statement;
            const char* name;  // the partner's name column
        } cases[] = {
            {"voucher lines", listingStatement(set().engine(), r, rules.voucherLines, {}), "PMC"},
            {"instalments", listingStatement(set().engine(), r, rules.instalments, {}), "PMC"},
            {"opening amounts", openingRowsStatement(set().engine(), r, std::nullopt, {}), "MC"},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            db::RowReader q(set(), k.statement.sql);
            q.exec(k.statement.binds);
            QStringList names;
            while (q.next()) names << q.text(q.indexOf(QString::fromLatin1(k.name)));
            EXPECT_EQ(names, QStringList({u("甲"), u("乙")}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerAccountsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace partner_accounts_test
