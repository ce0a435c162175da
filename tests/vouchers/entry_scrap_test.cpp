// The scrap entry window driven through its controls on both engines: the
// head with its grounds, warehouse and remark, the save's checks (the add
// state's own blank-number text), the posted refusals and the print.

#include "vouchers/scrap/FrmPFD.h"

#include "masterdata/places/FrmCKGL.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"

#include "transfer_scrap_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_scrap_test {

using test::click;
using test::u8;

// The fixture adds only a way to open the window. The stored vouchers, stock rows, scripted
// dialogs and queries that the tests use come from the shared stock fixture.
class ScrapEntryTest : public test_rows::StockVoucherTest {
protected:
    // Each call builds a separate window on the same session and connections, so a second window
    // can show only what the first one has stored. The caller owns the window, and it goes at the
    // end of the test body.
    std::unique_ptr<FrmPFD> open() {
        auto w = std::make_unique<FrmPFD>(inst->session, inst->dbs);
        w->show();
        return w;
    }
};

TEST_P(ScrapEntryTest, HeadAndLinesAreSavedAndShownAgain) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("物资报废登记"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("P1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    dialogs.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& p) {
        p.LV1->selectLine(2);
        p.choose();
    });
    click(w->ImageButton1(FrmPFD::kWarehouseButton));
    EXPECT_EQ(w->TB1(7)->text(), QStringLiteral("02"));
    EXPECT_EQ(w->TB1(8)->text(), u8("二号库"));
    w->TB1(2)->setText(u8("经理批准 2026-3"));
    w->TB1(6)->setText(u8("受潮结块"));
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101002");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    typeCell(g, 1, 8, "4");
    typeCell(g, 1, 9, "2.5");
    // 4 × 2.5 gives 10, shown with two decimals.
    EXPECT_EQ(g.text(1, 10), QStringLiteral("10.00"));

    // The answer is queued before Ctrl+S, since the question comes up during the key press. One
    // Yes is enough for two texts: the second only reports the save.
    dialogs.answer(Answer::Yes);
    QTest::keyClick(w->TB1(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [P1202601001] 的凭单吗？"),
                                            u8("编号为 [P1202601001] 的凭单保存成功！")}));
    // The row is counted only if every column matches, so a single value stored in the wrong
    // column turns the 1 into 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDT WHERE BH=? AND WBH=? AND CBH=? AND BEI=? AND XZ=0 AND ZN=2026",
                    {QStringLiteral("P1202601001"), u8("经理批准 2026-3"), QStringLiteral("02"), u8("受潮结块")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDM WHERE BH=? AND WZBM=? AND SL=? AND JE=?",
                    {QStringLiteral("P1202601001"), QStringLiteral("0101002"), Money::of("4"), Money::of("10")}),
              1);

    // A window that never saw the typing shows what was really stored. The first window stays open
    // so that the two total texts can be compared.
    auto other = open();
    ASSERT_TRUE(other->openStored(QStringLiteral("P1202601001")));
    EXPECT_EQ(other->Label2(5)->text(), u8("[浏览状态]"));
    EXPECT_EQ(other->TB1(2)->text(), u8("经理批准 2026-3"));
    EXPECT_EQ(other->TB1(6)->text(), u8("受潮结块"));
    EXPECT_EQ(other->TB1(8)->text(), u8("二号库"));
    EXPECT_EQ(other->TB1(5)->text(), w->TB1(5)->text());
    EXPECT_FALSE(other->ImageButton1(FrmPFD::kWarehouseButton)->isEnabled());
    EXPECT_FALSE(other->TB1(0)->isEnabled());
}

