// The stock-in query dialog driven through its controls on both engines, as
// the stock-in list opens it: each box alone, all empty, a quote, the clear
// and quit buttons and the keys.
#include "query_fixture.h"

#include "platform/dialogs.h"
#include "support/scripted_dialogs.h"
#include "vouchers/stockin/FrmRKCXDY.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace vurn::vouchers {
namespace query_dialog_test {

using test::u8;

using test::click;

// Types into the control that has the focus, key by key.
void type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128 && ch != u'\'') QTest::keyClick(w, char(ch.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }

const QDate kToday(2026, 1, 31);

class QueryDialogTest : public QueryTest {
protected:
    // Opens the dialog modally as its list does, hands it to `drive` and
    // returns what each query gave the opener, as the list it fills.
    std::vector<QStringList> open(std::function<void(FrmRKCXDY&)> drive) {
        std::vector<QStringList> results;
        dialogs.onModalWindow<FrmRKCXDY>(std::move(drive));
        FrmRKCXDY dialog(inst->session, inst->dbs, nullptr, kToday);
        QObject::connect(&dialog, &QueryDialog::queried,
                         [&](const common::HeadSelection& s) { results.push_back(listed(s)); });
        platform::showModal(&dialog);
        return results;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(QueryDialogTest, OpensWithItsDefaultsAndQueriesEveryVoucherOfTheRange) {
    const auto results = open([](FrmRKCXDY& d) {
        EXPECT_EQ(d.windowTitle(), u8("选择条件进行查询"));
        EXPECT_EQ(d.CX->title(), u8("选择条件"));
        EXPECT_TRUE(d.ImageButton1(3)->isVisible());
        EXPECT_FALSE(d.ImageButton1(2)->isVisible());
        EXPECT_EQ(d.DTP1(0)->date(), QDate(2026, 1, 1));
        EXPECT_EQ(d.DTP1(1)->date(), kToday);
        ASSERT_NE(d.CB1, nullptr);
        QStringList kinds;
        for (int i = 0; i < d.CB1->count(); ++i) kinds << d.CB1->itemText(i);
        EXPECT_EQ(kinds, (QStringList{QString(), u8("采购入库"), u8("调拨入库"), u8("甲方供货"), u8("暂估入库")}));
        EXPECT_EQ(d.CB1->currentText(), QString());
        for (int i = 0; i < 7; ++i) EXPECT_EQ(d.TB1(i)->text(), QString()) << i;

        // Every voucher dated in the range, the one on the end day included.
        click(d.ImageButton1(3));
        EXPECT_TRUE(d.isVisible());  // the dialog stays for the next query
        // A wider range reaches back into the former period.
        d.DTP1(0)->setDate(QDate(2025, 12, 15));
        ctrl(d.TB1(0), Qt::Key_F);
        // Ctrl+P does nothing: the print button is hidden.
        ctrl(d.TB1(0), Qt::Key_P);
    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], (QStringList{u8("C1202601001"), u8("J1202601002")}));
    EXPECT_EQ(results[1], (QStringList{u8("C1202601001"), u8("J1202601002"), u8("Z1202512001")}));
    EXPECT_EQ(dialogs.modalShown(), QStringList{u8("vurn::vouchers::FrmRKCXDY")});
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_P(QueryDialogTest, EachBoxAloneTypedAfterItsKey) {
    const struct {
        Qt::Key key;  // Ctrl + the label's letter focuses the box
        const char* text;
        std::vector<const char*> found;
    } cases[] = {
        {Qt::Key_A, "2512", {"Z1202512001"}},
        {Qt::Key_B, "s-1", {"C1202601001"}},
        {Qt::Key_J, "D02", {"Z1202512001"}},
        {Qt::Key_D, "O'Neil", {"Z1202512001"}},  // a quote in a box
        {Qt::Key_D, "'", {"Z1202512001"}},
        {Qt::Key_E, "FP-", {"C1202601001"}},
        {Qt::Key_G, "甲方供货", {"J1202601002"}},  // a kind typed into the kind box
        {Qt::Key_H, "东方", {"Z1202512001"}},
        {Qt::Key_I, "一号", {"C1202601001"}},
        {Qt::Key_I, "  ", {"C1202601001", "J1202601002", "Z1202512001"}},
    };
    const auto results = open([&](FrmRKCXDY& d) {
        for (const auto& c : cases) {
            d.DTP1(0)->setDate(QDate(2025, 12, 15));
            ctrl(d.ImageButton1(3), c.key);
            QWidget* box = d.focusWidget();
            ASSERT_NE(box, nullptr);
            type(box, u8(c.text));
            click(d.ImageButton1(3));
            // Ctrl+C clears every box, even from inside one, and the dates.
            ctrl(box, Qt::Key_C);
            for (int i = 0; i < 7; ++i) EXPECT_EQ(d.TB1(i)->text(), QString()) << c.text;
            EXPECT_EQ(d.CB1->currentText(), QString()) << c.text;
            EXPECT_EQ(d.DTP1(0)->date(), QDate(2026, 1, 1));
        }
    });
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], numbers(cases[i].found)) << cases[i].text;
}

TEST_P(QueryDialogTest, TheKindChosenFromItsListAndBoxesKeptBetweenQueries) {
    const auto results = open([](FrmRKCXDY& d) {
        d.DTP1(0)->setDate(QDate(2025, 12, 1));
        ctrl(d.TB1(0), Qt::Key_G);
        EXPECT_TRUE(d.focusWidget() == d.CB1 || d.focusWidget() == d.CB1->lineEdit());
        d.CB1->setCurrentIndex(1);  // 采购入库
        click(d.ImageButton1(3));
        // The boxes keep their values: a second box narrows the same search.
        ctrl(d.TB1(0), Qt::Key_H);
        type(d.focusWidget(), u8("华北"));
        d.DTP1(1)->setDate(QDate(2025, 12, 31));
        click(d.ImageButton1(3));
        EXPECT_EQ(d.CB1->currentText(), u8("采购入库"));
        EXPECT_EQ(d.TB1(5)->text(), u8("华北"));
        // Quit leaves the opener with the last result: it queries nothing more.
        QSignalSpy queries(&d, &QueryDialog::queried);
        ctrl(d.TB1(5), Qt::Key_Q);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(queries.isEmpty());
    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], QStringList{u8("C1202601001")});
    EXPECT_EQ(results[1], QStringList());  // D1202512002 is a transfer, not a purchase
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace query_dialog_test
}  // namespace vurn::vouchers
