// The transfer management list on both engines: the negative-stock refusals
// of transfers and scrap vouchers (cumulative, outgoing side first), the
// query dialog with its warehouse pickers, and the menu items that open both
// lists. A voucher posted elsewhere with the cancel of an earlier month, and
// vouchers whose warehouse or material is gone, are rows of the shared list
// suites.

#include "vouchers/commands.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDCXP.h"
#include "vouchers/transfer/FrmCKDGL.h"

#include "masterdata/places/FrmCKGL.h"
#include "platform/commands.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"
#include "start/main_window_fixture.h"

#include "transfer_scrap_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_transfer_test {

using test::click;
using test::u8;
using test_rows::stockLine;

class TransferListTest : public test_rows::StockVoucherTest {
protected:
    void SetUp() override {
        StockVoucherTest::SetUp();
        if (HasFatalFailure()) return;
        StoreModeValue(QStringLiteral("TransferListMode"), u8("调库双击"));
        StoreModeValue(QStringLiteral("ScrapListMode"), u8("报废双击"));
    }
    // Selects the list line of the number and presses the post (or cancel) button with Yes.
    static void postLine(VoucherManagementList& list, const QString& number, bool cancel = false) {
        for (int l = 1; l <= list.LVL->lineCount(); ++l) list.LVL->selectLine(l, list.LVL->text(l, 0) == number);
        click(list.ImageButton1(cancel ? 8 : 7));
    }
};

// Where negative stock is forbidden: a refused voucher leaves every stock
// figure and its flag as they were; a result of exactly zero passes.
TEST_P(TransferListTest, NegativeStockRefusalsLeaveStockAndFlagUnchanged) {
    const QString refusal = u8("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");
    struct Case {
        const char* name;
        VoucherKind kind;
        const char* stockQty;
        const char* stockAmount;
        std::function<QString(TransferListTest&, const char* code)> save;
        bool refused;
    };
    const Case cases[] = {
        {"two transfer lines of 6 from 10", VoucherKind::Transfer, "10", "100",
         [](TransferListTest& t, const char* c) {
             return t.transfer("01", "02", {stockLine(c, "6", "60"), stockLine(c, "6", "60")});
         },
         true},
        {"a self-transfer of 8 from 5", VoucherKind::Transfer, "5", "50",
         [](TransferListTest& t, const char* c) { return t.transfer("01", "01", {stockLine(c, "8", "80")}); }, true},
        {"a scrap line whose amount alone exceeds the stock", VoucherKind::Scrap, "10", "100",
         [](TransferListTest& t, const char* c) { return t.scrap("01", {stockLine(c, "1", "150")}); }, true},
        {"a transfer taking the stock to exactly 0", VoucherKind::Transfer, "10", "100",
         [](TransferListTest& t, const char* c) {
             return t.transfer("01", "02", {stockLine(c, "4", "40"), stockLine(c, "6", "60")});
         },
         false},
        {"a scrap taking the stock to exactly 0", VoucherKind::Scrap, "10", "100",
         [](TransferListTest& t, const char* c) { return t.scrap("01", {stockLine(c, "10", "100")}); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray code = "0901" + QByteArray::number(++n);
        material(code.constData(), "试验料");
        stock("01", code.constData(), c.stockQty, c.stockAmount);
        const QString number = c.save(*this, code.constData());
        const QStringList before = bookRows();
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        std::unique_ptr<VoucherManagementList> list;
        if (c.kind == VoucherKind::Transfer) list = std::make_unique<FrmCKDGL>(inst->session, inst->dbs);
        else list = std::make_unique<FrmPFGL>(inst->session, inst->dbs);
        list->show();
        postLine(*list, number);
        EXPECT_EQ(posted(c.kind, number), !c.refused);
        if (c.refused) {
            EXPECT_EQ(dialogs.lastText(), refusal);
            EXPECT_EQ(bookRows(), before);
        } else {
            EXPECT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(bookRows().contains(QString::fromLatin1(code) + QStringLiteral("|01|0.0000|0.0000")));
        }
        expectStockConsistent();
    }
}

// The query dialog: warehouses are picked from the list and matched by code;
// empty boxes drop nothing (a NULL manual number is found); a "%" or a quote
// typed is matched literally.
TEST_P(TransferListTest, QueryMatchesWarehousesByCodeAndTextsLiterally) {
    const QString plain = transfer("01", "02", {});
    const QString percent = transfer("02", "01", {});
    const QString quote = transfer("01", "01", {});
    set().exec(QStringLiteral("UPDATE CKDT SET SBH=NULL WHERE BH=?"), {plain});
    set().exec(QStringLiteral("UPDATE CKDT SET SBH=? WHERE BH=?"), {QStringLiteral("50%"), percent});
    set().exec(QStringLiteral("UPDATE CKDT SET SBH=? WHERE BH=?"), {QStringLiteral("O'Neil 500"), quote});

    FrmCKDGL list(inst->session, inst->dbs);
    list.show();
    const auto found = [&] {
        QStringList n;
        for (int l = 1; l <= list.LVL->lineCount(); ++l) n << list.LVL->text(l, 0);
        return n;
    };
    struct Case {
        const char* name;
        const char* manual;
        int fromLine;  // 0: no warehouse picked
        QStringList expected;
    };
    const Case cases[] = {
        {"every box empty", "", 0, {plain, percent, quote}},
        {"a percent sign", "0%", 0, {percent}},
        {"a quote", "'", 0, {quote}},
        {"from-warehouse 01 by the picker", "", 1, {plain, quote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.onModalWindow<FrmCKDCXP>([&](FrmCKDCXP& d) {
            EXPECT_FALSE(d.ImageButton1.contains(2));
            d.DTP1(0)->setDate(QDate(2026, 1, 1));
            d.DTP1(1)->setDate(QDate(2026, 1, 31));
            d.TB1(1)->setText(QString::fromUtf8(c.manual));
            if (c.fromLine) {
                dialogs.onModalWindow<masterdata::FrmCKGL>([&](masterdata::FrmCKGL& p) {
                    p.LV1->selectLine(c.fromLine);
                    p.choose();
                });
                click(d.IB1(0));
                EXPECT_EQ(d.TB1(2)->text(), QStringLiteral("01"));
                EXPECT_EQ(d.TB1(3)->text(), u8("一号库"));
            }
            click(d.ImageButton1(3));
            // The reset empties the picked warehouse too.
            click(d.ImageButton1(1));
            EXPECT_TRUE(d.TB1(2)->text().isEmpty());
        });
        click(list.ImageButton1(2));
        EXPECT_EQ(found(), c.expected);
    }
}

// Printing from the list takes the head as listed: the two warehouse names.
TEST_P(TransferListTest, ListPrintsEachSelectedVoucher) {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    const QString number = transfer("02", "01", {stockLine("0101001", "1", "3")});
    FrmCKDGL list(inst->session, inst->dbs);
    list.show();
    list.LVL->selectLine(1);
    platform::report::Document shown;
    test::capturePreview(dialogs, shown);
    QTest::keyClick(&list, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    db::Statement t(common(), QStringLiteral("SELECT BH, GLMC, CMC FROM DY_DJT"));
    t.exec();
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.text(0), number);
    EXPECT_EQ(t.text(1), u8("二号库"));
    EXPECT_EQ(t.text(2), u8("一号库"));
    ASSERT_EQ(shown.pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_transfer_test
