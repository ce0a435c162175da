// Amounts that offset each other (a red-ink voucher of -5e14 beside an
// opening amount of +5e14) cannot be joined by one that would leave a part
// of them beyond the money range: a stock-in (a supplier's) or stock-out (a
// unit's) voucher of +5e14 is refused at its save with "数量或金额超出范围",
// and so is a reversal or a settlement whose counter-voucher would. Whatever
// is posted, un-posted, reversed or settled afterwards, and over whatever
// span, the partner's balance, payment summary and ledger are computed and
// its next save is taken. Both engines.

#include "common/line_arithmetic.h"
#include "ledger/posting.h"
#include "masterdata/pickers/partner_balances.h"
#include "partners/partner_accounts.h"
#include "reports/payment_reports.h"
#include "reversal_fixture.h"
#include "support/voucher_builder.h"
#include "vouchers/voucher_store.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::ledger;

namespace partner_reach_test {

using test::u;

struct Side {
    db::PartnerSide side;
    VoucherKind kind;
    const char* kindText;
    const char* partnerColumn;
    const char* openingTable;
    const char* openingPartner;
};
const Side kSides[] = {
    {db::PartnerSide::Supplier, VoucherKind::StockIn, "采购入库", "GBH", "GYSYF", "GYSBH"},
    {db::PartnerSide::Unit, VoucherKind::StockOut, "领料出库", "LBH", "LLDWYF", "LBH"},
};

class PartnerReachTest : public test::ReversalTest {
protected:
    void SetUp() override {
        ReversalTest::SetUp();
        allowNegativeStock(true);
    }

    void auditedOpening(const Side& s, const char* amount, const char* partner = "P1") {
        test::insertRow(set(), db::DatabaseKind::AccountSet, s.openingTable,
                        {{s.openingPartner, partner}, {"RQ", QDate(2026, 1, 1)}, {"JE", Money::of(amount)}, {"SH", 1}});
    }
    vouchers::SaveResult save(const Side& s, const char* amount, const QDate& date = QDate(2026, 3, 10)) {
        const char* quantity = Money::of(amount).isNegative() ? "-1" : "1";
        return vouchers::SaveVoucher(
            set(), inst->session, vouchers::voucherKind(s.kind),
            test::makeVoucher(vouchers::voucherKind(s.kind),
                              {{"ZL", u(s.kindText)}, {s.partnerColumn, QStringLiteral("P1")}, {"CBH", QStringLiteral("W1")},
                               {"RQ", date}, {"ZD", u("张三")}, {"FKBH", QString()}, {"FK", Money()}},
                              {test::voucherLine("0101", quantity, "1", amount)}));
    }
    qint64 idOf(const Side& s, const QString& number) {
        return set()
            .scalar(QStringLiteral("SELECT ID FROM %1 WHERE BH = ?").arg(vouchers::voucherKind(s.kind).headTable), {number})
            .toLongLong();
    }
    qint64 heads(const Side& s) {
        return set()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                        .arg(vouchers::voucherKind(s.kind).headTable, QString::fromLatin1(s.partnerColumn)),
                    {QStringLiteral("P1")})
            .toLongLong();
    }

    // Every figure of P1 is computed: the instalment window's balance, each
    // way the core counts, the payment summary in each period mode and the
    // ledger over a span that brings the earlier rows forward.
    void expectComputable(const Side& s, const char* partner = "P1") {
        const auto b = masterdata::outstandingBalance(set(), s.side, QString::fromLatin1(partner));
        EXPECT_TRUE(b) << "the instalment window's balance";
        partners::PartnerRequest r;
        r.side = s.side;
        r.part = partners::SpanPart::Whole;
        for (const partners::PartnerRules* rules : {&partners::instalmentBalanceRules(), &partners::paymentReportRules(),
                                                    &partners::paymentLedgerRules(), &partners::paymentQueryRules()})
            EXPECT_NO_THROW(for (const auto& [code, f] : partners::partnerFigures(set(), r, *rules))
                                (void)partners::totalsOf(f));
        prints::ReportPeriod all;
        prints::ReportPeriod month{prints::DateMode::AccountPeriod, QStringLiteral("2026"), QStringLiteral("3"), {}, {}};
        prints::ReportPeriod dates{prints::DateMode::BusinessDates, {}, {}, QDate(2026, 2, 1), QDate(2026, 3, 31)};
        const reports::PaymentMember& m = reports::paymentMember(s.side);
        for (const prints::ReportPeriod& p : {all, month, dates}) {
            reports::PaymentConditions c;
            c.period = p;
            {
                const prints::ReportTable t = reports::paymentSummaryTable();
                prints::ReportRows rows(inst->dbs.CommonDatabase, t.name, t.columns, {});
                EXPECT_NO_THROW(reports::FillPaymentSummary(m, set(), c, rows)) << int(p.mode);
            }
            if (p.mode != prints::DateMode::BusinessDates) continue;
            c.partnerCode = QString::fromLatin1(partner);
            const prints::ReportTable t = reports::paymentLedgerTable();
            prints::ReportRows rows(inst->dbs.CommonDatabase, t.name, t.columns, {});
            EXPECT_NO_THROW(reports::FillPaymentLedger(m, set(), c, rows));
        }
    }
};

