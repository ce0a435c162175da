// Saving, loading and deleting vouchers, each in one transaction.
#include "store_fixture.h"

namespace vurn::vouchers {
namespace {

TEST_P(VoucherStoreTest, AddStoresHeadAndCodedLinesWithTheTotalOfTheLines) {
    VoucherData v = voucher("采购入库", {line("B2", "2", "3.5", "7"), line("", "9", "9", "81"),
                                          line("A1", "1", "10", "10.005", "一号")});
    // The total is the store's own, from the lines: a caller cannot write one.
    v.head["DJE"] = QStringLiteral("壹元");
    const SaveResult refused = save(v);
    EXPECT_EQ(refused.outcome, SaveOutcome::Failed);
    // A fault of the caller, as a kind without lines is: the user reads no note of it.
    EXPECT_EQ(refused.message, db::unforeseenFailureText());
    EXPECT_EQ(SaveVoucher(set(), inst->session, voucherKind(VoucherKind::Stocktake), v).message,
              db::unforeseenFailureText());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 0);

    v.head.erase("DJE");
    SaveResult r = save(v);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_EQ(r.number, QStringLiteral("C1202601001"));
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.message, QStringLiteral("编号为 [C1202601001] 的凭单保存成功！"));
    EXPECT_EQ(r.total.text, VoucherTotalText(Money::of("17.005"), Money::fromInt(1)).text);

    std::optional<StoredVoucher> stored = LoadVoucher(set(), stockIn(), r.number);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->posted);
    EXPECT_EQ(textOf(stored->head, "DJE"), r.total.text);
    EXPECT_EQ(textOf(stored->head, "ZL"), QStringLiteral("采购入库"));
    EXPECT_EQ(textOf(stored->head, "ZD"), QStringLiteral("张三"));
    EXPECT_EQ(std::get<qint64>(stored->head.at("ZN")), 2026);
    EXPECT_EQ(std::get<qint64>(stored->head.at("ZY")), 1);
    EXPECT_EQ(std::get<QDate>(stored->head.at("RQ")), QDate(2026, 1, 15));
    ASSERT_EQ(stored->lines.size(), 2u);  // by material code, the empty-code line left out
    EXPECT_EQ(textOf(stored->lines[0], "WZBM"), QStringLiteral("A1"));
    EXPECT_EQ(moneyOf(stored->lines[0], "JE"), Money::of("10.005"));
    EXPECT_EQ(textOf(stored->lines[0], "BEI"), QStringLiteral("一号"));
    EXPECT_EQ(textOf(stored->lines[1], "WZBM"), QStringLiteral("B2"));

    EXPECT_EQ(save(voucher("采购入库", {line("A1", "1", "1", "1")})).number, QStringLiteral("C1202601002"));
    EXPECT_FALSE(LoadVoucher(set(), stockIn(), QStringLiteral("C1202601003")));
}

TEST_P(VoucherStoreTest, EditReplacesOnlyItsOwnRows) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1"), line("B2", "2", "1", "2")}));
    SaveResult other = save(voucher("采购入库", {line("A1", "5", "1", "5")}));
    ASSERT_TRUE(first && other);
    // A line of no voucher with an empty code is left alone.
    test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("RKDM"),
                    {{"BH", QStringLiteral("X")}, {"WZBM", QString()}});

    VoucherData edited = voucher("采购入库", {line("C3", "3", "2", "6")});
    edited.number = first.number;
    SaveResult r = save(edited, first.number);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_EQ(r.number, first.number);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH = 'C1202601001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH = 'C1202601002'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH = 'X'"), 1);
    EXPECT_EQ(textOf(LoadVoucher(set(), stockIn(), first.number)->head, "DJE"),
              VoucherTotalText(Money::fromInt(6), Money::fromInt(1)).text);
}

// Choosing another kind while editing draws a number of its letter; the save
// moves the voucher to it.
TEST_P(VoucherStoreTest, KindChangeRenumbersTheStoredVoucher) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1")}));
    ASSERT_EQ(first.number, QStringLiteral("C1202601001"));

    VoucherData edited = voucher("暂估入库", {line("A1", "2", "1", "2")});
    EXPECT_EQ(edited.number, QStringLiteral("Z1202601001"));
    SaveResult r = save(edited, first.number);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_EQ(r.number, QStringLiteral("Z1202601001"));
    EXPECT_FALSE(LoadVoucher(set(), stockIn(), first.number));
    std::optional<StoredVoucher> moved = LoadVoucher(set(), stockIn(), r.number);
    ASSERT_TRUE(moved);
    EXPECT_EQ(textOf(moved->head, "ZL"), QStringLiteral("暂估入库"));
    ASSERT_EQ(moved->lines.size(), 1u);
    EXPECT_EQ(moneyOf(moved->lines[0], "SL"), Money::fromInt(2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM"), 1);

    // A proposal another workstation took meanwhile gives way to the next number.
    VoucherData stale = voucher("暂估入库", {line("A1", "1", "1", "1")});
    stale.number = QStringLiteral("Z1202601001");
    EXPECT_EQ(save(stale).number, QStringLiteral("Z1202601002"));
}

TEST_P(VoucherStoreTest, DeleteRemovesHeadAndLinesAndSaysWhenNothingWasThere) {
    SaveResult first = save(voucher("采购入库", {line("A1", "1", "1", "1"), line("B2", "1", "1", "1")}));
    SaveResult second = save(voucher("采购入库", {line("A1", "1", "1", "1")}));
    ASSERT_TRUE(first && second);

    DeleteResult d = DeleteVoucher(set(), inst->session, stockIn(), first.number);
    ASSERT_TRUE(d) << d.message.toStdString();
    EXPECT_EQ(d.lines, 2);
    EXPECT_EQ(d.message, QStringLiteral("编号为 [C1202601001] 凭单删除成功！"));
    EXPECT_FALSE(LoadVoucher(set(), stockIn(), first.number));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM"), 1);

    // Deleted meanwhile, or never stored: never reported as success.
    d = DeleteVoucher(set(), inst->session, stockIn(), first.number);
    EXPECT_EQ(d.outcome, DeleteOutcome::Gone);
    EXPECT_EQ(d.message, QStringLiteral("对不起，编号为 [C1202601001] 的凭单已经不存在！"));
    EXPECT_EQ(DeleteVoucher(set(), inst->session, stockIn(), QString()).outcome, DeleteOutcome::NotSaved);
    VoucherData edited = voucher("采购入库", {line("A1", "1", "1", "1")});
    edited.number = first.number;
    EXPECT_EQ(save(edited, first.number).outcome, SaveOutcome::Gone);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 1);
}

