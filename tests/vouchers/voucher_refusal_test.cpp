// What a save or delete refuses: numbers another voucher holds, vouchers
// posted meanwhile by another workstation, and a statement that fails. Each
// refusal leaves the database as it was.
#include "store_fixture.h"

namespace vurn::vouchers {
namespace {

class VoucherRefusalTest : public VoucherStoreTest {};

TEST_P(VoucherRefusalTest, TypedNumbersAreCheckedLikeAnAdd) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1")}));
    SaveResult second = save(voucher("采购入库", {line("B2", "1", "1", "1")}));
    const std::vector<QString> before = snapshot();

    struct Case {
        const char* name;
        const char* number;
        bool edit;  // an edit of the first voucher, else an add
        SaveOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"existing number typed into an add", "C1202601002", false, SaveOutcome::DuplicateNumber,
         "对不起，该凭单编码已经存在，请重新输入！"},
        {"an edit renumbered to another voucher's number", "C1202601002", true, SaveOutcome::DuplicateNumber,
         "对不起，该凭单编码已经存在，请重新输入！"},
        {"blank number", "   ", false, SaveOutcome::NumberEmpty, "对不起，凭单编号不得为空，请输入凭单编号！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherData v = voucher("采购入库", {line("C3", "1", "1", "1")});
        v.number = QString::fromUtf8(c.number);
        v.numberTyped = true;
        SaveResult r = save(v, c.edit ? first.number : QString());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(snapshot(), before);
    }

    // A typed number no voucher holds is kept as typed, blanks included.
    VoucherData typed = voucher("采购入库", {line("C3", "1", "1", "1")});
    typed.number = QStringLiteral(" C1202601099");
    typed.numberTyped = true;
    EXPECT_EQ(save(typed).number, QStringLiteral(" C1202601099"));
    EXPECT_TRUE(LoadVoucher(set(), stockIn(), QStringLiteral(" C1202601099")));
    EXPECT_TRUE(second);
}

// Another workstation posts the voucher while this one has it open: its
// edit-save and its delete are refused from the stored flag and change nothing.
TEST_P(VoucherRefusalTest, VoucherPostedMeanwhileIsNeitherSavedNorDeleted) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1")}));
    ASSERT_TRUE(first);
    db::Connection other = inst->openSet();
    EXPECT_EQ(other.exec(QStringLiteral("UPDATE RKDT SET XZ = 1 WHERE BH = ? AND XZ = 0"), {first.number}), 1);
    const std::vector<QString> before = snapshot();

    VoucherData edited = voucher("采购入库", {line("B2", "9", "1", "9")});
    edited.number = first.number;
    SaveResult r = save(edited, first.number);
    EXPECT_EQ(r.outcome, SaveOutcome::Posted);
    EXPECT_EQ(r.message, QStringLiteral("对不起，编号为 [C1202601001] 的凭单已经下账，不得修改！"));

    // Renumbered by a kind change: refused the same way, before any number is taken.
    r = save(voucher("暂估入库", {line("B2", "9", "1", "9")}), first.number);
    EXPECT_EQ(r.outcome, SaveOutcome::Posted);

    DeleteResult d = DeleteVoucher(set(), inst->session, stockIn(), first.number);
    EXPECT_EQ(d.outcome, DeleteOutcome::Posted);
    EXPECT_EQ(d.message, QStringLiteral("对不起，编号为 [C1202601001] 的凭单已经下账，不得删除！"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(LoadVoucher(set(), stockIn(), first.number)->posted);
}

// A line insert that fails takes the whole save back: an add leaves no head,
// an edit leaves the voucher as it was stored.
TEST_P(VoucherRefusalTest, FailedLineInsertLeavesTheDatabaseAsBefore) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1")}));
    ASSERT_TRUE(first);
    const std::vector<QString> before = snapshot();
    test::refuse(set(), QStringLiteral("RKDM"), QStringLiteral("INSERT"));

    SaveResult add = save(voucher("采购入库", {line("B2", "1", "1", "1"), line("C3", "1", "1", "1")}));
    EXPECT_EQ(add.outcome, SaveOutcome::Failed);
    EXPECT_EQ(add.message, db::unforeseenFailureText());
    EXPECT_EQ(add.lines, 0);

    VoucherData edited = voucher("暂估入库", {line("B2", "1", "1", "1")});
    EXPECT_EQ(save(edited, first.number).outcome, SaveOutcome::Failed);
    EXPECT_EQ(snapshot(), before);

    test::allow(set(), QStringLiteral("RKDM"));
    EXPECT_EQ(save(voucher("采购入库", {line("B2", "1", "1", "1")})).number, QStringLiteral("C1202601002"));
}

// A delete whose statement fails takes the whole delete back and says why;
// a delete of a voucher removed meanwhile reports it gone.
TEST_P(VoucherRefusalTest, FailedOrGoneDeleteLeavesTheDatabaseAsBefore) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1"), line("B2", "2", "1", "2")}));
    ASSERT_TRUE(first);
    const std::vector<QString> before = snapshot();