// The refused save, then each thing that would have left a part of the
// amounts alone: posting one, un-posting one, a span that starts between
// them. Then the partner's next voucher is saved.
TEST_P(PartnerReachTest, AnOffsetThatAPartCouldLeaveIsRefusedAtTheSave) {
    enum class Then { PostTheOther, UnpostTheOther, SpanBetween };
    for (const Side& s : kSides) {
        for (const Then then : {Then::PostTheOther, Then::UnpostTheOther, Then::SpanBetween}) {
            SCOPED_TRACE(testing::Message() << s.kindText << " case " << int(then));
            set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(s.openingTable)));
            for (const QString& t : {vouchers::voucherKind(s.kind).headTable, vouchers::voucherKind(s.kind).lineTable,
                                     QStringLiteral("KC")})
                set().exec(QStringLiteral("DELETE FROM %1").arg(t));
            auditedOpening(s, "500000000000000");
            const vouchers::SaveResult red = save(s, "-500000000000000");
            ASSERT_TRUE(red) << red.message.toStdString();
            if (then == Then::UnpostTheOther) postSource(s.kind, idOf(s, red.number));

            // Dated before the span, so the span's brought-forward would hold it with the opening amount.
            const QDate date = then == Then::SpanBetween ? QDate(2026, 1, 15) : QDate(2026, 3, 11);
            const vouchers::SaveResult refused = save(s, "500000000000000", date);
            EXPECT_EQ(refused.outcome, vouchers::SaveOutcome::Failed);
            EXPECT_EQ(refused.message, common::outOfRangeText());
            EXPECT_EQ(heads(s), 1);

            if (then == Then::PostTheOther) postSource(s.kind, idOf(s, red.number));
            if (then == Then::UnpostTheOther) {
                const RunResult r = unpostVouchers(inst->session, inst->dbs, s.kind, {idOf(s, red.number)},
                                                   RunPolicy::StopAtRefusal);
                ASSERT_EQ(r.results.size(), 1u);
                EXPECT_EQ(r.results[0].outcome, PostingOutcome::Unposted) << messageOf(r.results[0]).toStdString();
            }
            expectComputable(s);
            const vouchers::SaveResult next = save(s, "100");
            EXPECT_TRUE(next) << next.message.toStdString();
            expectBookMatchesPostedVouchers();
        }
    }
}

// A reversal or settlement whose red-ink counter-voucher would join
// amounts of one sign beyond the range is refused and writes nothing: the
// source stays posted and unreversed, no counter-voucher, the stock book as
// the posted vouchers make it.
TEST_P(PartnerReachTest, ACounterVoucherThatAPartCouldLeaveIsRefused) {
    struct Case {
        const Side& side;
        bool provisional;
        const char* number;
        const char* subKind;
        const char* partner;
    };
    const Case cases[] = {
        {kSides[0], false, "C12202601001", "采购入库", "P1"},
        {kSides[0], true, "Z12202601001", "暂估入库", "P2"},
        {kSides[1], false, "L12202601001", "领料出库", "P3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const ReversalKind& k = test::reversalKind(c.side.kind, c.provisional);
        // The source pays back +5e14 against an opening of +5e14 where its
        // counter-voucher would add another +5e14 to what is owed.
        auditedOpening(c.side, "500000000000000", c.partner);
        const qint64 counters = currentPeriodHeads(k);
        const qint64 id = addSource(k, {.number = c.number, .subKind = c.subKind, .paid = "0", .partner = c.partner},
                                    {{"0101", "-1", "1", "-500000000000000"}});
        postSource(c.side.kind, id);
        const ReversalRun run = reverse(k, {id});
        ASSERT_EQ(run.results.size(), 1u);
        EXPECT_EQ(run.results[0].outcome, ReversalOutcome::Failed);
        EXPECT_EQ(run.results[0].error, common::outOfRangeText());
        EXPECT_FALSE(isReversed(k, id));
        EXPECT_EQ(currentPeriodHeads(k), counters);
        expectBookMatchesPostedVouchers();
        expectComputable(c.side, c.partner);

        // With the opening amount gone it is reversed, the partner's amounts within reach.
        set().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.side.openingTable)));
        const ReversalRun again = reverse(k, {id});
        ASSERT_EQ(again.results.size(), 1u);
        EXPECT_EQ(again.results[0].outcome, ReversalOutcome::Reversed) << messageOf(again.results[0]).toStdString();
        expectComputable(c.side, c.partner);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerReachTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace partner_reach_test
