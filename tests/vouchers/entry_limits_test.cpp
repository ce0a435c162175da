// Input the store cannot hold, typed into the entry windows on both engines:
// figures beyond the money range are refused where they are typed and at the
// save, which names the line and stores nothing; the window goes on. Texts
// longer than their columns cannot be typed, and the store cuts what reaches
// it to the column, so both engines keep the same text.

#include "vouchers/scrap/FrmPFD.h"
#include "vouchers/stockin/FrmRKD.h"
#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/voucher_kind.h"

#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_limits_test {

using test::click;
using test::u8;

const QString kOutOfRange = u8("数量或金额超出范围");

class EntryLimitsTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        stockInMasters();
    }

    std::unique_ptr<FrmRKD> open() {
        auto w = std::make_unique<FrmRKD>(inst->session, inst->dbs);
        w->show();
        w->TB1(2)->setText(QStringLiteral("01"));
        w->TB1(6)->setText(u8("华北物资"));
        w->TB1(7)->setText(QStringLiteral("01"));
        w->TB1(8)->setText(u8("一号库"));
        return w;
    }

    // A line of the material at the grid's last row, as the picker places it.
    void place(common::EntryGrid& g, const char* code, const char* name) {
        placePicked(g, masterdata::MaterialRequest::StockIn, code, name);
    }

    // Save with Yes to saving without an arrival and Yes to the question.
    void save(FrmRKD& w) {
        dialogs.answer(Answer::Yes);
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(VoucherEntryWindow::Save));
    }

    qint64 count(const char* table) {
        return inst->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(EntryLimitsTest, TwoAmountsWhoseSumIsBeyondTheRangeAreRefusedAtTheSaveAndTheWindowGoesOn) {
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    place(g, "0101001", "螺纹钢");
    typeCell(g, 1, 8, "1");
    typeCell(g, 1, 10, "500000000000000");
    EXPECT_TRUE(w->TB1(5)->text().endsWith(QStringLiteral("500000000000000.00")));
    place(g, "0101002", "水泥");
    typeCell(g, 2, 8, "1");
    typeCell(g, 2, 10, "500000000000000");
    // Each line holds; their sum does not, and the total box shows no figure
    // rather than the first line's.
    EXPECT_FALSE(g.isMarked(1));
    EXPECT_FALSE(g.isMarked(2));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(w->TB1(5)->text(), QString());

    save(*w);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，您没有选择到货单据，是否不根据到货单据进行入库？"),
                                            u8("您确认要保存编号为 [C1202601001] 的凭单吗？"), kOutOfRange}));
    EXPECT_EQ(w->state(), EntryState::Add);
    EXPECT_EQ(count("RKDT"), 0);
    EXPECT_EQ(count("RKDM"), 0);

    // The window goes on: a smaller second amount saves.
    typeCell(g, 2, 10, "1");
    EXPECT_TRUE(w->TB1(5)->text().endsWith(QStringLiteral("500000000000001.00")));
    dialogs.clear();
    save(*w);
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    EXPECT_EQ(count("RKDM"), 2);
}

TEST_P(EntryLimitsTest, APaymentWhoseUnpaidRestIsBeyondTheRangeIsRefusedAndTheWindowGoesOn) {
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    place(g, "0101001", "螺纹钢");
    typeCell(g, 1, 8, "1");
    typeCell(g, 1, 10, "100");
    w->TB1(14)->setFocus();
    QTest::keyClicks(w->TB1(14), QStringLiteral("-922337203685477"));
    QTest::keyClick(w->TB1(14), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kOutOfRange});
    EXPECT_EQ(w->TB1(14)->text(), QString());
    EXPECT_EQ(w->TB1(15)->text(), QString());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("RKDT"), 0);

    // A payment within the range still caps and computes.
    dialogs.clear();
    QTest::keyClicks(w->TB1(14), QStringLiteral("30"));
    QTest::keyClick(w->TB1(14), Qt::Key_Return);
    EXPECT_EQ(w->TB1(15)->text(), QStringLiteral("70.00"));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A payment beyond the range itself, never left by the cursor, is refused
    // at the save before any question.
    w->TB1(14)->setText(QStringLiteral("99999999999999999999"));
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList{kOutOfRange});
    EXPECT_EQ(count("RKDT"), 0);
}

