// The stocktake windows driven through their controls on both engines: the
// count sheet and its save, the gain and loss list posting and cancelling
// rows by ID through the stock engine, the row editor, the query and the
// print, and the menu item that opens the list.

#include <gtest/gtest.h>

#include <QTest>

#include "common/voucher_number.h"
#include "ledger/posting.h"
#include "master_rows.h"
#include "masterdata/places/FrmCKGL.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "start/main_window_fixture.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"
#include "vouchers/commands.h"
#include "vouchers/stocktake/FrmPYK.h"
#include "vouchers/stocktake/FrmPYKCXP.h"
#include "vouchers/stocktake/FrmPYKE.h"
#include "vouchers/stocktake/FrmPYKGL.h"
#include "vouchers/stocktake/stocktake_rows.h"
#include "vouchers/voucher_store.h"

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace stocktake_test {

using test::click;
using test::u8;

const QString kSaved = u8("库存盘点过程已经保存，请进行下账，下账后库存才会发生变化！");
const QString kSaveQuestion =
    u8("如果盘点数量和金额同库存不符，系统会自动进行盘盈或盘亏处理，与库存完全一致的将不做处理。") + QChar(u'\r') +
    u8("注意：如果数量和金额不是同时增减，系统以数量为准！") + QChar(u'\r') + QChar(u'\r') +
    u8("您确认要将盘点结果进行保存吗？");
const QString kOverwrite = u8("对不起，名称为 [一号库] 的仓库在 [2026 - 1] 已经进行了盘点但没有进行下账。") +
                           QChar(u'\r') + u8("您确认要将盘点结果覆盖吗？");
const QString kPostedInPeriod =
    u8("对不起，[2026 - 1] 名称为 [一号库] 的仓库盘点中存在已经下账的物资，当前月不允许再次进行库存盘点！");
const QString kPostedNoEdit = u8("对不起，当前盘点信息已经下账，不得进行修改！");

Fields line(const char* code, const char* quantity, const char* amount) {
    return {{"WZBM", u8(code)},
            {"SL", Money::of(quantity)},
            {"DJ", Money()},
            {"JE", Money::of(amount)},
            {"BEI", QString()}};
}

// The nine cases of the row decision: the quantity decides whenever it
// differs, the amount only when the quantities agree; SL and JE are unsigned.
TEST(StocktakeDecision, NineCases) {
    struct Case {
        const char* countedQuantity;
        const char* countedAmount;
        const char* kind;
        const char* quantity;
        const char* amount;
    };
    // Book: 10 for 100.
    const Case cases[] = {
        {"12", "120", "盘盈", "2", "20"}, {"8", "80", "盘亏", "2", "20"},     {"10", "100", "无", "0", "0"},
        {"12", "90", "盘盈", "2", "10"},  {"8", "110", "盘亏", "2", "10"},    {"12", "100", "盘盈", "2", "0"},
        {"8", "100", "盘亏", "2", "0"},   {"10", "99.5", "盘亏", "0", "0.5"}, {"10", "100.0001", "盘盈", "0", "0.0001"},
    };
    for (const Case& c : cases) {
        const stocktake::Difference d = stocktake::decide(Money::of("10"), Money::of("100"),
                                                          Money::of(c.countedQuantity), Money::of(c.countedAmount));
        EXPECT_EQ(d.kind, u8(c.kind)) << c.countedQuantity << " " << c.countedAmount;
        EXPECT_EQ(d.quantity, Money::of(c.quantity)) << c.countedQuantity << " " << c.countedAmount;
        EXPECT_EQ(d.amount, Money::of(c.amount)) << c.countedQuantity << " " << c.countedAmount;
    }
}

class StocktakeTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        inst->session.CurSetCode = QStringLiteral("1");
        material("A", "螺纹钢");
        material("B", "水泥");
        material("C", "砂石");
        partner(Master::Warehouse, "01", "一号库");
        partner(Master::Warehouse, "02", "二号库");
        // W holds A 10 / 123.4567, B 4 / 20, C 5 / 50.1234 from a posted stock-in of last December.
        inst->session.CurYear = QStringLiteral("2025");
        inst->session.CurMonth = QStringLiteral("12");
        const VoucherKindDescription& stockIn = voucherKind(VoucherKind::StockIn);
        const VoucherData v = test::makeVoucher(
            stockIn,
            {{"ZL", u8("采购入库")}, {"GBH", QString()}, {"CBH", u8("01")}, {"RQ", QDate(2025, 12, 15)},
             {"ZD", u8("张三")}, {"FKBH", QString()}, {"FK", Money()}},
            {line("A", "10", "123.4567"), line("B", "4", "20"), line("C", "5", "50.1234")}, &set(), &inst->session);
        const SaveResult r = SaveVoucher(set(), inst->session, stockIn, v);
        ASSERT_TRUE(r) << r.message.toStdString();
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        const qint64 id = set().scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {r.number}).toLongLong();
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, id).done());
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }

    QStringList bookRows() const { return VoucherWindowTest::bookRows(4); }

    // PYK as text rows: warehouse, period, material, kind, SL, JE, posted.
    QStringList stocktakeRows() {
        QStringList rows;
        db::Statement s(set(), QStringLiteral("SELECT CKBH, ZN, ZY, WZBM, ZL, SL, JE, SHBIT FROM PYK "
                                              "ORDER BY CKBH, ZN, ZY, WZBM, ID"));
        s.exec({});
        while (s.next())
            rows << QStringList{s.text(0),
                                QString::number(s.integer(1)) + u'-' + QString::number(s.integer(2)),
                                s.text(3),
                                s.text(4),
                                s.money(5).toPlainString(),
                                s.money(6).toPlainString(),
                                QString::number(s.integer(7))}
                        .join(u'|');
        return rows;
    }

    qint64 pykRow(const char* warehouse, int year, int month, const char* code, const char* kind, const char* sl,
                  const char* je, bool posted) {
        return test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("PYK"),
                               {{"WZBM", u8(code)},
                                {"CKBH", u8(warehouse)},
                                {"SL", Money::of(sl)},
                                {"JE", Money::of(je)},
                                {"ZN", year},
                                {"ZY", month},
                                {"BEI", QString()},
                                {"ZL", u8(kind)},
                                {"RQ", QDate(year, month, 20)},
                                {"ZD", u8("李四")},
                                {"SH", QString()},
                                {"SHBIT", db::Flag{posted}}});
    }

    std::unique_ptr<FrmPYKGL> open() {
        auto w = std::make_unique<FrmPYKGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // Picks the warehouse in the count sheet through the warehouse list.
    void pick(FrmPYK& sheet, const char* code) {
        dialogs.onModalWindow<masterdata::FrmCKGL>([code](masterdata::FrmCKGL& w) {
            for (int l = 1; l <= w.LV1->lineCount(); ++l)
                if (w.LV1->text(l, 0) == u8(code)) w.LV1->selectLine(l);
            w.choose();
        });
        click(sheet.IB2);
    }

    // Types into a count cell through the floating editor.
    static void type(FrmPYK& sheet, int row, int col, const QString& text) {
        sheet.MFG1->setCurrent(row, col);
        QLineEdit* editor = sheet.MFG1->editor();
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
    }

    // Counts warehouse 01 on the sheet opened from the list: `typing` types
    // after "&D 盘 点"; the save question is answered Yes and, when asked,
    // the overwrite question with `overwrite`.
    void count(FrmPYKGL& list, const std::function<void(FrmPYK&)>& typing,
               std::optional<Answer> overwrite = std::nullopt) {
        dialogs.onModalWindow<FrmPYK>([&](FrmPYK& sheet) {
            pick(sheet, "01");
            click(sheet.ImageButton1(FrmPYK::Count));
            typing(sheet);
            dialogs.answer(Answer::Yes);
            if (overwrite) dialogs.answer(*overwrite);
            click(sheet.ImageButton1(FrmPYK::Save));
        });
        click(list.ImageButton1(VoucherManagementList::Add));
    }

    int lineOf(FrmPYKGL& w, const char* code) {
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (w.LVL->text(l, 0) == u8(code)) return l;
        return 0;
    }

    test::ScriptedDialogs dialogs;
};

