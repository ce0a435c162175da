// The query dialogs of the two return lists on both engines: each box, the
// kind and the date range as the list's selection, of any account period,
// with NULL columns and gone master rows, "%" and "_" taken literally.

#include "vouchers/purchasereturn/FrmTHCXDY.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKCXDY.h"
#include "vouchers/returntostock/FrmTKDGL.h"

#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;

namespace list_returns_query_test {

using test::click;
using test::u8;

// Puts one table of queries to the purchase-return list and the return-to-stock list, on each
// engine. A Kind supplies the factories for a list and its query dialog, with the columns and
// captions in which the two differ, so a single test body serves both. That body stores three
// vouchers, joins the dialog's queried signal to the list's showSelection, fills the boxes, clicks
// the query button and compares the voucher numbers listed. One list and one dialog serve all
// cases of a kind, so every case must clear the conditions left by the one before.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)> list;
    std::function<std::unique_ptr<QueryDialog>(Session&, db::Databases&)> dialog;
    db::DocumentKind kind;
    const char* partnerColumn;
    const char* numbers[2];  // HTH, FPH / LH, DH
    const char* labels[7];
    const char* kinds[4];
};

// The order inside each array matters: numbers[0] and numbers[1] are the columns searched by boxes
// 2 and 3, labels follow the index of Label1, and kinds follow the combo box after its blank first
// item.
const Kind kKinds[] = {
    {"purchase return",
     [](Session& s, db::Databases& d) -> std::unique_ptr<VoucherManagementList> { return std::make_unique<FrmTHDGL>(s, d); },
     [](Session& s, db::Databases& d) -> std::unique_ptr<QueryDialog> {
         // The date handed in sets the dialog's opening range: for 31 January 2026 the first
         // picker must stand on 1 January 2026.
         return std::make_unique<FrmTHCXDY>(s, d, nullptr, QDate(2026, 1, 31));
     },
     db::DocumentKind::PurchaseReturn, "GBH", {"HTH", "FPH"},
     {"凭单编号(&A)：", "手工编号(&B)：", "合同编号(&D)：", "发票编号(&E)：", "退货形式(&G)：", "供方名称(&H)：",
      "仓库名称(&I)："},
     {"采购退货", "调拨退货", "甲方供货退货", "暂估退货"}},
    {"return to stock",
     [](Session& s, db::Databases& d) -> std::unique_ptr<VoucherManagementList> { return std::make_unique<FrmTKDGL>(s, d); },
     [](Session& s, db::Databases& d) -> std::unique_ptr<QueryDialog> {
         return std::make_unique<FrmTKCXDY>(s, d, nullptr, QDate(2026, 1, 31));
     },
     db::DocumentKind::ReturnToStock, "LBH", {"LH", "DH"},
     {"凭单编号(&A)：", "手工编号(&B)：", "楼号(&D)：", "栋号(&E)：", "退库形式(&G)：", "领料单位(&H)：",
      "仓库名称(&I)："},
     {"领料退库", "调拨退库", "销售退库", "其它退库"}},
};

class ReturnQueryTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rows below would be written to a half-built installation.
        if (HasFatalFailure()) return;
        // Supplier and unit share the code "01" and the beginning of their names, so the same
        // partner code and the same search text serve both kinds, whichever master table holds the
        // partner.
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Unit, "01", "华北工地");
        partner(Master::Warehouse, "01", "一号库");
    }

    // The row is taken by value, and the number and a zero XZ replace whatever the caller put
    // under those keys.
    void head(const Kind& k, const char* number, test::Row row) {
        row.insert_or_assign(QStringLiteral("BH"), QString::fromLatin1(number));
        row.insert_or_assign(QStringLiteral("XZ"), 0);
        test::SetBuilder(inst->dbs.AccountSetDatabase).voucher(k.kind, row);
    }

    test::ScriptedDialogs dialogs;
};

// One query: the boxes' texts by their place (7 the kind box), the range, and
// the vouchers listed.
struct QueryCase {
    const char* name;
    // Places count as in Kind::labels: 0 to 3 are TB1(0) to TB1(3), 4 is the kind box CB1, and 5
    // and 6 are TB1(4) and TB1(5).
    std::vector<std::pair<int, const char*>> boxes;
    QDate from, to;
    QStringList found;
};

