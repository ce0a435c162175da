// The scrap management list on both engines (three vouchers posted at once
// with the second refused, and a voucher of a gone warehouse and material,
// are rows of the shared list suites): the delete, the query dialog (its
// texts matched literally, no Ctrl key querying, no print button) and the
// print of the selected vouchers.

#include "vouchers/scrap/FrmPFCXDY.h"
#include "vouchers/scrap/FrmPFD.h"
#include "vouchers/scrap/FrmPFGL.h"

#include "platform/commands.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"

#include "transfer_scrap_fixture.h"

#include <QAbstractItemModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_scrap_test {

using test::click;
using test::u8;
using test_rows::stockLine;

class ScrapListTest : public test_rows::StockVoucherTest {
protected:
    void SetUp() override {
        StockVoucherTest::SetUp();
        if (HasFatalFailure()) return;
        StoreModeValue(QStringLiteral("ScrapListMode"), u8("报废双击"));
    }
    std::unique_ptr<FrmPFGL> open() {
        auto w = std::make_unique<FrmPFGL>(inst->session, inst->dbs);
        w->show();
        return w;
    }
    static QStringList numbers(const FrmPFGL& w) {
        QStringList n;
        for (int l = 1; l <= w.LVL->lineCount(); ++l) n << w.LVL->text(l, 0);
        return n;
    }
};

// The delete: a posted voucher is refused in the list's words, and one
// command deletes at most one voucher, head and lines.
TEST_P(ScrapListTest, DeleteRefusesPostedAndDeletesOneVoucherPerCommand) {
    stock("01", "0101001", "10", "100");
    const QString postedOne = scrap("01", {stockLine("0101001", "1", "10")});
    const QString a = scrap("01", {stockLine("0101001", "1", "10")});
    const QString b = scrap("01", {stockLine("0101001", "1", "10")});
    {
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::Scrap, idOf(VoucherKind::Scrap, postedOne)).done());
    }
    auto w = open();
    for (int l = 1; l <= 3; ++l) w->LVL->selectLine(l);
    dialogs.answer(Answer::Yes);
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("对不起，编号为 [%1] 的凭单已经经过审核，不得删除！").arg(postedOne),
                           u8("凭单一旦删除，数据将不复存在，您确认要删除编号为 [%1] 的凭单吗？").arg(a)}));
    EXPECT_EQ(numbers(*w), QStringList({postedOne, b}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDM WHERE BH=?", {a}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PFDM WHERE BH=?", {b}), 1);
    expectStockConsistent();
}

// The query: empty boxes find a NULL manual number, "%" and a quote match
// literally, the warehouse name matches within; Ctrl+F runs nothing and the
// dialog has no print button.
TEST_P(ScrapListTest, QueryMatchesLiterallyAndOnlyByItsButton) {
    const QString plain = scrap("01", {}, "");
    const QString percent = scrap("02", {}, "");
    const QString quote = scrap("01", {}, "");
    set().exec(QStringLiteral("UPDATE PFDT SET SBH=NULL, WBH=NULL WHERE BH=?"), {plain});
    set().exec(QStringLiteral("UPDATE PFDT SET WBH=? WHERE BH=?"), {QStringLiteral("100%批准"), percent});
    set().exec(QStringLiteral("UPDATE PFDT SET WBH=? WHERE BH=?"), {QStringLiteral("王'批 1000"), quote});
    auto w = open();
    struct Case {
        const char* name;
        int box;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"every box empty", 0, "", {plain, percent, quote}},
        {"a percent sign", 2, "0%", {percent}},
        {"a quote", 2, "'", {quote}},
        {"part of a warehouse name", 4, "二号", {percent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.onModalWindow<FrmPFCXDY>([&](FrmPFCXDY& d) {
            EXPECT_FALSE(d.ImageButton1.contains(2));
            d.DTP1(0)->setDate(QDate(2026, 1, 1));
            d.DTP1(1)->setDate(QDate(2026, 1, 31));
            d.TB1(c.box)->setText(QString::fromUtf8(c.text));
            // Ctrl+F is not the query: the list keeps what it showed.
            w->LVL->clearLines();
            QSignalSpy queries(&d, &QueryDialog::queried);
            QTest::keyClick(d.TB1(c.box), Qt::Key_F, Qt::ControlModifier);
            EXPECT_EQ(w->LVL->lineCount(), 0);
            EXPECT_TRUE(queries.isEmpty());
            click(d.ImageButton1(3));
        });
        click(w->ImageButton1(2));
        EXPECT_EQ(numbers(*w), c.expected);
    }
}

// The list prints each selected voucher from its row: the remark where the
// form names the grounds, the warehouse beside it.
TEST_P(ScrapListTest, ListPrintTakesTheRemarkAndWarehouseFromTheRow) {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    const QString number = scrap("02", {stockLine("0101001", "1", "4")}, "车间报损");
    auto w = open();
    w->LVL->selectLine(1);
    platform::report::Document shown;
    test::capturePreview(dialogs, shown);
    click(w->ImageButton1(1));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    db::Statement t(common(), QStringLiteral("SELECT BH, GLMC, CMC, ZL FROM DY_DJT"));
    t.exec();
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text(0), number);
    EXPECT_EQ(t.text(1), u8("车间报损"));
    EXPECT_EQ(t.text(2), u8("二号库"));
    EXPECT_EQ(t.text(3), u8("物资报废"));
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_TRUE(shown.pages[0].texts(platform::report::Role::Head).contains(u8("报废说明：车间报损")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ScrapListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_scrap_test
