// The stock-out management list driven through its controls on both
// engines: a voucher entered from the list, posted and cancelled through the
// stock engine with its average price; the negative-stock refusal; the prints
// of the form and the list; and the menu item that opens the list. A refusal
// ending only its voucher, postings made elsewhere and rows whose master rows
// are gone are rows of the shared list suites.

#include "vouchers/stockout/FrmLLGL.h"

#include "platform/geometry.h"
#include "platform/report/report_template.h"
#include "vouchers/commands.h"
#include "vouchers/stockout/FrmLLD.h"

#include "reports/preview_capture.h"
#include "start/main_window_fixture.h"
#include "stockout_fixture.h"
#include "support/stock_invariant.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_stockout_test {

using stockout_fixture::line;
using stockout_fixture::u8;
using test::click;

const QString kNegative = u8("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");
const QString kPostQuestion = u8("您确认要将选中的出库凭单下账减少库存吗？");
const QString kUnpostQuestion = u8("您确认要将选中的出库凭单取消下账增加库存吗？");

class StockOutListTest : public stockout_fixture::StockOutTest {
protected:
    std::unique_ptr<FrmLLGL> open() {
        auto w = std::make_unique<FrmLLGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // Selects the lines of these numbers alone.
    static void select(FrmLLGL& w, const QStringList& numbers) {
        w.LVL->clearSelection();
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (numbers.contains(w.LVL->text(l, 0))) w.LVL->selectLine(l);
    }
    static int lineOf(FrmLLGL& w, const QString& number) {
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (w.LVL->text(l, 0) == number) return l;
        return 0;
    }

    // Runs a command with Yes to its question; the messages shown.
    QStringList run(FrmLLGL& w, int command) {
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(command));
        return dialogs.texts();
    }
};

// A voucher entered from the list with the average price of its warehouse,
// posted and cancelled from the list.
TEST_P(StockOutListTest, AVoucherEnteredPostedAndCancelledAtTheAveragePrice) {
    receive("0101001", "01", "10", "100");
    receive("0101001", "02", "30", "200");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("出库单据管理"));
    EXPECT_EQ(w->LVL->lineCount(), 0);
    dialogs.onModalWindow<FrmLLD>([this](FrmLLD& e) {
        EXPECT_EQ(e.state(), EntryState::Add);
        EXPECT_TRUE(e.Option1(0)->isChecked());
        pickHead(e);
        pick(e, "0101001");
        EXPECT_EQ(e.MFG1->text(1, 9), QStringLiteral("10.000"));
        typeCell(*e.MFG1, 1, 8, "4");
        EXPECT_EQ(e.MFG1->text(1, 10), QStringLiteral("40.00"));
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.lastText(), u8("编号为 [L1202601001] 的凭单保存成功！"));
    });
    QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
    // The save refilled the list.
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("L1202601001"));
    EXPECT_EQ(w->LVL->text(1, 7), u8("一工区"));
    EXPECT_EQ(w->LVL->text(1, 8), u8("一号库"));

    w->LVL->selectLine(1);
    w->showLines();
    ASSERT_EQ(w->LVR->lineCount(), 1);
    EXPECT_EQ(w->LVR->text(1, 1), u8("螺纹钢"));

    EXPECT_EQ(run(*w, 7), QStringList{kPostQuestion});
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|6.0000|60.0000"), u8("0101001|02|30.0000|200.0000")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));

    w->LVL->selectLine(1);
    EXPECT_EQ(run(*w, 8), QStringList{kUnpostQuestion});
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|10.0000|100.0000"), u8("0101001|02|30.0000|200.0000")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(1, 1), QString());
}

