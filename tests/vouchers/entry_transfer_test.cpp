// The transfer entry window driven through its controls on both engines: a
// line typed and saved, then posted and cancelled from the list; the save's
// checks in their order; saves and deletes that leave other vouchers alone;
// lines of a material gone from the catalogue; and the print.

#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDGL.h"

#include "masterdata/places/FrmCKGL.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"

#include "transfer_scrap_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_transfer_test {

using test::click;
using test::u8;

class TransferEntryTest : public test_rows::StockVoucherTest {
protected:
    std::unique_ptr<FrmCKD> open() {
        auto w = std::make_unique<FrmCKD>(inst->session, inst->dbs);
        w->show();
        return w;
    }
    // What the two warehouse pickers write.
    static void pickWarehouses(FrmCKD& w, const char* from = "01", const char* to = "02") {
        w.TB1(2)->setText(QString::fromLatin1(from));
        w.TB1(6)->setText(QStringLiteral("调出"));
        w.TB1(7)->setText(QString::fromLatin1(to));
        w.TB1(8)->setText(QStringLiteral("调入"));
    }
    // The warehouse list answers with its line `line`.
    void pickLine(int line) {
        dialogs.onModalWindow<masterdata::FrmCKGL>([line](masterdata::FrmCKGL& p) {
            p.LV1->selectLine(line);
            p.choose();
        });
    }
};