// The count of the issue: A counted up, B down, C unchanged; the saved rows,
// their posting to the exact counted figures, and the cancelling back.
TEST_P(StocktakeTest, CountPostAndCancel) {
    const QStringList before = bookRows();
    ASSERT_EQ(before, QStringList({u8("A|01|10.0000|123.4567"), u8("B|01|4.0000|20.0000"), u8("C|01|5.0000|50.1234")}));
    auto w = open();
    EXPECT_EQ(w->LVL->lineCount(), 0);
    EXPECT_FALSE(w->LVR->isVisible());

    count(*w, [&](FrmPYK& sheet) {
        ASSERT_EQ(sheet.MFG1->rows(), 4);
        EXPECT_EQ(sheet.MFG1->text(1, 9), u8("123.46"));
        EXPECT_EQ(sheet.MFG1->text(1, 11), u8("123.46"));
        type(sheet, 1, 10, u8("12"));
        type(sheet, 1, 11, u8("150"));
        type(sheet, 2, 10, u8("3"));
        type(sheet, 2, 11, u8("14.5"));
        sheet.recomputeTotal();
        // 150 + 14.5 + 50.1234 = 214.6234, shown to the cent.
        EXPECT_TRUE(sheet.TB1(5)->text().endsWith(u8("214.62"))) << sheet.TB1(5)->text().toStdString();
    });
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您可以对库存盘点数量和金额进行修改！"), kSaveQuestion, kSaved}));
    EXPECT_EQ(stocktakeRows(), QStringList({u8("01|2026-1|A|盘盈|2|26.5433|0"), u8("01|2026-1|B|盘亏|1|5.5|0")}));
    EXPECT_EQ(bookRows(), before);
    ASSERT_EQ(w->LVL->lineCount(), 2);
    const int a = lineOf(*w, "A");
    const int b = lineOf(*w, "B");
    EXPECT_EQ(w->LVL->text(a, 3), u8("Y"));
    EXPECT_EQ(w->LVL->text(b, 4), u8("K"));
    EXPECT_EQ(w->LVL->text(a, 12), u8("26.54"));

    dialogs.clear();
    w->LVL->selectLine(1);
    w->LVL->selectLine(2);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将选中的盘点信息下账改变库存吗？")});
    // The stored difference moves the stock, not the list's two-decimal text.
    EXPECT_EQ(bookRows(),
              QStringList({u8("A|01|12.0000|150.0000"), u8("B|01|3.0000|14.5000"), u8("C|01|5.0000|50.1234")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 2), u8("√"));

    dialogs.clear();
    w->LVL->selectLine(1);
    w->LVL->selectLine(2);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Unpost));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将选中的盘点信息取消下账改变库存吗？")});
    EXPECT_EQ(bookRows(), before);
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 2), QString());
}

