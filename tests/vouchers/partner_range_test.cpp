// A stock-in voucher (a supplier's figures) and a stock-out voucher (a
// unit's) on both engines: a save or a delete that would take the partner's
// figures out of the money range fails with "数量或金额超出范围" and changes
// nothing, so the partner's balance can always be worked out and its next
// instalment is never locked out.

#include "common/line_arithmetic.h"
#include "masterdata/pickers/partner_balances.h"
#include "support/installation.h"
#include "support/voucher_builder.h"
#include "vouchers/voucher_store.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;

namespace partner_range_test {

struct Side {
    db::PartnerSide side;
    VoucherKind kind;
    const char* kindText;
    const char* partnerColumn;  // the head's
    const char* openingTable;
    const char* openingPartner;
};
const Side kSides[] = {
    {db::PartnerSide::Supplier, VoucherKind::StockIn, "采购入库", "GBH", "GYSYF", "GYSBH"},
    {db::PartnerSide::Unit, VoucherKind::StockOut, "领料出库", "LBH", "LLDWYF", "LBH"},
};

class PartnerRangeTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
    }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    void auditedOpening(const Side& s, const char* partner, const char* amount) {
        test::insertRow(set(), db::DatabaseKind::AccountSet, s.openingTable,
                        {{s.openingPartner, partner}, {"RQ", QDate(2026, 1, 1)}, {"JE", Money::of(amount)}, {"SH", 1}});
    }
    VoucherData voucher(const Side& s, const char* partner, const char* amount) {
        return test::makeVoucher(voucherKind(s.kind),
                                 {{"ZL", QString::fromUtf8(s.kindText)}, {s.partnerColumn, QString::fromLatin1(partner)},
                                  {"CBH", QStringLiteral("1")}, {"RQ", QDate(2026, 1, 15)},
                                  {"ZD", QStringLiteral("张三")}, {"FKBH", QString()}, {"FK", Money()}},
                                 {test::voucherLine("0101", "1", amount, amount)});
    }
    qint64 heads(const Side& s, const char* partner) {
        return set()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                        .arg(voucherKind(s.kind).headTable, QString::fromLatin1(s.partnerColumn)),
                    {QString::fromLatin1(partner)})
            .toLongLong();
    }
    QString outstanding(const Side& s, const char* partner) {
        const auto b = masterdata::outstandingBalance(set(), s.side, QString::fromLatin1(partner));
        return b ? formatAmount(b->outstanding) : QStringLiteral("none");
    }
};

// An audited opening amount of 5e14 and a voucher of 5e14 for the same
// partner: the voucher is refused at its save, new or changed into.
TEST_P(PartnerRangeTest, AVoucherThatWouldLeaveTheRangeIsRefusedAtItsSave) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.kindText);
        const VoucherKindDescription& k = voucherKind(s.kind);
        auditedOpening(s, "P01", "500000000000000");
        const SaveResult refused = SaveVoucher(set(), inst->session, k, voucher(s, "P01", "500000000000000"));
        EXPECT_EQ(refused.outcome, SaveOutcome::Failed);
        EXPECT_EQ(refused.message, common::outOfRangeText());
        EXPECT_EQ(heads(s, "P01"), 0);
        EXPECT_EQ(outstanding(s, "P01"), "500000000000000.00");

        // One that keeps the figures in range is stored; changed beyond it,
        // it keeps its stored line.
        const SaveResult kept = SaveVoucher(set(), inst->session, k, voucher(s, "P01", "400000000000000"));
        ASSERT_TRUE(kept) << kept.message.toStdString();
        VoucherData bigger = voucher(s, "P01", "500000000000000");
        bigger.number = kept.number;
        const SaveResult changed = SaveVoucher(set(), inst->session, k, bigger, kept.number);
        EXPECT_EQ(changed.message, common::outOfRangeText());
        const auto stored = LoadVoucher(set(), k, kept.number);
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->lines.size(), 1u);
        EXPECT_EQ(moneyOf(stored->lines[0], QStringLiteral("JE")), Money::of("400000000000000"));
    }
}

// A red-ink voucher offsets an opening amount of 9e14; a voucher of 9e14
// beside them would leave the partner owed 1.8e15 without the red one, and
// is refused at its save. Where one was stored that way all the same,
// deleting the red one would leave the partner owed 1.8e15 and is refused.
TEST_P(PartnerRangeTest, DeletingAnOffsettingVoucherBeyondTheRangeIsRefused) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.kindText);
        const VoucherKindDescription& k = voucherKind(s.kind);
        auditedOpening(s, "P02", "900000000000000");
        const SaveResult red = SaveVoucher(set(), inst->session, k, voucher(s, "P02", "-900000000000000"));
        ASSERT_TRUE(red) << red.message.toStdString();
        const SaveResult again = SaveVoucher(set(), inst->session, k, voucher(s, "P02", "900000000000000"));
        EXPECT_EQ(again.outcome, SaveOutcome::Failed);
        EXPECT_EQ(again.message, common::outOfRangeText());
        EXPECT_EQ(heads(s, "P02"), 1);

        // Written straight into the tables, as no save takes it.
        test::insertRow(set(), db::DatabaseKind::AccountSet, k.headTable,
                        {{"BH", "X1"}, {s.partnerColumn, "P02"}, {"XZ", 0}, {"ZN", 2026}, {"ZY", 1},
                         {"ZL", QString::fromUtf8(s.kindText)}});
        test::insertRow(set(), db::DatabaseKind::AccountSet, k.lineTable,
                        {{"BH", "X1"}, {"WZBM", "0101"}, {"SL", Money::of("1")}, {"JE", Money::of("900000000000000")}});
        const DeleteResult d = DeleteVoucher(set(), inst->session, k, red.number);
        EXPECT_EQ(d.outcome, DeleteOutcome::Failed);
        EXPECT_EQ(d.message, common::outOfRangeText());
        EXPECT_EQ(heads(s, "P02"), 2);
        EXPECT_TRUE(DeleteVoucher(set(), inst->session, k, QStringLiteral("X1")));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerRangeTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace partner_range_test
