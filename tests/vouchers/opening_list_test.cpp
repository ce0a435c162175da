// The opening-balance list driven through its controls on both engines: the
// road from a saved voucher through the blocked month-end, posting and the
// month-end into a period where add, post and cancel are refused; a run of
// cancels that a negative-stock refusal ends; the print's rows and page; the
// query; and the menu item. A voucher whose warehouse row is gone is a row of
// the shared list suite.

#include "vouchers/opening/FrmBEIFGL.h"

#include "accountsets/month_end.h"
#include "platform/report/page_model.h"
#include "vouchers/commands.h"
#include "vouchers/opening/FrmBEICX.h"
#include "vouchers/opening/FrmBEIF.h"
#include "vouchers/opening/opening_print.h"

#include "opening_fixture.h"
#include "start/main_window_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace opening_list_test {

using opening_rows::line;
using test::click;
using test::u8;

const QString kPostQuestion = QStringLiteral("您确认要将选中的凭单进行下账处理增加库存吗？");
const QString kUnpostQuestion = QStringLiteral("您确认要将选中的凭单进行取消下账处理减少库存吗？");

class OpeningListTest : public opening_rows::OpeningTest {
protected:
    std::unique_ptr<FrmBEIFGL> open() {
        auto w = std::make_unique<FrmBEIFGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }
    static void selectOnly(FrmBEIFGL& w, std::initializer_list<int> lines) {
        w.LVL->clearSelection();
        for (int l : lines) w.LVL->selectLine(l);
    }
    qint64 printRows(const char* table) {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
};

TEST_P(OpeningListTest, OpeningThenMonthEnd) {
    const QString number = saveVoucher({line("0101001", "10", "12.3456", "123.4560", "20", "250", "10", "126.544"),
                                        line("0101002", "4", "5", "20")});
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZN FROM QCYET WHERE BH = ?"), {number}).toInt(), 2025);
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZY FROM QCYET WHERE BH = ?"), {number}).toInt(), 12);

    // Unposted, it holds the month-end back.
    accountsets::MonthEndResult closed = accountsets::CloseMonth(inst->session, inst->dbs);
    EXPECT_EQ(closed.outcome, accountsets::MonthEndOutcome::Blocked);
    EXPECT_EQ(closed.message, u8("对不起，期初余额单据存在未下账凭单，请下账！\r\r月结暂停！"));
    EXPECT_EQ(inst->session.CurMonth, QStringLiteral("1"));

    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("账面库存初始化"));
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), number);
    EXPECT_EQ(w->LVL->text(1, 2), QStringLiteral("2026-01-05"));
    EXPECT_EQ(w->LVL->text(1, 5), u8("一号库"));
    selectOnly(*w, {1});
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(7));
    EXPECT_EQ(dialogs.texts(), QStringList{kPostQuestion});
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|10.0000|123.4560"), u8("0101002|01|4.0000|20.0000")}));
    expectBookMatchesVouchers();
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));

    closed = accountsets::CloseMonth(inst->session, inst->dbs);
    EXPECT_EQ(closed.outcome, accountsets::MonthEndOutcome::Closed);
    EXPECT_EQ(inst->session.CurYear, QStringLiteral("2026"));
    EXPECT_EQ(inst->session.CurMonth, QStringLiteral("2"));

    // In February: add, post and cancel are refused; post and cancel ask first.
    const QStringList book = bookRows();
    auto later = open();
    ASSERT_EQ(later->LVL->lineCount(), 1);  // every period is listed
    dialogs.clear();
    click(later->ImageButton1(5));
    selectOnly(*later, {1});
    dialogs.answer(Answer::Yes);
    click(later->ImageButton1(8));
    selectOnly(*later, {1});
    dialogs.answer(Answer::Yes);
    click(later->ImageButton1(7));
    EXPECT_EQ(dialogs.texts(), QStringList({StartPeriodOnlyText(), kUnpostQuestion, StartPeriodOnlyText(),
                                           kPostQuestion, StartPeriodOnlyText()}));
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    EXPECT_EQ(bookRows(), book);
    EXPECT_EQ(flags(), QStringList{number + QStringLiteral("=1")});
    expectBookMatchesVouchers();

    // Browse, print and query still work.
    dialogs.clear();
    QString shown;
    dialogs.onModalWindow<FrmBEIF>([&](FrmBEIF& e) {
        shown = e.storedNumber();
        EXPECT_EQ(e.state(), EntryState::Browse);
        EXPECT_TRUE(e.Check1(0)->isChecked());
    });
    selectOnly(*later, {1});
    click(later->ImageButton1(4));
    EXPECT_EQ(shown, number);
    selectOnly(*later, {1});
    click(later->ImageButton1(1));
    EXPECT_EQ(dialogs.modalShown().size(), 2);  // the entry window, then the preview
    EXPECT_EQ(printRows("DY_BEIM"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    dialogs.onModalWindow<FrmBEICX>([&](FrmBEICX& d) {
        EXPECT_TRUE(d.ImageButton1(2)->isVisible());
        d.TB1(0)->setText(QStringLiteral("F12026"));
        d.DTP1(0)->setDate(QDate(2026, 1, 1));
        d.DTP1(1)->setDate(QDate(2026, 1, 31));
        click(d.ImageButton1(2));
        EXPECT_EQ(later->LVL->lineCount(), 1);
        d.TB1(1)->setText(u8("二号"));
        click(d.ImageButton1(2));
    });
    click(later->ImageButton1(2));
    EXPECT_EQ(later->LVL->lineCount(), 0);
}

// Three posted vouchers cancelled together; the second would take stock below
// zero: the first is cancelled, the second and third stay posted.
TEST_P(OpeningListTest, NegativeStockRefusalEndsTheCancelRun) {
    const QString a = saveVoucher({line("0101001", "5", "2", "10")});
    const QString b = saveVoucher({line("0101002", "10", "3", "30")});
    const QString c = saveVoucher({line("0101001", "1", "2", "2")});
    // A correcting voucher takes 6 bags of 0101002 out again.
    const QString d = saveVoucher({line("0101002", "-6", "3", "-18")});
    {
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        for (const QString& n : {a, b, c, d}) ASSERT_TRUE(engine.post(VoucherKind::OpeningBalance, idOf(n)).done());
    }
    const auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 4);
    selectOnly(*w, {1, 2, 3});
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(8));
    EXPECT_EQ(dialogs.texts(), QStringList({kUnpostQuestion, ledger::negativeStockText()}));
    EXPECT_EQ(flags(), QStringList({a + QStringLiteral("=0"), b + QStringLiteral("=1"), c + QStringLiteral("=1"),
                                    d + QStringLiteral("=1")}));
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|1.0000|2.0000"), u8("0101002|01|4.0000|12.0000")}));
    expectBookMatchesVouchers();
    EXPECT_EQ(w->LVL->text(1, 1), QString());
    EXPECT_EQ(w->LVL->text(2, 1), u8("√"));

    // A posted voucher selected for posting is refused by its mark and the run goes on.
    dialogs.clear();
    selectOnly(*w, {1, 2});
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(7));
    EXPECT_EQ(dialogs.texts(), QStringList({kPostQuestion, u8("对不起，凭单已经下账，不得重复下账！")}));
    EXPECT_EQ(flags().first(), a + QStringLiteral("=1"));
    expectBookMatchesVouchers();
}