TEST_P(EntryLimitsTest, AFigureProductOrQuotientBeyondTheRangeIsShownAtOnceAndTheSaveNamesItsLine) {
    struct Case {
        const char* name;
        // (column, text) typed into line 2 in turn
        std::vector<std::pair<int, const char*>> typed;
    };
    const Case cases[] = {
        {"a quantity beyond the range", {{8, "99999999999999999999"}}},
        {"an amount beyond the range", {{8, "1"}, {10, "99999999999999999999"}}},
        {"quantity × price beyond the range", {{8, "100000000"}, {9, "99999999999"}}},
        {"amount ÷ quantity beyond the range", {{8, "0.0001"}, {10, "900000000000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        auto w = open();
        common::EntryGrid& g = *w->MFG1;
        place(g, "0101001", "螺纹钢");
        typeCell(g, 1, 8, "2");
        typeCell(g, 1, 9, "3");
        place(g, "0101002", "水泥");
        for (const auto& [col, text] : c.typed) typeCell(g, 2, col, text);
        // Shown once, at the key that went beyond; the line is marked and no
        // figure is left over from before.
        EXPECT_EQ(dialogs.texts(), QStringList{kOutOfRange});
        EXPECT_TRUE(g.isMarked(2));
        EXPECT_FALSE(g.isMarked(1));
        EXPECT_EQ(g.item(2, 8)->foreground().color(), QColor(Qt::red));

        dialogs.clear();
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("第 2 行：数量或金额超出范围")});
        EXPECT_EQ(w->state(), EntryState::Add);
        EXPECT_EQ(count("RKDT"), 0);
        EXPECT_EQ(count("RKDM"), 0);

        // Put right, the mark goes and the voucher saves.
        typeCell(g, 2, 8, "1");
        typeCell(g, 2, 9, "1");
        EXPECT_FALSE(g.isMarked(2));
        EXPECT_NE(g.item(2, 8)->foreground().color(), QColor(Qt::red));
        dialogs.clear();
        save(*w);
        EXPECT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
        EXPECT_EQ(count("RKDM"), 2);
        inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM RKDM"));
        inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM RKDT"));
    }
}

TEST_P(EntryLimitsTest, ACellWithoutANumberIsZero) {
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    place(g, "0101001", "螺纹钢");
    // Text that arrives without key events is not filtered.
    g.setText(1, 8, QStringLiteral("abc"));
    g.setText(1, 10, QStringLiteral("."));
    EXPECT_FALSE(g.lineOutOfRange(1));
    save(*w);
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    EXPECT_EQ(inst->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT SL + JE FROM RKDM")).toLongLong(), 0);
}

TEST_P(EntryLimitsTest, BoxesAndCellsTakeNoMoreThanTheirColumnsAndBothEnginesStoreTheSameCutText) {
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    QString number60;
    for (int i = 0; i < 60; ++i) number60 += QChar(u'0' + i % 10);
    w->TB1(1)->setFocus();
    QTest::keyClicks(w->TB1(1), number60);
    EXPECT_EQ(w->TB1(1)->text(), number60.left(50));
    // Every head box saved into a text column takes that column's width.
    EXPECT_EQ(w->TB1(0)->maxLength(), 50);   // BH
    EXPECT_EQ(w->TB1(9)->maxLength(), 50);   // HTH
    EXPECT_EQ(w->TB1(12)->maxLength(), 50);  // FKBH

    place(g, "0101001", "螺纹钢");
    typeCell(g, 1, 8, "1");
    QString remark250;
    for (int i = 0; i < 250; ++i) remark250 += QChar(u'a' + i % 26);
    g.setCurrent(1, 11);
    type(g, remark250);
    EXPECT_EQ(g.editor()->text(), remark250.left(200));
    EXPECT_EQ(g.text(1, 11), remark250.left(200));
    EXPECT_EQ(g.cellLimit(2), 50);  // the code
    EXPECT_EQ(g.cellLimit(8), 0);   // a figure

    save(*w);
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    const db::Connection& c = inst->dbs.AccountSetDatabase;
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SBH FROM RKDT")).toString(), number60.left(50));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT BEI FROM RKDM")).toString(), remark250.left(200));
}

TEST_P(EntryLimitsTest, TheHeadBoxesOfOtherKindsTakeTheirColumnsWidths) {
    FrmPFD scrap(inst->session, inst->dbs);
    EXPECT_EQ(scrap.TB1(6)->maxLength(), 200);  // PFDT.BEI, the remark
    EXPECT_EQ(scrap.TB1(1)->maxLength(), 50);   // SBH
    EXPECT_EQ(scrap.TB1(8)->maxLength(), 32767);  // the warehouse's name is not stored
    FrmLLD out(inst->session, inst->dbs);
    ASSERT_NE(out.CB1(0)->lineEdit(), nullptr);
    EXPECT_EQ(out.CB1(0)->lineEdit()->maxLength(), 50);  // LLDT.LH
}

TEST_P(EntryLimitsTest, TheStoreCutsEveryTextToItsColumnAndDropsNuls) {
    const VoucherKindDescription& k = voucherKind(VoucherKind::StockIn);
    QString number60(60, QChar(u'7'));
    QString remark250(250, QChar(u'备'));
    remark250[3] = QChar(u'\0');
    // A character outside the basic plane is never cut in half.
    QString spec = QString(49, QChar(u'x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    VoucherData v;
    v.head = {{QStringLiteral("SBH"), number60}, {QStringLiteral("HTH"), spec}, {QStringLiteral("ZL"), u8("采购入库")}};
    v.lines = {{{QStringLiteral("WZBM"), QStringLiteral("0101001")}, {QStringLiteral("BEI"), remark250},
                {QStringLiteral("JE"), Money::of("1")}}};
    const SaveResult r = SaveVoucher(inst->dbs.AccountSetDatabase, inst->session, k, v);
    ASSERT_TRUE(r) << r.message.toStdString();
    const db::Connection& c = inst->dbs.AccountSetDatabase;
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SBH FROM RKDT")).toString(), number60.left(50));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT HTH FROM RKDT")).toString(), QString(49, QChar(u'x')));
    QString remark = remark250;
    remark.remove(QChar(u'\0'));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT BEI FROM RKDM")).toString(), remark.left(200));

    // A sum beyond the range stores nothing.
    VoucherData big;
    big.lines = {{{QStringLiteral("WZBM"), QStringLiteral("0101001")}, {QStringLiteral("JE"), Money::of("500000000000000")}},
                 {{QStringLiteral("WZBM"), QStringLiteral("0101002")}, {QStringLiteral("JE"), Money::of("500000000000000")}}};
    const SaveResult refused = SaveVoucher(inst->dbs.AccountSetDatabase, inst->session, k, big);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message, kOutOfRange);
    EXPECT_EQ(count("RKDT"), 1);
    EXPECT_EQ(count("RKDM"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, EntryLimitsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_limits_test