// Where negative stock is forbidden, a voucher taking more than the stock,
// by one line or by two together, or issuing a material never held, is
// refused and changes neither the stock book nor its mark (but the zero row
// of a material never held stays).
TEST_P(StockOutListTest, NegativeStockRefusesTheVoucher) {
    receive("0101001", "01", "10", "100");
    const struct {
        const char* name;
        std::vector<Fields> lines;
        QStringList book;
    } cases[] = {
        {"one line of 12", {line("0101001", "12", "10", "120")}, {u8("0101001|01|10.0000|100.0000")}},
        {"two lines of 6", {line("0101001", "6", "10", "60"), line("0101001", "6", "10", "60")},
         {u8("0101001|01|10.0000|100.0000")}},
        {"a material never held", {line("0101003", "1", "5", "5")},
         {u8("0101001|01|10.0000|100.0000"), u8("0101003|01|0.0000|0.0000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = saveVoucher(c.lines);
        auto w = open();
        select(*w, {number});
        EXPECT_EQ(run(*w, 7), QStringList({kPostQuestion, kNegative}));
        EXPECT_EQ(bookRows(), c.book);
        EXPECT_FALSE(posted(number));
        EXPECT_EQ(w->LVL->text(lineOf(*w, number), 1), QString());
        EXPECT_TRUE(test::stockDifferences(set()).empty());
    }
}

// The voucher prints on the stock-out form from the entry window (the head as
// shown) and from the list (the head as listed, the stored kind); the form
// is the stock-out template, without which the print is refused.
TEST_P(StockOutListTest, PrintsFromTheFormAndTheListOnTheStockOutTemplate) {
    receive("0101001", "01", "10", "100");
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VURN_REPORTS_DIR "/dy_djll.rpt"), folder.filePath(QStringLiteral("dy_djll.rpt"))));
    platform::report::setTemplateFolder(folder.path());
    const QString number = saveVoucher({line("0101001", "2", "10", "20")},
                                       {{"ZL", u8("其它出库")}, {"SBH", u8("SG-1")}, {"SH", u8("李四")},
                                        {"LH", u8("3#")}, {"DH", u8("B")}});

    const auto expectForm = [&](const platform::report::Document& doc, const char* kindText, const char* unit) {
        ASSERT_EQ(doc.pageCount(), 1);
        const auto& p = doc.pages[0];
        EXPECT_EQ(p.texts(platform::report::Role::Title), QStringList{u8("物 资 出 库 凭 单")});
        const QStringList head = p.texts(platform::report::Role::Head);
        for (const QString& expected : {u8("凭单号：") + number, u8("领料单位：") + u8(unit), u8("仓库：一号库"),
                                        u8("类别：") + u8(kindText), u8("楼号：3#"), u8("栋号：B"), u8("手工单号：SG-1"),
                                        u8("日期：2026-01-15")})
            EXPECT_TRUE(head.contains(expected)) << expected.toStdString() << " in " << head.join(u'|').toStdString();
        ASSERT_EQ(p.dataRows().size(), 1u);
        EXPECT_EQ(p.cell(0, QStringLiteral("WZBM")), u8("0101001"));
        EXPECT_EQ(p.cell(0, QStringLiteral("JE")), QStringLiteral("20.00"));
        EXPECT_TRUE(p.texts(platform::report::Role::Footer).contains(u8("审核人：李四")));
    };

    // The entry window prints its head as shown, an unsaved unit name included.
    {
        auto e = std::make_unique<FrmLLD>(inst->session, inst->dbs);
        e->show();
        ASSERT_TRUE(e->openStored(number));
        e->TB1(6)->setText(u8("改过的单位"));
        platform::report::Document shown;
        test::capturePreview(dialogs, shown);
        click(e->ImageButton1(VoucherEntryWindow::Print));
        expectForm(shown, "其它出库", "改过的单位");
    }
    // The list prints the head it lists with the stored kind.
    auto w = open();
    w->LVL->selectLine(1);
    EXPECT_EQ(w->LVL->text(1, 3), QStringLiteral("@"));
    platform::report::Document shown;
    test::capturePreview(dialogs, shown);
    click(w->ImageButton1(1));
    expectForm(shown, "其它出库", "一工区");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();

    // Only the stock-out template serves.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("dy_djll.rpt"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VURN_REPORTS_DIR "/dy_dj.rpt"), folder.filePath(QStringLiteral("dy_dj.rpt"))));
    w->LVL->selectLine(1);
    click(w->ImageButton1(1));
    platform::report::setTemplateFolder(QString());
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，打印模板不存在，请与软件提供人联系！")});
}

// The pop-up offers the posting or its cancelling by the mark; the keys work
// with Ctrl alone; browse opens the entry window only in its list mode.
TEST_P(StockOutListTest, PopUpKeysAndBrowse) {
    const QString number = saveVoucher({line("0101001", "0", "0", "0")});
    auto w = open();
    w->LVL->selectLine(1);
    const auto tools = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out << a->objectName() + u'=' + a->text();
        return out;
    };
    EXPECT_EQ(tools(w->popupMenu()), QStringList({u8("WMX=浏览出库单据详细资料"), u8("JHADD=新增物资出库凭单"),
                                                  u8("JHDEL=删除物资出库凭单"), u8("SFHG=物资出库凭单下账"),
                                                  u8("FMX=物资出库凭单信息查询")}));
    EXPECT_TRUE(tools(w->LLXZ()).contains(u8("SFHG=取消物资出库凭单下账")));
    EXPECT_TRUE(tools(w->LLNOXZ()).contains(u8("SFHG=物资出库凭单下账")));

    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    QString shown;
    dialogs.onModal([&](QDialog* d) {
        auto* e = qobject_cast<FrmLLD*>(d);
        EXPECT_NE(e, nullptr);
        if (e) shown = e->storedNumber();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, number);
    StoreModeValue(QStringLiteral("StockOutListMode"), QString());
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.modalShown().size(), 1);

    // Deleted after the question: head and lines.
    dialogs.answer(Answer::Yes);
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w->LVL->lineCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockOutListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_stockout_test