// The print rows: quantities times the material's factor, amounts times the
// exchange factor, the price from the printed figures; a material missing
// from the catalogues prints with factor 1 and keeps its line on the page.
TEST_P(OpeningListTest, PrintConvertsByFactorAndExchangeFactor) {
    set().exec(QStringLiteral("UPDATE WZLB SET XS = ? WHERE WZBM = ?"), {Money::of("2.5"), QStringLiteral("0101001")});
    inst->session.ExchangeFactor = Money::of("1.5");
    const QString number = saveVoucher({line("0101001", "4", "2.5", "10", "8", "20", "2", "5"),
                                        line("0109999", "0", "0", "7", "1", "3", "0", "0")});
    OpeningPrintHead head;
    head.number = number;
    head.date = QDate(2026, 1, 5);
    head.maker = u8("张三");
    head.totalText = u8("很长的大写金额").repeated(20);
    head.warehouseName = u8("一号库");
    platform::report::PreparedReport p;
    {
        db::Transaction tx(common());
        FillOpeningPrintTables(common(), set(), inst->session, head);
        p = platform::report::prepareReport(common(), OpeningReportRequest(inst->session, set(), number));
        tx.commit();
    }
    QStringList rows;
    db::Statement s(common(), QStringLiteral("SELECT WZBM, SL, DJ, JE, RSL, RJE, LSL, LJE FROM DY_BEIM ORDER BY WZBM"));
    s.exec({});
    while (s.next()) {
        QStringList cells{s.text(0)};
        for (int c = 1; c < 8; ++c) cells << s.money(c).toString(4);
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, QStringList({u8("0101001|10.0000|1.5000|15.0000|20.0000|30.0000|5.0000|7.5000"),
                                 u8("0109999|0.0000|0.0000|10.5000|1.0000|4.5000|0.0000|0.0000")}));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT DJE FROM DY_BEIT")).toString().size(), 100);

    ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
    ASSERT_EQ(p.document.pageCount(), 1);
    const platform::report::Page& page = p.document.pages[0];
    using platform::report::Role;
    EXPECT_EQ(page.texts(Role::Title), QStringList{u8("物 资 期 初 余 额 凭 单")});
    EXPECT_EQ(page.texts(Role::Heading).size(), 11);
    ASSERT_EQ(page.dataRows().size(), 2u);
    EXPECT_EQ(page.cell(0, QStringLiteral("WZMC")), u8("螺纹钢"));
    EXPECT_EQ(page.cell(0, QStringLiteral("SL")), QStringLiteral("10.0000"));
    EXPECT_EQ(page.cell(0, QStringLiteral("DJ")), QStringLiteral("1.500"));
    EXPECT_EQ(page.cell(0, QStringLiteral("LJE")), QStringLiteral("7.50"));
    EXPECT_EQ(page.cell(1, QStringLiteral("WZBM")), QStringLiteral("0109999"));
    EXPECT_EQ(page.cell(1, QStringLiteral("WZMC")), QString());
    EXPECT_EQ(page.texts(Role::Total), (QStringList{QStringLiteral("合        计"), "10.0000", "25.50", "21.0000",
                                                    "34.50", "5.0000", "7.50"}));

    // A number that is not stored is refused before anything is written.
    auto w = open();
    head.number = QStringLiteral("F1202601999");
    EXPECT_EQ(PrintOpeningVoucher(w.get(), inst->session, inst->dbs, head), prints::PrintOutcome::NotSaved);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，当前凭单没有保存，不得进行打印！")});
}

// A connection lost before the print, the account set's or the common one,
// reads as the lost connection at the first try and at the next.
TEST_P(OpeningListTest, APrintAfterALostConnectionReadsAsTheLostConnection) {
    const QString number = saveVoucher({line("0101001", "4", "2.5", "10", "8", "20", "2", "5")});
    OpeningPrintHead head;
    head.number = number;
    for (const bool common : {false, true}) {
        SCOPED_TRACE(common ? "the common database" : "the account set");
        ASSERT_EQ(inst->openDatabases(inst->session, inst->dbs), QString());
        auto w = open();
        inst->dropConnection(common ? inst->dbs.CommonDatabase : inst->dbs.AccountSetDatabase);
        dialogs.clear();
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(PrintOpeningVoucher(w.get(), inst->session, inst->dbs, head), prints::PrintOutcome::Failed);
        EXPECT_EQ(dialogs.texts(), QStringList(2, db::connectionLostText()));
        EXPECT_TRUE(dialogs.modalShown().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace opening_list_test