    for (const char* table : {"RKDM", "RKDT"}) {
        SCOPED_TRACE(table);
        test::refuse(set(), QString::fromLatin1(table), QStringLiteral("DELETE"));
        const DeleteResult d = DeleteVoucher(set(), inst->session, stockIn(), first.number);
        EXPECT_EQ(d.outcome, DeleteOutcome::Failed);
        EXPECT_FALSE(d);
        EXPECT_EQ(d.message, db::unforeseenFailureText());
        EXPECT_EQ(snapshot(), before);
        test::allow(set(), QString::fromLatin1(table));
    }

    db::Connection other = inst->openSet();
    other.exec(QStringLiteral("DELETE FROM RKDM WHERE BH = ?"), {first.number});
    other.exec(QStringLiteral("DELETE FROM RKDT WHERE BH = ?"), {first.number});
    const DeleteResult gone = DeleteVoucher(set(), inst->session, stockIn(), first.number);
    EXPECT_EQ(gone.outcome, DeleteOutcome::Gone);
    EXPECT_TRUE(snapshot().empty());
}

// The audit flag set by the arrival list: a voucher removed meanwhile is
// reported gone, a failing update reports the database's text, and neither
// changes a flag.
TEST_P(VoucherRefusalTest, FlagOfAGoneVoucherOrAFailedUpdateChangesNothing) {
    const VoucherKindDescription& arrival = voucherKind(VoucherKind::Arrival);
    const QString number = test::saveVoucher(
        set(), inst->session, arrival,
        test::makeVoucher(arrival,
                          {{"SBH", QStringLiteral("SG-1")}, {"RQ", QDate(2026, 1, 15)}, {"GBH", QStringLiteral("01")},
                           {"CBH", QStringLiteral("01")}, {"ZG", qint64(0)}, {"ZD", QStringLiteral("张三")}},
                          {line("A1", "1", "1", "1")}, &set(), &inst->session));
    ASSERT_FALSE(number.isEmpty());
    const auto audited = [&] { return LoadVoucher(set(), arrival, number)->posted; };

    EXPECT_EQ(SetVoucherFlag(set(), inst->session, arrival, QStringLiteral("D9999"), true).outcome, FlagOutcome::Gone);
    EXPECT_EQ(SetVoucherFlag(set(), inst->session, arrival, QStringLiteral("D9999"), false).outcome, FlagOutcome::Gone);

    test::refuse(set(), arrival.headTable, QStringLiteral("UPDATE"));
    const FlagResult failed = SetVoucherFlag(set(), inst->session, arrival, number, true);
    EXPECT_EQ(failed.outcome, FlagOutcome::Failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message, db::unforeseenFailureText());
    EXPECT_FALSE(audited());
    test::allow(set(), arrival.headTable);

    ASSERT_EQ(SetVoucherFlag(set(), inst->session, arrival, number, true).outcome, FlagOutcome::Changed);
    test::refuse(set(), arrival.headTable, QStringLiteral("UPDATE"));
    EXPECT_EQ(SetVoucherFlag(set(), inst->session, arrival, number, false).outcome, FlagOutcome::Failed);
    EXPECT_TRUE(audited());
    test::allow(set(), arrival.headTable);

    set().exec(QStringLiteral("DELETE FROM %1 WHERE BH = ?").arg(arrival.headTable), {number});
    EXPECT_EQ(SetVoucherFlag(set(), inst->session, arrival, number, false).outcome, FlagOutcome::Gone);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, VoucherRefusalTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace vurn::vouchers