// Counting needs a warehouse; an untouched sheet writes nothing; an emptied
// count cell counts 0 and a cell beginning with a number counts that number.
TEST_P(StocktakeTest, SheetRefusalsUntouchedRowsAndCellTexts) {
    auto w = open();
    dialogs.onModalWindow<FrmPYK>([&](FrmPYK& sheet) {
        EXPECT_EQ(sheet.TB1(3)->text(), u8("张三"));
        click(sheet.ImageButton1(FrmPYK::Count));
        sheet.MFG1->setCurrent(1, 10);
        EXPECT_FALSE(sheet.MFG1->editor()->isVisible());
        click(sheet.ImageButton1(FrmPYK::Save));
        EXPECT_TRUE(sheet.isVisible());
    });
    click(w->ImageButton1(VoucherManagementList::Add));
    const QString noWarehouse = u8("对不起，请选择需要进行库存盘点的仓库！");
    EXPECT_EQ(dialogs.texts(), QStringList({noWarehouse, noWarehouse}));

    dialogs.clear();
    count(*w, [](FrmPYK&) {});
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您可以对库存盘点数量和金额进行修改！"), kSaveQuestion, kSaved}));
    EXPECT_TRUE(stocktakeRows().isEmpty());

    dialogs.clear();
    count(*w, [&](FrmPYK& sheet) {
        type(sheet, 1, 10, QString());   // A: quantity emptied, amount kept: a loss of all 10
        type(sheet, 2, 10, u8("12t"));  // B: 12 from "12t"
        type(sheet, 3, 11, u8("abc"));   // C: the amount counts 0
    });
    EXPECT_EQ(stocktakeRows(), QStringList({u8("01|2026-1|A|盘亏|10|0|0"), u8("01|2026-1|B|盘盈|8|0|0"),
                                            u8("01|2026-1|C|盘亏|0|50.1234|0")}));
}

