// The balances the instalment modes of the supplier and unit pickers show:
// audited opening amounts, posted vouchers of any kind and period (reversed
// ones and their counter-vouchers too), every instalment; and a failing read
// that returns nothing.

#include "masterdata/pickers/partner_balances.h"
#include "picker_fixture.h"

#include <gtest/gtest.h>

namespace picker_balances_test {

using namespace vurn;
using namespace vurn::masterdata;
using picker_fixture::u;

// The tables of one side, so one fixture serves both.
struct SideTables {
    PartnerSide side;
    const char* opening;  // GYSYF / LLDWYF
    const char* openingPartner;
    const char* head;     // RKDT / LLDT
    const char* headPartner;
    const char* lines;    // RKDM / LLDM
    const char* instalments;  // GYSFK / LLDWFK
    const char* instalmentPartner;
};
const SideTables kSides[] = {
    {PartnerSide::Supplier, "GYSYF", "GYSBH", "RKDT", "GBH", "RKDM", "GYSFK", "GYSBH"},
    {PartnerSide::Unit, "LLDWYF", "LBH", "LLDT", "LBH", "LLDM", "LLDWFK", "LBH"},
};

class PickerBalancesTest : public picker_fixture::PickerTest {
protected:
    void opening(const SideTables& t, const char* partner, const char* amount, int audited) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.opening,
                        {{t.openingPartner, partner}, {"JE", Money::of(amount)}, {"SH", audited}});
    }
    void voucher(const SideTables& t, const char* number, const char* partner, int posted, int reversed,
                 const char* paid, std::initializer_list<const char*> lineAmounts, int month = 3) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.head,
                        {{"BH", number}, {t.headPartner, partner}, {"XZ", posted}, {"CZ", reversed},
                         {"FK", Money::of(paid)}, {"ZN", 2026}, {"ZY", month}});
        for (const char* a : lineAmounts)
            test::insertRow(set(), db::DatabaseKind::AccountSet, t.lines,
                            {{"BH", number}, {"WZBM", "M01"}, {"JE", Money::of(a)}});
    }
    void instalment(const SideTables& t, const char* partner, const char* amount) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.instalments,
                        {{t.instalmentPartner, partner}, {"JE", Money::of(amount)}});
    }
};

TEST_P(PickerBalancesTest, FiguresOfBothSides) {
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        opening(t, "P1", "1000.50", 1);
        opening(t, "P1", "999", 0);  // not audited: not counted
        opening(t, "P2", "5", 1);    // another partner
        // Two lines, paid once per head; an earlier month counts too.
        voucher(t, "V1", "P1", 1, 0, "300", {"200.25", "100.25"});
        voucher(t, "V2", "P1", 1, 0, "0", {"50"}, 1);
        voucher(t, "V3", "P1", 0, 0, "70", {"70"});  // not posted: not counted
        // A reversed voucher and its counter-voucher both count and cancel.
        voucher(t, "V4", "P1", 1, 1, "40", {"40"});
        voucher(t, "V5", "P1", 1, 1, "-40", {"-40"});
        instalment(t, "P1", "100");
        instalment(t, "P1", "0.5");
        instalment(t, "P2", "9");

        const auto b = outstandingBalance(set(), t.side, u("P1"));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->opening, Money::of("1000.50"));
        EXPECT_EQ(b->vouchers, Money::of("350.50"));
        EXPECT_EQ(b->instalments, Money::of("100.5"));
        EXPECT_EQ(b->paidOnVouchers, Money::of("300"));
        EXPECT_EQ(formatAmount(b->owed), "1351.00");
        EXPECT_EQ(formatAmount(b->paid), "400.50");
        EXPECT_EQ(formatAmount(b->outstanding), "950.50");
        EXPECT_FALSE(b->paymentLocked());

        // Nothing at all: zeros, and the payment box locked.
        const auto none = outstandingBalance(set(), t.side, u("P9"));
        ASSERT_TRUE(none);
        EXPECT_EQ(formatAmount(none->owed), "0.00");
        EXPECT_EQ(formatAmount(none->paid), "0.00");
        EXPECT_EQ(formatAmount(none->outstanding), "0.00");
        EXPECT_TRUE(none->paymentLocked());

        // Paid more than owed: negative, and the box stays open.
        const auto over = outstandingBalance(set(), t.side, u("P2"));
        ASSERT_TRUE(over);
        EXPECT_EQ(formatAmount(over->outstanding), "-4.00");
        EXPECT_FALSE(over->paymentLocked());

        // A code is a value, never statement text.
        EXPECT_TRUE(outstandingBalance(set(), t.side, u("P1' OR '1'='1")));
        EXPECT_TRUE(outstandingBalance(set(), t.side, u("P1' OR '1'='1"))->owed.isZero());
    }
}

TEST_P(PickerBalancesTest, AFailingReadOrAnEmptyAmountGivesNothing) {
    for (const SideTables& t : kSides) {
        SCOPED_TRACE(t.head);
        opening(t, "P1", "10", 1);
        // An instalment with no amount cannot be summed.
        test::insertRow(set(), db::DatabaseKind::AccountSet, t.instalments, {{t.instalmentPartner, "P1"}});
        EXPECT_FALSE(outstandingBalance(set(), t.side, u("P1")));
        // A read that fails: nothing is returned either.
        set().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t.instalments));
        ASSERT_TRUE(outstandingBalance(set(), t.side, u("P1")));
        set().exec(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t.head));
        EXPECT_FALSE(outstandingBalance(set(), t.side, u("P1")));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerBalancesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace picker_balances_test