TEST_P(ReturnQueryTest, BoxesKindAndRangeSelectTheListedVouchers) {
    // The range opens on 31 December 2025, the date of Q2, so it crosses the year and tests its
    // first day as included.
    const QDate jan1(2025, 12, 31), jan31(2026, 1, 31);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Q1 of this period; Q2 of last December on the range's first day,
        // with NULL columns and its partner and warehouse gone; Q3 next month.
        head(k, "Q1", {{"SBH", u8("SG%1")}, {QLatin1String(k.numbers[0]), u8("A_B")}, {"ZL", u8(k.kinds[0])},
                       {QLatin1String(k.partnerColumn), u8("01")}, {"CBH", u8("01")}, {"RQ", QDate(2026, 1, 5)},
                       {"ZN", 2026}, {"ZY", 1}});
        // "AxB" is here to be missed: were the underscore a wildcard, the search for "A_B" would
        // find Q2 beside Q1. No master row has the codes "99" and "98", yet Q2 must be listed when
        // the boxes are empty.
        head(k, "Q2", {{"SBH", db::Null{}}, {QLatin1String(k.numbers[0]), u8("AxB")}, {QLatin1String(k.numbers[1]), u8("X%Y")},
                       {"ZL", u8(k.kinds[3])}, {QLatin1String(k.partnerColumn), u8("99")}, {"CBH", u8("98")},
                       {"RQ", QDate(2025, 12, 31)}, {"ZN", 2025}, {"ZY", 12}});
        // Q3 also carries "sg", so the manual-number case finds Q1 alone only if the date range
        // applies together with the box.
        head(k, "Q3", {{"SBH", u8("sg-3")}, {"ZL", u8(k.kinds[1])}, {QLatin1String(k.partnerColumn), u8("01")},
                       {"CBH", u8("01")}, {"RQ", QDate(2026, 2, 1)}, {"ZN", 2026}, {"ZY", 2}});

        // The kind must match whole: "退" occurs in all the kind names and still finds nothing.
        // From 5 January to 1 February, Q1 lies on the first day and Q3 on the last, and both are
        // found.
        const QueryCase cases[] = {
            {"every box empty", {}, jan1, jan31, {"Q1", "Q2"}},
            {"blanks only", {{0, "  "}, {2, " "}}, jan1, jan31, {"Q1", "Q2"}},
            {"part of the number", {{0, "Q"}}, jan1, jan31, {"Q1", "Q2"}},
            {"manual number, any case", {{1, "sg"}}, jan1, jan31, {"Q1"}},
            {"an underscore is itself", {{2, "A_B"}}, jan1, jan31, {"Q1"}},
            {"a percent sign is itself", {{3, "%"}}, jan1, jan31, {"Q2"}},
            {"the fourth kind", {{4, k.kinds[3]}}, jan1, jan31, {"Q2"}},
            {"part of a kind finds nothing", {{4, "退"}}, jan1, jan31, {}},
            {"the partner's name", {{5, "华北"}}, jan1, jan31, {"Q1"}},
            {"the warehouse's name", {{6, "一号"}}, jan1, jan31, {"Q1"}},
            {"next month in range", {}, QDate(2026, 1, 5), QDate(2026, 2, 1), {"Q1", "Q3"}},
            {"range the wrong way round", {}, jan31, jan1, {}},
        };
        auto list = k.list(inst->session, inst->dbs);
        auto d = k.dialog(inst->session, inst->dbs);
        QObject::connect(d.get(), &QueryDialog::queried, list.get(), &VoucherManagementList::showSelection);
        EXPECT_EQ(d->windowTitle(), u8("选择条件进行查询"));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(d->Label1(i)->text(), u8(k.labels[i])) << i;
        // Fatal, because the loop below reads items 1 to 4. The blank item 0 stands for no
        // condition on the kind.
        ASSERT_EQ(d->CB1->count(), 5);
        EXPECT_EQ(d->CB1->itemText(0), QString());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d->CB1->itemText(i + 1), u8(k.kinds[i]));
        EXPECT_EQ(d->DTP1(0)->date(), QDate(2026, 1, 1));
        for (const QueryCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Without this, "sg" from the manual-number case would still narrow the cases after
            // it.
            d->clearConditions();
            for (const auto& [box, text] : c.boxes) {
                // The kind goes in as edit text, so that "退", which is no item of the box, can be
                // tried too. Places after it move down by one: 5 becomes TB1(4).
                if (box == 4)
                    d->CB1->setEditText(u8(text));
                else
                    d->TB1(box < 4 ? box : box - 1)->setText(u8(text));
            }
            d->DTP1(0)->setDate(c.from);
            d->DTP1(1)->setDate(c.to);
            d->show();
            click(d->ImageButton1(3));
            QStringList found;
            for (int i = 1; i <= list->LVL->lineCount(); ++i) found << list->LVL->text(i, 0);
            EXPECT_EQ(found, c.found);
            // A query selects no voucher, so the line list beside the heads must stay empty.
            EXPECT_EQ(list->LVR->lineCount(), 0);
        }
        // Checked after all cases: even the reversed range gives an empty list and no message.
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReturnQueryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_returns_query_test