// A counted figure beyond the money range is shown at once, marks its line,
// and the save is refused naming the line; nothing is written.
TEST_P(StocktakeTest, ACountBeyondTheMoneyRangeIsRefusedNamingItsLine) {
    auto w = open();
    dialogs.onModalWindow<FrmPYK>([&](FrmPYK& sheet) {
        pick(sheet, "01");
        click(sheet.ImageButton1(FrmPYK::Count));
        dialogs.clear();
        type(sheet, 2, 10, u8("99999999999999999999"));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("数量或金额超出范围")});
        EXPECT_TRUE(sheet.MFG1->isMarked(2));
        type(sheet, 3, 11, u8("99999999999999999999"));
        dialogs.clear();
        click(sheet.ImageButton1(FrmPYK::Save));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("第 2 行：数量或金额超出范围")});
        EXPECT_TRUE(sheet.MFG1->isMarked(3));
        EXPECT_TRUE(sheet.isVisible());
    });
    click(w->ImageButton1(VoucherManagementList::Add));
    EXPECT_TRUE(stocktakeRows().isEmpty());
}

// A second count replaces the unposted count of the warehouse and period
// only; a posted row of the warehouse and period refuses it, also for a
// material that is not on the sheet.
TEST_P(StocktakeTest, ReplacingACount) {
    pykRow("02", 2026, 1, "A", "盘盈", "1", "1", false);
    pykRow("01", 2025, 12, "A", "盘盈", "7", "7", true);
    auto w = open();
    count(*w, [&](FrmPYK& sheet) { type(sheet, 1, 10, u8("11")); });
    const QStringList others = {u8("01|2025-12|A|盘盈|7|7|1"), u8("02|2026-1|A|盘盈|1|1|0")};
    EXPECT_EQ(stocktakeRows(), QStringList({others[0], u8("01|2026-1|A|盘盈|1|0|0"), others[1]}));

    // No to the overwrite question: nothing written.
    dialogs.clear();
    count(
        *w, [&](FrmPYK& sheet) { type(sheet, 2, 10, u8("5")); }, Answer::No);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您可以对库存盘点数量和金额进行修改！"), kSaveQuestion, kOverwrite}));
    EXPECT_EQ(stocktakeRows(), QStringList({others[0], u8("01|2026-1|A|盘盈|1|0|0"), others[1]}));

    dialogs.clear();
    count(
        *w, [&](FrmPYK& sheet) { type(sheet, 2, 10, u8("5")); }, Answer::Yes);
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您可以对库存盘点数量和金额进行修改！"), kSaveQuestion, kOverwrite, kSaved}));
    EXPECT_EQ(stocktakeRows(), QStringList({others[0], u8("01|2026-1|B|盘盈|1|0|0"), others[1]}));

    // A posted row of material D, which W does not stock, refuses the count.
    pykRow("01", 2026, 1, "D", "盘盈", "1", "1", true);
    const QStringList before = stocktakeRows();
    dialogs.clear();
    dialogs.onModalWindow<FrmPYK>([&](FrmPYK& sheet) {
        pick(sheet, "01");
        click(sheet.ImageButton1(FrmPYK::Count));
        type(sheet, 3, 10, u8("1"));
        dialogs.answer(Answer::Yes);
        click(sheet.ImageButton1(FrmPYK::Save));
        EXPECT_TRUE(sheet.isVisible());
    });
    click(w->ImageButton1(VoucherManagementList::Add));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您可以对库存盘点数量和金额进行修改！"), kSaveQuestion, kPostedInPeriod}));
    EXPECT_EQ(stocktakeRows(), before);
}

