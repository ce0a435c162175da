// An instalment or opening amount at the ends of the money range on both
// engines and both sides: a save whose balance would leave the range is
// refused with "数量或金额超出范围" and writes nothing, the partner's next
// save works; a balance that cannot be worked out is said where the partner
// is picked.

#include "accounts/instalment_entry.h"
#include "accounts/instalment_list.h"
#include "accounts/instalment_store.h"
#include "accounts/opening_store.h"
#include "accounts_fixture.h"
#include "common/line_arithmetic.h"
#include "masterdata/pickers/partner_balances.h"
#include "masterdata/pickers/partner_picker.h"

#include <limits>

using namespace vurn;
using namespace vurn::accounts;

namespace money_range_test {

using test::u;
using platform::Answer;

class MoneyRangeTest : public test::AccountsTest {
protected:
    InstalmentEntry entry(const QString& partner, Money amount) const {
        return {QString(), partner, QDate(2026, 12, 14), QStringLiteral("01"), amount};
    }
};

TEST_P(MoneyRangeTest, ASaveBeyondTheRangeIsRefusedAndThePartnersNextSaveWorks) {
    addOpening(QStringLiteral("P01"), "100", true);
    const Money lowest = Money::fromRaw(std::numeric_limits<qint64>::min());
    const InstalmentResult refused = saveInstalment(set(), inst->session, sideKind(), entry(QStringLiteral("P01"), lowest),
                                                    QString(), QString());
    EXPECT_EQ(refused.outcome, InstalmentOutcome::OutOfRange);
    EXPECT_EQ(rows(side().instalmentTable()), 0);
    const InstalmentResult next = saveInstalment(set(), inst->session, sideKind(),
                                                 entry(QStringLiteral("P01"), Money::of("60")), QString(), QString());
    EXPECT_EQ(next.outcome, InstalmentOutcome::Saved);
    ASSERT_TRUE(masterdata::outstandingBalance(set(), sideKind(), QStringLiteral("P01")));
    EXPECT_EQ(formatAmount(masterdata::outstandingBalance(set(), sideKind(), QStringLiteral("P01"))->outstanding), "40.00");

    // Two opening amounts of the largest whole amount: the second is refused
    // and nothing of it is written, whether added or changed into.
    const OpeningEntry large{QStringLiteral("P02"), QDate(2026, 12, 1), Money::of("922337203685477"), u("张三")};
    const OpeningWrite first = accounts::addOpening(set(), sideKind(), large);
    ASSERT_EQ(first.outcome, OpeningOutcome::Done);
    EXPECT_EQ(accounts::addOpening(set(), sideKind(), large).outcome, OpeningOutcome::OutOfRange);
    const OpeningWrite small = accounts::addOpening(set(), sideKind(), {QStringLiteral("P02"), QDate(2026, 12, 1), Money::of("0.5"), u("张三")});
    ASSERT_EQ(small.outcome, OpeningOutcome::Done);
    EXPECT_EQ(accounts::changeOpening(set(), sideKind(), small.id, large).outcome, OpeningOutcome::OutOfRange);
    EXPECT_EQ(openingCount(set(), sideKind(), QStringLiteral("P02")), 2);
    EXPECT_EQ(openingAmountOf(small.id), Money::of("0.5"));
    EXPECT_EQ(setOpeningAudit(set(), sideKind(), {first.id, small.id}, true), 2);
    // The partner's balance still reads, and its next instalment is saved.
    ASSERT_TRUE(masterdata::outstandingBalance(set(), sideKind(), QStringLiteral("P02")));
    EXPECT_EQ(saveInstalment(set(), inst->session, sideKind(), entry(QStringLiteral("P02"), Money::of("10")), QString(),
                             QString())
                  .outcome,
              InstalmentOutcome::Saved);
}

// Instalments of +5e14 and -5e14 would leave the balance of an opening
// amount of 5e14 as it is, but without the first the partner would be owed
// 1e15: the second save is refused and writes nothing. Rows already stored
// that way (-9e14, +9e14, -9e14, +9e14): deleting the first +9e14 leaves a
// total in range, though a running total over the rows leaves it; deleting
// the second would take the instalments out of range and is refused. The
// partner's saves are taken again once its amounts are back in range. The
// balances read the same on both engines.
TEST_P(MoneyRangeTest, ADeletionThatWouldLeaveTheRangeIsRefusedAndBalancesStayComputable) {
    addOpening(QStringLiteral("P01"), "500000000000000", true);
    auto balance = [&](const char* code) { return masterdata::outstandingBalance(set(), sideKind(), QString::fromLatin1(code)); };
    const InstalmentResult plus = saveInstalment(set(), inst->session, sideKind(),
                                                 entry(QStringLiteral("P01"), Money::of("500000000000000")), QString(), QString());
    ASSERT_EQ(plus.outcome, InstalmentOutcome::Saved);
    const InstalmentResult minus = saveInstalment(set(), inst->session, sideKind(),
                                                  entry(QStringLiteral("P01"), Money::of("-500000000000000")), QString(), QString());
    EXPECT_EQ(minus.outcome, InstalmentOutcome::OutOfRange);
    EXPECT_EQ(rows(side().instalmentTable()), 1);
    ASSERT_TRUE(balance("P01"));
    EXPECT_EQ(formatAmount(balance("P01")->outstanding), "0.00");

    addOpening(QStringLiteral("P02"), "100", true);
    std::vector<QString> numbers{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H4")};
    const char* amounts[] = {"-900000000000000", "900000000000000", "-900000000000000", "900000000000000"};
    for (std::size_t i = 0; i < numbers.size(); ++i) addInstalment(numbers[i], QStringLiteral("P02"), amounts[i]);
    ASSERT_TRUE(balance("P02"));
    EXPECT_EQ(formatAmount(balance("P02")->outstanding), "100.00");

    const InstalmentDeletion first = deleteInstalment(set(), inst->session, sideKind(), numbers[1]);
    EXPECT_EQ(first.deleted, 1);
    EXPECT_FALSE(first.outOfRange);
    ASSERT_TRUE(balance("P02")) << "a total in range reads whatever order the rows are summed in";
    EXPECT_EQ(formatAmount(balance("P02")->instalments), "-900000000000000.00");
    EXPECT_EQ(formatAmount(balance("P02")->outstanding), "900000000000100.00");

    const InstalmentDeletion second = deleteInstalment(set(), inst->session, sideKind(), numbers[3]);
    EXPECT_EQ(second.deleted, 0);
    EXPECT_TRUE(second.outOfRange);
    EXPECT_EQ(rows(side().instalmentTable()), 4);
    ASSERT_TRUE(balance("P02"));
    EXPECT_EQ(formatAmount(balance("P02")->outstanding), "900000000000100.00");

    // Its amounts still reach beyond the range (two -9e14): a new instalment
    // is refused until one of them is gone.
    EXPECT_EQ(saveInstalment(set(), inst->session, sideKind(), entry(QStringLiteral("P02"), Money::of("60")), QString(), QString())
                  .outcome,
              InstalmentOutcome::OutOfRange);
    EXPECT_EQ(deleteInstalment(set(), inst->session, sideKind(), numbers[0]).deleted, 1);
    EXPECT_EQ(saveInstalment(set(), inst->session, sideKind(), entry(QStringLiteral("P02"), Money::of("60")), QString(), QString())
                  .outcome,
              InstalmentOutcome::Saved);
    EXPECT_EQ(formatAmount(balance("P02")->outstanding), "40.00");
}

// The list's delete says the range text and keeps the row.
TEST_P(MoneyRangeTest, TheListRefusesADeletionBeyondTheRange) {
    addOpening(QStringLiteral("P01"), "100", true);
    addInstalment(QStringLiteral("H1"), QStringLiteral("P01"), "-900000000000000");
    addInstalment(QStringLiteral("H2"), QStringLiteral("P01"), "-900000000000000");
    addInstalment(QStringLiteral("H3"), QStringLiteral("P01"), "900000000000000");
    throughMenu<InstalmentList>(instalmentItem(), [&](InstalmentList& list) {
        for (int i = 1; i <= list.LV1->lineCount(); ++i)
            if (list.LV1->text(i, 0) == QStringLiteral("H3")) list.LV1->selectLine(i);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(InstalmentList::Delete));
        EXPECT_EQ(dialogs.lastText(), common::outOfRangeText());
        EXPECT_EQ(list.LV1->lineCount(), 3);
    });
    EXPECT_EQ(rows(side().instalmentTable()), 3);
}

// Opening amounts: a deletion or an audit that would take the partner's
// figures out of range is refused and changes nothing. A partner that was
// paid -9e14 owes +9e14 and -9e14 in two unaudited amounts: without the
// -9e14, or with the +9e14 alone audited, it would be owed 1.8e15.
TEST_P(MoneyRangeTest, OpeningDeletionsAndAuditsStayInRange) {
    addInstalment(QStringLiteral("H1"), QStringLiteral("P01"), "-900000000000000");
    const qint64 plus = addOpening(QStringLiteral("P01"), "900000000000000", false);
    const qint64 minus = addOpening(QStringLiteral("P01"), "-900000000000000", false);
    EXPECT_EQ(deleteOpening(set(), sideKind(), minus), OpeningOutcome::OutOfRange);
    EXPECT_EQ(openingAmountOf(minus), Money::of("-900000000000000"));
    EXPECT_THROW(setOpeningAudit(set(), sideKind(), {plus}, true), MoneyOverflow);
    EXPECT_EQ(openingAudited(set(), sideKind(), plus), false);
    // Both audited together keep the balance in range.
    EXPECT_EQ(setOpeningAudit(set(), sideKind(), {plus, minus}, true), 2);
    ASSERT_TRUE(masterdata::outstandingBalance(set(), sideKind(), QStringLiteral("P01")));
    EXPECT_EQ(formatAmount(masterdata::outstandingBalance(set(), sideKind(), QStringLiteral("P01"))->outstanding),
              "900000000000000.00");
}

TEST_P(MoneyRangeTest, TheWindowSaysWhatItRefuses) {
    addOpening(QStringLiteral("P01"), "100", true);
    // P02's balance cannot be worked out: one of its instalments has no amount.
    test::insertRow(set(), db::DatabaseKind::AccountSet, side().instalmentTable(),
                    {{"RBH", "H9"}, {side().partnerColumn(), "P02"}, {"ZN", 2026}, {"ZY", 12}});
    throughMenu<InstalmentList>(instalmentItem(), [&](InstalmentList& list) {
        onWindow<InstalmentEntryWindow>(
            supplier() ? QStringLiteral("vurn::accounts::FrmGYSFKGLA") : QStringLiteral("vurn::accounts::FrmLLDWFKGLA"),
            [&](InstalmentEntryWindow& f) {
                dialogs.onModal([&](QDialog* d) {
                    auto* w = qobject_cast<masterdata::PartnerPicker*>(d);
                    EXPECT_NE(w, nullptr);
                    if (!w) return int(QDialog::Rejected);
                    w->show();
                    for (int i = 1; i <= w->LV1->lineCount(); ++i)
                        if (w->LV1->text(i, 0) == QStringLiteral("P02")) w->LV1->selectLine(i);
                    test::click(w->ImageButton1(0));
                    EXPECT_EQ(dialogs.lastText(), masterdata::noBalanceText(nameOf(QStringLiteral("P02"))));
                    w->reject();
                    return int(QDialog::Rejected);
                });
                test::click(f.IB2);
                EXPECT_TRUE(f.TB1(1)->text().isEmpty());  // nothing taken

                // The lowest amount passes the form's bound but not the store.
                pickPartner(QStringLiteral("P01"));
                test::click(f.IB2);
                pickKind(QStringLiteral("01"));
                test::click(f.IB1);
                f.TB1(7)->setText(QStringLiteral("-922337203685477.5808"));
                dialogs.clear();
                dialogs.answer(Answer::Yes);
                test::click(f.ImageButton1(InstalmentEntryWindow::Save));
                EXPECT_EQ(dialogs.lastText(), common::outOfRangeText());
                EXPECT_EQ(f.state(), kAddState);
                EXPECT_EQ(rows(side().instalmentTable()), 1);  // P02's only
            });
        test::click(list.ImageButton1(InstalmentList::Add));
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, MoneyRangeTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace money_range_test