// One unit of A moved from W1 (3 at 10) to W2 at W1's average price: saved
// from the window, posted and cancelled from the list.
TEST_P(TransferEntryTest, LineTypedSavedPostedAndCancelledMovesStockBothWays) {
    stock("01", "0101001", "3", "10");
    const QStringList before = bookRows();
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("物资调库登记"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("K1202601001"));
    EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
    pickLine(1);
    click(w->ImageButton1(FrmCKD::FromWarehouse));
    pickLine(2);
    click(w->ImageButton1(FrmCKD::ToWarehouse));
    EXPECT_EQ(dialogs.modalShown(), QStringList({"vurn::masterdata::FrmCKGL", "vurn::masterdata::FrmCKGL"}));
    EXPECT_EQ(w->TB1(2)->text(), QStringLiteral("01"));
    EXPECT_EQ(w->TB1(6)->text(), u8("一号库"));
    EXPECT_EQ(w->TB1(7)->text(), QStringLiteral("02"));
    EXPECT_EQ(w->TB1(8)->text(), u8("二号库"));

    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    typeCell(g, 1, 8, "1");
    typeCell(g, 1, 10, "3.3333");
    EXPECT_EQ(g.text(1, 9), QStringLiteral("3.333"));
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("3.3333")).text);

    dialogs.answer(Answer::Yes);
    QTest::keyClick(w->TB1(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [K1202601001] 的凭单吗？"),
                                            u8("编号为 [K1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(w->state(), EntryState::Browse);
    EXPECT_FALSE(w->ImageButton1(FrmCKD::FromWarehouse)->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDT WHERE BH=? AND CCBH=? AND RCBH=? AND ZN=2026 AND ZY=1",
                    {QStringLiteral("K1202601001"), QStringLiteral("01"), QStringLiteral("02")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDM WHERE BH=? AND SL=? AND JE=?",
                    {QStringLiteral("K1202601001"), Money::of("1"), Money::of("3.3333")}),
              1);
    EXPECT_EQ(bookRows(), before);  // saving moves no stock
    w.reset();

    StoreModeValue(QStringLiteral("TransferListMode"), u8("调库双击"));
    FrmCKDGL list(inst->session, inst->dbs);
    list.show();
    ASSERT_EQ(list.LVL->lineCount(), 1);
    EXPECT_EQ(list.LVL->text(1, 5), u8("一号库"));
    EXPECT_EQ(list.LVL->text(1, 6), u8("二号库"));
    list.LVL->selectLine(1);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(list.ImageButton1(7));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将选中的调库凭单下账改变库存吗？")}));
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|2.0000|6.6667"), u8("0101001|02|1.0000|3.3333")}));
    expectStockConsistent();
    EXPECT_EQ(list.LVL->text(1, 1), u8("√"));

    list.LVL->selectLine(1);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(list.ImageButton1(8));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将选中的调库凭单取消下账改变库存吗？")}));
    EXPECT_EQ(bookRows(), QStringList({before[0], u8("0101001|02|0.0000|0.0000")}));
    expectStockConsistent();
    EXPECT_EQ(list.LVL->text(1, 1), QString());
}

using SaveCase = test_rows::SaveCase<FrmCKD>;

TEST_P(TransferEntryTest, SaveChecksComeInTheirOrderWithTheirMessages) {
    const QString numberEmpty = u8("对不起，凭单编号不得为空，请输入凭单编号！");
    const QString fromEmpty = u8("对不起，调出仓库不得为空，请选择调出仓库名称！");
    const QString toEmpty = u8("对不起，调入仓库不得为空，请选择调入仓库名称！");
    const QString duplicate = u8("对不起，该凭单编码已经存在，请重新输入！");
    const QString confirm = u8("您确认要保存编号为 [K1202601001] 的凭单吗？");
    const QString saved = u8("编号为 [K1202601001] 的凭单保存成功！");
    // A posted voucher whose number the user types.
    test::SetBuilder(set()).voucher(db::DocumentKind::Transfer,
                                    test::Head{.number = QStringLiteral("K1202512001"), .year = 2025, .month = 12,
                                               .warehouse = QStringLiteral("01"), .posted = true, .reversed = false});
    auto typeNumber = [](FrmCKD& w, const char* n) {
        w.TB1(0)->selectAll();
        QTest::keyClicks(w.TB1(0), QString::fromLatin1(n));
        if (!*n) QTest::keyClick(w.TB1(0), Qt::Key_Delete);
    };
    const SaveCase cases[] = {
        {"blank number", [&](FrmCKD& w) { typeNumber(w, "  "); }, {}, {numberEmpty}, false},
        {"no from-warehouse", [](FrmCKD& w) { w.TB1(7)->setText(QStringLiteral("02")); }, {}, {fromEmpty}, false},
        {"no to-warehouse", [](FrmCKD& w) { w.TB1(2)->setText(QStringLiteral("01")); }, {}, {toEmpty}, false},
        {"No to the confirmation", [](FrmCKD& w) { pickWarehouses(w); }, {Answer::No}, {confirm}, false},
        {"the typed number of a posted voucher",
         [&](FrmCKD& w) {
             pickWarehouses(w);
             typeNumber(w, "K1202512001");
         },
         {},
         {duplicate},
         false},
        {"a warehouse into itself", [](FrmCKD& w) { pickWarehouses(w, "01", "01"); }, {Answer::Yes}, {confirm, saved},
         true},
    };
    test_rows::runSaveCases<FrmCKD>(
        cases, dialogs, [&] { return open(); }, [](FrmCKD& w) { click(w.ImageButton1(VoucherEntryWindow::Save)); },
        [&] { return count("SELECT COUNT(*) FROM CKDT WHERE BH=?", {QStringLiteral("K1202601001")}); });
    // The posted voucher kept its head as it was.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDT WHERE BH=? AND XZ=1 AND ZN=2025", {QStringLiteral("K1202512001")}), 1);
}

// An edit stores only this voucher's rows: another voucher's line without a
// code stays, a line whose material left the catalogue survives, and the
// edited voucher takes the current period. A delete of a number never saved
// reports no success.
TEST_P(TransferEntryTest, EditAndDeleteTouchOnlyTheirOwnVoucher) {
    const QString own = transfer("01", "02", {test_rows::stockLine("0101001", "1", "5"),
                                              test_rows::stockLine("0101002", "2", "8")});
    const QString other = transfer("02", "01", {test_rows::stockLine("0101001", "1", "5")});
    test::insertRow(set(), db::DatabaseKind::AccountSet, "CKDM",
                    {{"BH", other}, {"WZBM", QString()}, {"SL", Money::of("1")}, {"JE", Money::of("1")}});
    set().exec(QStringLiteral("UPDATE CKDT SET ZN=2025, ZY=12 WHERE BH=?"), {own});
    // The catalogue no longer holds 0101002.
    set().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM=?"), {QStringLiteral("0101002")});
    common().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM=?"), {QStringLiteral("0101002")});

    auto w = open();
    ASSERT_TRUE(w->openStored(own));
    ASSERT_EQ(w->MFG1->rows(), 3);
    EXPECT_EQ(w->MFG1->text(2, 2), QStringLiteral("0101002"));
    EXPECT_TRUE(w->MFG1->text(2, 3).isEmpty());
    EXPECT_EQ(w->TB1(6)->text(), u8("一号库"));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(w->MFG1->rows(), 4);  // an empty line to fill
    typeCell(*w->MFG1, 1, 10, "6");
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [%1] 的凭单保存成功！").arg(own));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDM WHERE BH=?", {own}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDM WHERE BH=? AND WZBM=? AND JE=?",
                    {own, QStringLiteral("0101002"), Money::of("8")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDT WHERE BH=? AND ZN=2026 AND ZY=1", {own}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDM WHERE BH=?", {other}), 2);
    // The stored total agrees with the lines.
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT DJE FROM CKDT WHERE BH=?"), {own}).toString(),
              VoucherTotalText(Money::of("14")).text);

    // A new voucher's number was never saved, nor is one typed over it: the
    // delete refuses and reports no success; the other voucher stays.
    auto fresh = open();
    for (bool typed : {false, true}) {
        if (typed) {
            fresh->TB1(0)->selectAll();
            QTest::keyClicks(fresh->TB1(0), other);
        }
        dialogs.clear();
        click(fresh->ImageButton1(VoucherEntryWindow::Delete));
        EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得删除！")}));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDT"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CKDM WHERE BH=?", {other}), 2);
}

// The print: refused before the first save; afterwards the head as shown with
// the from- and to-warehouse names, the stored lines with their whole remark.
TEST_P(TransferEntryTest, PrintShowsBothWarehousesAndRefusesAnUnsavedVoucher) {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    auto w = open();
    click(w->ImageButton1(VoucherEntryWindow::Print));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得进行打印！")}));

    const QString remark = QString(150, QChar(u'备'));
    const QString number = transfer("01", "02", {test_rows::stockLine("0101001", "2", "7", "")});
    set().exec(QStringLiteral("UPDATE CKDM SET BEI=? WHERE BH=?"), {remark, number});
    ASSERT_TRUE(w->openStored(number));
    dialogs.clear();
    platform::report::Document shown;
    test::capturePreview(dialogs, shown);
    click(w->ImageButton1(VoucherEntryWindow::Print));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    db::Statement t(common(), QStringLiteral("SELECT BH, ZL, GLMC, CMC, DJE FROM DY_DJT"));
    t.exec();
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text(0), number);
    EXPECT_EQ(t.text(1), u8("仓库调库"));
    EXPECT_EQ(t.text(2), u8("一号库"));
    EXPECT_EQ(t.text(3), u8("二号库"));
    EXPECT_EQ(t.text(4), VoucherTotalText(Money::of("7")).text);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT BEI FROM DY_DJM")).toString(), remark);
    ASSERT_EQ(shown.pageCount(), 1);
    const QStringList head = shown.pages[0].texts(platform::report::Role::Head);
    EXPECT_TRUE(head.contains(u8("调出仓库：一号库"))) << head.join(u'|').toStdString();
    EXPECT_TRUE(head.contains(u8("调入仓库：二号库"))) << head.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_transfer_test