TEST_P(ScrapEntryTest, SaveChecksAndTheirTexts) {
    // Declared before the window, so the captured reference is still valid while the window is
    // being destroyed.
    int reloads = 0;
    auto w = open();
    QObject::connect(w.get(), &VoucherEntryWindow::listReloadRequested, [&reloads] { ++reloads; });
    // Add state, blank number: its own short text, and the list shows the period again.
    w->TB1(0)->clear();
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，请输入凭单编号")}));
    // The warehouse was empty here too, yet only the number text came: the number is checked
    // first.
    EXPECT_EQ(reloads, 1);
    // No warehouse: refused without a reload.
    dialogs.clear();
    // A fresh voucher brings a number again. With the box still blank, the save would stop at the
    // number and never reach the warehouse check.
    w->addNew();
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，仓库名称不得为空，请选择仓库名称！")}));
    EXPECT_EQ(reloads, 1);

    // Edit state, blank number: the long text.
    const QString number = scrap("01", {test_rows::stockLine("0101001", "1", "5")});
    auto e = open();
    ASSERT_TRUE(e->openStored(number));
    click(e->ImageButton1(VoucherEntryWindow::Edit));
    dialogs.clear();
    // Box 7 holds the warehouse code. Emptying the code is enough for the refusal, although its
    // text speaks of the name.
    e->TB1(7)->clear();
    click(e->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，仓库名称不得为空，请选择仓库名称！")}));
    // The refusal comes before anything is written, so the stored head keeps warehouse 01.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDT WHERE BH=? AND CBH=?", {number, QStringLiteral("01")}), 1);
}

// Opened with the posted mark, the voucher refuses edit, delete and delete
// line; a voucher posted meanwhile elsewhere is refused by its stored flag.
TEST_P(ScrapEntryTest, PostedVoucherIsNeitherChangedNorDeleted) {
    // Five units go into stock first, because the engine below forbids negative stock and has to
    // post a scrap of one.
    stock("01", "0101001", "5", "50");
    const QString number = scrap("01", {test_rows::stockLine("0101001", "1", "10")});
    auto w = open();
    ASSERT_TRUE(w->openStored(number));
    // Editing starts before the posting, so this window still holds the voucher as unposted, and
    // only the flag in the database can refuse it.
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    ASSERT_EQ(w->state(), EntryState::Edit);
    {
        // The posting runs on a connection of its own, as from another workstation. The block
        // closes it before the window tries to save.
        db::Connection other = inst->openSet();
        ledger::StockEngine engine(other, ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::Scrap, idOf(VoucherKind::Scrap, number)).done());
    }
    // Taken after the posting, to show that neither refused action touches the books.
    const QStringList posted = bookRows();
    // 20 differs from the stored amount of 10, so the count of lines with 10 further down proves
    // that the edit was not written.
    typeCell(*w->MFG1, 1, 10, "20");
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), u8("对不起，编号为 [%1] 的凭单已经下账，不得修改！").arg(number));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.lastText(), u8("对不起，编号为 [%1] 的凭单已经下账，不得删除！").arg(number));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDM WHERE BH=? AND JE=?", {number, Money::of("10")}), 1);
    EXPECT_EQ(bookRows(), posted);
    expectStockConsistent();

    // Opened again, the mark refuses before any question.
    auto again = open();
    ASSERT_TRUE(again->openStored(number));
    EXPECT_TRUE(again->Check1(0)->isChecked());
    // The window is in the browse state here, yet DeleteLine gives the posted text: the mark is
    // looked at before the state. No answer is queued, so the refusal must be the only text.
    const struct {
        int button;
        const char* text;
    } refusals[] = {{VoucherEntryWindow::Edit, "对不起，编号为 [%1] 的凭单已经下账，不得修改！"},
                    {VoucherEntryWindow::Delete, "对不起，编号为 [%1] 的凭单已经下账，不得删除！"},
                    {VoucherEntryWindow::DeleteLine, "对不起，编号为 [%1] 的凭单已经下账，不得删除！"}};
    for (const auto& r : refusals) {
        dialogs.clear();
        click(again->ImageButton1(r.button));
        EXPECT_EQ(dialogs.texts(), QStringList({u8(r.text).arg(number)}));
    }
}

// The print: the remark goes where the printed form names the grounds
// (GLMC), whole; the warehouse beside it.
TEST_P(ScrapEntryTest, PrintCarriesTheRemarkWhole) {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    auto w = open();
    click(w->ImageButton1(VoucherEntryWindow::Print));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得进行打印！")}));

    const QString remark = QString(150, QChar(u'霉'));
    // The voucher is made without a remark and the long text is written straight to the table, so
    // the test covers loading and printing, not typing. At 150 characters, a cut anywhere on the
    // way makes the comparisons fail.
    const QString number = scrap("01", {test_rows::stockLine("0101001", "2", "9")}, "");
    set().exec(QStringLiteral("UPDATE PFDT SET BEI=? WHERE BH=?"), {remark, number});
    ASSERT_TRUE(w->openStored(number));
    EXPECT_EQ(w->TB1(6)->text(), remark);
    dialogs.clear();
    platform::report::Document shown;
    // The capture must be set before Ctrl+P, because the preview opens during the key press.
    test::capturePreview(dialogs, shown);
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    // The print leaves its head row in DY_DJT on the common connection. The values are checked
    // there first and then on the captured page.
    db::Statement t(common(), QStringLiteral("SELECT ZL, GLMC, CMC FROM DY_DJT"));
    t.exec();
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text(0), u8("物资报废"));
    EXPECT_EQ(t.text(1), remark);
    EXPECT_EQ(t.text(2), u8("一号库"));
    // Fatal on purpose: the next line indexes the first page.
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_TRUE(shown.pages[0].texts(platform::report::Role::Head).contains(u8("仓库：一号库")));
}

// Without this the TEST_P bodies would not run. Each is run once per engine, with the engine's
// name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, ScrapEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_scrap_test