// A typed number holding a noncharacter is stored as it reads back: SQLite
// hands U+FFFE and U+FFFF to the driver as U+FFFD, so a number kept with one
// would name no voucher when read, and its deletion would find nothing.
TEST_P(VoucherStoreTest, ANumberWithANoncharacterIsStoredAsItReadsBackAndDeletesByIt) {
    for (const char16_t non : {u'\uFFFF', u'\uFFFE'}) {
        SCOPED_TRACE(int(non));
        VoucherData v = voucher("采购入库", {line("A1", "1", "1", "1"), line("B2", "1", "1", "1")});
        v.number = QStringLiteral("F") + QChar(non) + QStringLiteral("1");
        v.numberTyped = true;
        SaveResult r = save(v);
        ASSERT_TRUE(r) << r.message.toStdString();
        EXPECT_EQ(r.number, QStringLiteral("F1"));

        const QString read = set().scalar(QStringLiteral("SELECT BH FROM RKDT")).toString();
        EXPECT_EQ(read, QStringLiteral("F1"));
        EXPECT_EQ(set().scalar(QStringLiteral("SELECT BH FROM RKDM WHERE WZBM = 'B2'")).toString(), read);
        ASSERT_TRUE(LoadVoucher(set(), stockIn(), read));

        DeleteResult d = DeleteVoucher(set(), inst->session, stockIn(), read);
        EXPECT_TRUE(d) << d.message.toStdString();
        EXPECT_EQ(d.message, QStringLiteral("编号为 [F1] 凭单删除成功！"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM"), 0);
    }
}

// Kinds without kind options number with their one letter; opening balances
// carry the month before the current one.
TEST_P(VoucherStoreTest, OtherKindsTakeTheirLetterAndPeriod) {
    struct Case {
        VoucherKind kind;
        const char* number;
        qint64 year;
        qint64 month;
    };
    const Case cases[] = {
        {VoucherKind::Transfer, "K1202601001", 2026, 1},
        {VoucherKind::Scrap, "P1202601001", 2026, 1},
        // Numbered in the current period, stamped with the one before.
        {VoucherKind::OpeningBalance, "F1202601001", 2025, 12},
    };
    for (const Case& c : cases) {
        const VoucherKindDescription& k = voucherKind(c.kind);
        SCOPED_TRACE(k.headTable.toStdString());
        VoucherData v;
        v.lines = {line("A1", "2", "1", "2")};
        if (c.kind == VoucherKind::OpeningBalance) v.lines[0].erase("BEI");
        SaveResult r = SaveVoucher(set(), inst->session, k, v);
        ASSERT_TRUE(r) << r.message.toStdString();
        std::optional<StoredVoucher> stored = LoadVoucher(set(), k, r.number);
        ASSERT_TRUE(stored);
        EXPECT_EQ(r.number, QString::fromUtf8(c.number));
        EXPECT_EQ(std::get<qint64>(stored->head.at("ZN")), c.year);
        EXPECT_EQ(std::get<qint64>(stored->head.at("ZY")), c.month);
        EXPECT_EQ(stored->lines.size(), 1u);
    }
}

// The texts a head column holds come as the engine's own DISTINCT ... ORDER BY
// gives them, a NULL where the engine sorts it, whichever texts are there.
TEST_P(VoucherStoreTest, StoredTextsComeAsTheEnginesOwnOrderGivesThem) {
    const std::vector<std::vector<const char*>> sets = {
        {},
        {nullptr},
        {"b", nullptr, "a", "b", "3号楼", nullptr},
        {"", "b", nullptr, "", "a"},
        {"x", "x", "x"},
    };
    for (const auto& texts : sets) {
        set().exec(QStringLiteral("DELETE FROM LLDT"));
        int n = 0;
        for (const char* t : texts) {
            const QString number = QStringLiteral("L%1").arg(++n);
            if (t) set().exec(QStringLiteral("INSERT INTO LLDT(BH, LH) VALUES(?, ?)"), {number, QString::fromUtf8(t)});
            else set().exec(QStringLiteral("INSERT INTO LLDT(BH, LH) VALUES(?, NULL)"), {number});
        }
        QStringList expected;
        db::Statement s(set(), QStringLiteral("SELECT DISTINCT LH FROM LLDT ORDER BY LH"));
        s.exec();
        while (s.next()) expected << (s.isNull(0) ? QString() : s.text(0));
        const QStringList got = StoredTexts(set(), QStringLiteral("LLDT"), QStringLiteral("LH"));
        EXPECT_EQ(got, expected) << texts.size();
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].isNull(), expected[i].isNull()) << i;
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, VoucherStoreTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace vurn::vouchers