// The save is one transaction: an insert that fails after the earlier count
// was removed leaves the earlier count in place, with the failure shown.
TEST_P(StocktakeTest, FailedSaveChangesNothing) {
    pykRow("01", 2026, 1, "C", "盘盈", "1", "1", false);
    const QStringList before = stocktakeRows();
    auto w = open();
    test::refuse(set(), QStringLiteral("PYK"), QStringLiteral("INSERT"));
    count(
        *w, [&](FrmPYK& sheet) { type(sheet, 1, 10, u8("11")); }, Answer::Yes);
    test::allow(set(), QStringLiteral("PYK"));
    ASSERT_EQ(dialogs.texts().size(), 4);
    EXPECT_EQ(dialogs.texts()[3], db::unforeseenFailureText());
    EXPECT_EQ(stocktakeRows(), before);
}

// A row posted from another workstation after the list filled: the list's
// posting and the editor's save are refused by the stored flag.
TEST_P(StocktakeTest, RowPostedElsewhere) {
    const qint64 id = pykRow("01", 2026, 1, "A", "盘盈", "2", "26.5433", false);
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 2), QString());
    {
        db::Connection other = inst->openSet();
        ledger::StockEngine engine(other, ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::Stocktake, id).done());
    }
    const QStringList posted = bookRows();
    EXPECT_EQ(posted[0], u8("A|01|12.0000|150.0000"));

    w->LVL->selectLine(1);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您确认要将选中的盘点信息下账改变库存吗？"),
                           u8("对不起，仓库名称为 [一号库] 物资编码为 [A] 的盘点信息已经经过下账，不得再次下账！")}));
    EXPECT_EQ(bookRows(), posted);
    EXPECT_TRUE(test::stockDifferences(set()).empty());

    // The editor opened from a list that still shows the row unposted.
    pykRow("01", 2026, 1, "B", "盘亏", "1", "5.5", false);
    w->command(VoucherManagementList::Refresh);
    const int b = lineOf(*w, "B");
    w->LVL->selectLine(b);
    const qint64 bid = w->LVL->recordId(b);
    dialogs.clear();
    dialogs.onModalWindow<FrmPYKE>([&](FrmPYKE& e) {
        EXPECT_EQ(e.TB1(0)->text(), u8("B"));
        EXPECT_EQ(e.TB1(2)->text(), u8("一号库"));
        EXPECT_TRUE(e.Option1(1)->isChecked());
        EXPECT_FALSE(e.Check1->isChecked());
        {
            db::Connection other = inst->openSet();
            ledger::StockEngine engine(other, ledger::NegativeStock::Forbidden);
            ASSERT_TRUE(engine.post(VoucherKind::Stocktake, bid).done());
        }
        click(e.ImageButton1(2));
        EXPECT_TRUE(e.isVisible());
    });
    click(w->ImageButton1(VoucherManagementList::Browse));
    EXPECT_EQ(dialogs.texts(), QStringList{kPostedNoEdit});
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// Posting several rows: a loss beyond the stock is refused alone, the next
// row is still posted; cancelling a row of an earlier month is refused.
TEST_P(StocktakeTest, RefusalEndsOnlyThatRow) {
    pykRow("01", 2026, 1, "A", "盘亏", "11", "1", false);
    pykRow("01", 2026, 1, "B", "盘盈", "1", "0.5", false);
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 2);
    w->LVL->selectLine(1);
    w->LVL->selectLine(2);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您确认要将选中的盘点信息下账改变库存吗？"),
                           u8("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！")}));
    EXPECT_EQ(bookRows(), QStringList({u8("A|01|10.0000|123.4567"), u8("B|01|5.0000|20.5000"),
                                        u8("C|01|5.0000|50.1234")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(lineOf(*w, "A"), 2), QString());
    EXPECT_EQ(w->LVL->text(lineOf(*w, "B"), 2), u8("√"));

    inst->session.CurMonth = QStringLiteral("2");
    dialogs.clear();
    w->LVL->selectLine(lineOf(*w, "B"));
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Unpost));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您确认要将选中的盘点信息取消下账改变库存吗？"),
                           u8("对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// The editor: the stored figures are kept when left as shown, negatives and
// figures beyond the money range are refused, Ctrl+D switches the kind, and the list then shows every period.
TEST_P(StocktakeTest, EditorChangesAnUnpostedRow) {
    pykRow("01", 2025, 12, "C", "盘盈", "1", "1", false);
    const qint64 id = pykRow("01", 2026, 1, "A", "盘盈", "2", "12.3456", false);
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 1);
    w->LVL->selectLine(1);
    dialogs.onModalWindow<FrmPYKE>([&](FrmPYKE& e) {
        EXPECT_EQ(e.TB1(4)->text(), u8("12.35"));
        EXPECT_FALSE(e.TB1(3)->isEnabled());
        click(e.ImageButton1(1));
        EXPECT_TRUE(e.TB1(3)->isEnabled());
        e.TB1(3)->setText(u8("-1"));
        click(e.ImageButton1(2));
        e.TB1(4)->setText(u8("99999999999999999999"));
        click(e.ImageButton1(2));
        e.TB1(4)->setText(u8("12.35"));
        EXPECT_EQ(e.TB1(5)->maxLength(), 100);  // PYK.BEI
        e.TB1(3)->setText(u8("3"));
        QTest::keyClick(&e, Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(e.Option1(1)->isChecked());
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_FALSE(e.isVisible());
    });
    click(w->ImageButton1(VoucherManagementList::Browse));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("您可以对盘点的形式和数量金额进行修改！"), u8("对不起，数量和金额不得为负数！"),
                           u8("数量或金额超出范围"), u8("您确认要保存盘点信息的修改吗？"),
                           u8("库存盘点信息修改保存完毕！")}));
    const auto stored = stocktake::loadRow(set(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, u8("盘亏"));
    EXPECT_EQ(stored->quantity, Money::of("3"));
    EXPECT_EQ(stored->amount, Money::of("12.3456"));
    EXPECT_EQ(w->LVL->lineCount(), 2);

    // With nothing selected the editor opens empty and offers no save.
    dialogs.clear();
    w->command(VoucherManagementList::Refresh);
    dialogs.onModalWindow<FrmPYKE>([](FrmPYKE& e) {
        EXPECT_TRUE(e.TB1(0)->text().isEmpty());
        EXPECT_FALSE(e.ImageButton1(2)->isEnabled());
    });
    click(w->ImageButton1(VoucherManagementList::Browse));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Rows whose material or warehouse left the account set still list, post
// and delete; a posted row is not deleted.
TEST_P(StocktakeTest, RowsOfMissingMastersListPostAndDelete) {
    const qint64 gone = pykRow("01", 2026, 1, "X", "盘盈", "2", "4", false);
    pykRow("09", 2026, 1, "A", "盘盈", "1", "1", false);
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 2);
    const int x = lineOf(*w, "X");
    EXPECT_EQ(w->LVL->text(x, 1), QString());
    w->LVL->selectLine(x);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_TRUE(bookRows().contains(u8("X|01|2.0000|4.0000")));
    EXPECT_TRUE(test::stockDifferences(set()).empty());

    dialogs.clear();
    w->LVL->selectLine(lineOf(*w, "X"));
    click(w->ImageButton1(VoucherManagementList::Delete));
    EXPECT_EQ(dialogs.texts(),
              QStringList{u8("对不起，仓库名称为 [一号库] 物资编码为 [X] 的盘点信息已经经过下账，不得删除！")});
    EXPECT_TRUE(stocktake::loadRow(set(), gone));

    dialogs.clear();
    w->LVL->clearSelection();
    w->LVL->selectLine(lineOf(*w, "A"));
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Delete));
    EXPECT_EQ(dialogs.texts(),
              QStringList{u8("凭单一旦删除，数据将不复存在，您确认要删除仓库名称为 [] 物资编码为 [A] 的盘点信息吗？")});
    EXPECT_EQ(w->LVL->lineCount(), 1);
}

