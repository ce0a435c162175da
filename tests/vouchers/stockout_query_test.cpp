// The stock-out query dialog driven through its controls on both engines, as
// the stock-out list opens it: all boxes empty, each box alone, "%" and "_"
// taken literally, vouchers of another period, and the kind list.

#include "vouchers/stockout/FrmLLCXDY.h"

#include "common/list_fill.h"
#include "common/list_queries.h"
#include "platform/dialogs.h"

#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vurn::vouchers {
namespace stockout_query_test {

using test::click;

using test::u8;

const QDate kToday(2026, 1, 31);

// In account set 1 at 2026-1, the range 2025-12-15 to 2026-01-31 holds:
//   D1202601003  unit 一工区, warehouse 一号库, building 500_off
//   L1202601001  every column filled
//   T1202512001  of the former period, on the first day; building 50%_off
//   X1202601002  every optional column NULL, its unit and warehouse gone, on the last day
// and two vouchers lie outside it, one on each side.
class StockOutQueryTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        const test::SetBuilder rows(inst->dbs.AccountSetDatabase);
        rows.unit({.code = "01", .name = u8("一工区")});
        rows.unit({.code = "02", .name = u8("二工区")});
        rows.warehouse({.code = "01", .name = u8("一号库")});
        rows.warehouse({.code = "02", .name = u8("二号库")});
        auto head = [&](const char* number, const char* kind, const char* unit, const char* warehouse, QDate date,
                        qint64 year, qint64 month, test::Row more) {
            more.insert({{"BH", number}, {"ZL", u8(kind)}, {"LBH", unit}, {"CBH", warehouse}, {"RQ", date},
                         {"ZN", year}, {"ZY", month}, {"XZ", db::Flag{}}, {"CZ", db::Flag{}}});
            rows.voucher(db::DocumentKind::StockOut, more);
        };
        const test::Row filled{{"SBH", "S-100"}, {"YBH", "YS-1"}, {"LH", "3#"}, {"DH", "B"}};
        head("L1202601001", "领料出库", "01", "01", QDate(2026, 1, 10), 2026, 1, filled);
        head("X1202601002", "销售出库", "99", "99", QDate(2026, 1, 31), 2026, 1, {});
        head("T1202512001", "其它出库", "02", "02", QDate(2025, 12, 15), 2025, 12,
             {{"SBH", "s-200"}, {"YBH", "YS-2"}, {"LH", "50%_off"}, {"DH", "a_c"}});
        head("D1202601003", "调拨出库", "01", "01", QDate(2026, 1, 20), 2026, 1, {{"LH", "500_off"}});
        head("L1202602001", "领料出库", "01", "01", QDate(2026, 2, 1), 2026, 2, filled);
        head("L1202512002", "领料出库", "01", "01", QDate(2025, 12, 14), 2025, 12, filled);
    }

    // The numbers the stock-out list shows for a selection, in its order.
    QStringList listed(const common::HeadSelection& selection) {
        QStringList numbers;
        const auto query = common::voucherListQuery(common::VoucherKind::StockOut, inst->session, selection);
        for (const platform::ListLine& l : common::readListLines(common::ListKind::StockOut, inst->dbs, query))
            numbers << l.text(0);
        return numbers;
    }

    // Opens the dialog modally as the list does, hands it to `drive` and
    // returns what each query gave the list.
    std::vector<QStringList> open(std::function<void(FrmLLCXDY&)> drive) {
        std::vector<QStringList> results;
        dialogs.onModalWindow<FrmLLCXDY>(std::move(drive));
        FrmLLCXDY dialog(inst->session, inst->dbs, nullptr, kToday);
        QObject::connect(&dialog, &QueryDialog::queried,
                         [&](const common::HeadSelection& s) { results.push_back(listed(s)); });
        platform::showModal(&dialog);
        return results;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(StockOutQueryTest, EachBoxAloneAndAllEmpty) {
    const struct {
        Qt::Key key;  // Ctrl + the label's letter focuses the box
        const char* text;
        QStringList found;
    } cases[] = {
        {Qt::Key_A, "", {"D1202601003", "L1202601001", "T1202512001", "X1202601002"}},  // NULL columns too
        {Qt::Key_A, "2512", {"T1202512001"}},
        {Qt::Key_B, "s-1", {"L1202601001"}},
        {Qt::Key_J, "YS", {"L1202601001", "T1202512001"}},
        {Qt::Key_D, "%", {"T1202512001"}},
        {Qt::Key_D, "_", {"D1202601003", "T1202512001"}},
        {Qt::Key_E, "B", {"L1202601001"}},
        {Qt::Key_G, "销售出库", {"X1202601002"}},
        {Qt::Key_H, "一工", {"D1202601003", "L1202601001"}},
        {Qt::Key_I, "二号", {"T1202512001"}},
        {Qt::Key_I, "  ", {"D1202601003", "L1202601001", "T1202512001", "X1202601002"}},
    };
    const auto results = open([&](FrmLLCXDY& d) {
        EXPECT_EQ(d.windowTitle(), u8("选择条件进行查询"));
        QStringList kinds;
        for (int i = 0; i < d.CB1->count(); ++i) kinds << d.CB1->itemText(i);
        EXPECT_EQ(kinds, (QStringList{QString(), u8("领料出库"), u8("调拨出库"), u8("销售出库"), u8("其它出库")}));
        for (const auto& c : cases) {
            d.DTP1(0)->setDate(QDate(2025, 12, 15));
            QTest::keyClick(d.ImageButton1(3), c.key, Qt::ControlModifier);
            QWidget* box = d.focusWidget();
            ASSERT_NE(box, nullptr);
            const QString text = u8(c.text);
            if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setCurrentText(text);
            else if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setText(text);
            click(d.ImageButton1(3));
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        }
    });
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], cases[i].found) << cases[i].text;
}

INSTANTIATE_TEST_SUITE_P(Engines, StockOutQueryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace stockout_query_test
}  // namespace vurn::vouchers