// The query dialog: a kind and a date range over every period; the print
// writes DY_PD with the accounting unit and the factor.
TEST_P(StocktakeTest, QueryAndPrint) {
    set().exec(QStringLiteral("UPDATE WZLB SET XS = ?, JZDW = ? WHERE WZBM = ?"),
               {Money::of("2"), u8("千克"), u8("A")});
    pykRow("01", 2025, 12, "A", "盘盈", "3.5", "100", true);
    const qint64 b = pykRow("01", 2026, 1, "B", "盘亏", "1", "5", false);
    // A remark as long as the column allows, on a row whose material is gone.
    const QString remark = QString(100, QChar(u'备'));
    set().exec(QStringLiteral("UPDATE PYK SET BEI = ?, WZBM = ? WHERE ID = ?"), {remark, u8("Z"), b});
    auto w = open();
    ASSERT_EQ(w->LVL->lineCount(), 1);
    dialogs.onModalWindow<FrmPYKCXP>([&](FrmPYKCXP& d) {
        EXPECT_TRUE(d.ImageButton1(2)->isVisible());
        ASSERT_NE(d.CB1, nullptr);
        EXPECT_EQ(d.CB1->count(), 3);
        d.DTP1(0)->setDate(QDate(2025, 12, 1));
        d.DTP1(1)->setDate(QDate(2026, 1, 31));
        d.CB1->setCurrentIndex(1);  // 盘盈
        click(d.ImageButton1(3));
        ASSERT_EQ(w->LVL->lineCount(), 1);
        EXPECT_EQ(w->LVL->text(1, 0), u8("A"));

        d.CB1->setCurrentIndex(0);
        platform::report::setTemplateFolder(QStringLiteral(VURN_SOURCE_DIR "/reports"));
        const QString pdf = QDir(inst->home()).filePath(QStringLiteral("pd.pdf"));
        EXPECT_TRUE(d.print(platform::report::Destination::Pdf, pdf));
        platform::report::setTemplateFolder(QString());
    });
    click(w->ImageButton1(VoucherManagementList::Print));
    db::Statement s(common(), QStringLiteral("SELECT WZBM, DW, SL, JE, CMC, ZL, ZN, ZY FROM DY_PD ORDER BY WZBM"));
    s.exec({});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u8("A"));
    EXPECT_EQ(s.text(1), u8("千克"));
    EXPECT_EQ(s.money(2), Money::of("7"));
    EXPECT_EQ(s.money(3), Money::of("100"));
    EXPECT_EQ(s.text(4), u8("一号库"));
    EXPECT_EQ(s.text(6), u8("2025"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u8("Z"));
    EXPECT_EQ(s.money(2), Money::of("1"));

    // The page model: the accounting unit and the converted quantity.
    platform::report::setTemplateFolder(QStringLiteral(VURN_SOURCE_DIR "/reports"));
    platform::report::ReportRequest r;
    r.templateName = QStringLiteral("dy_pd.rpt");
    const platform::report::PreparedReport p = platform::report::prepareReport(common(), r);
    platform::report::setTemplateFolder(QString());
    ASSERT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
    ASSERT_FALSE(p.document.pages.empty());
    const auto& page = p.document.pages[0];
    EXPECT_EQ(page.cell(0, QStringLiteral("WZBM")), u8("A"));
    EXPECT_EQ(page.cell(0, QStringLiteral("DW")), u8("千克"));
    EXPECT_EQ(page.cell(0, QStringLiteral("SL")), u8("7.0000"));
    EXPECT_EQ(page.cell(1, QStringLiteral("WZBM")), u8("Z"));
    EXPECT_EQ(page.cell(1, QStringLiteral("BEI")).remove(u'\n'), remark);
}

INSTANTIATE_TEST_SUITE_P(Engines, StocktakeTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace stocktake_test
