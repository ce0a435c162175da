// The ten kind descriptions against the tables, letters, grids, lists, prints,
// posting sides and texts each kind is known by.
#include "vouchers/voucher_kind.h"

#include "common/list_fill.h"

#include "db/schema.h"

#include <gtest/gtest.h>

namespace vurn::vouchers {
namespace {

using common::GridKind;
using common::ListKind;
using ledger::Direction;

// One stock movement of a posted voucher: the warehouse column and the material column it uses. A
// transfer has two sides with the same WZBM, out of CCBH and into RCBH, while a spec adjustment
// stays in CBH and goes out as CWZBM and in as RWZBM.
struct Side {
    Direction direction;
    const char* warehouse;
    const char* material;
};

struct Expected {
    VoucherKind kind;
    const char* head;
    const char* lines;  // "" for none
    const char* flag;
    const char* kindColumn;
    // Compared by position, so the pairs must stand in the same order as the description's own
    // sub-kinds.
    std::vector<std::pair<const char*, const char*>> subKinds;  // text, letter
    const char* letter;  // the letter of an unknown kind text
    GridKind grid;
    const char* gridProcedure;
    ListKind list;
    const char* printTemplate;  // "" for none
    // Here "" means the title is not checked, unlike printTemplate, where "" is itself the
    // expected value.
    const char* printTitle;
    // The order counts: the material column of the first side must also be the kind's
    // lineCodeColumn.
    std::vector<Side> sides;  // empty: never posted
    const char* listDeleteRefusal;
};

// The expected values are written out as literals and not derived from the descriptions, so a
// change to a description fails until its row is changed too. The test walks these rows and not
// the enum, so a new kind needs a row added by hand.
const std::vector<Expected>& expected() {
    static const std::vector<Expected> rows = {
        {VoucherKind::StockIn, "RKDT", "RKDM", "XZ", "ZL",
         {{"采购入库", "C"}, {"调拨入库", "D"}, {"甲方供货", "J"}, {"暂估入库", "Z"}}, "C", GridKind::StockIn,
         "InitStockInGrid", ListKind::StockIn, "dy_dj.rpt", "物 资 入 库 凭 单", {{Direction::In, "CBH", "WZBM"}},
         "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::StockOut, "LLDT", "LLDM", "XZ", "ZL",
         {{"领料出库", "L"}, {"调拨出库", "D"}, {"销售出库", "X"}, {"其它出库", "T"}}, "L", GridKind::StockOut,
         "InitStockOutGrid", ListKind::StockOut, "dy_djll.rpt", "", {{Direction::Out, "CBH", "WZBM"}},
         "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::PurchaseReturn, "THDT", "THDM", "XZ", "ZL",
         {{"采购退货", "T"}, {"调拨退货", "T"}, {"甲方供货退货", "T"}, {"暂估退货", "T"}}, "T",
         GridKind::PurchaseReturn, "InitPurchaseReturnGrid", ListKind::PurchaseReturn, "dy_djll.rpt",
         "物 资 退 货 凭 单", {{Direction::Out, "CBH", "WZBM"}}, "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::ReturnToStock, "TKDT", "TKDM", "XZ", "ZL",
         {{"领料退库", "F"}, {"调拨退库", "F"}, {"销售退库", "F"}, {"其它退库", "F"}}, "F", GridKind::ReturnToStock,
         "InitReturnToStockGrid", ListKind::ReturnToStock, "dy_djLL.rpt", "物 资 退 库 凭 单",
         {{Direction::In, "CBH", "WZBM"}}, "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::Arrival, "DHDT", "DHDM", "SHBIT", "", {}, "D", GridKind::Arrival, "InitArrivalGrid",
         ListKind::Arrival, "dy_dj.rpt", "", {}, "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::Transfer, "CKDT", "CKDM", "XZ", "", {}, "K", GridKind::Transfer, "InitTransferGrid",
         ListKind::Transfer, "dy_djck.rpt", "",
         {{Direction::Out, "CCBH", "WZBM"}, {Direction::In, "RCBH", "WZBM"}},
         "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::SpecAdjust, "GTDT", "GTDM", "XZ", "", {}, "G", GridKind::SpecAdjust, "InitSpecAdjustGrid",
         ListKind::SpecAdjust, "", "", {{Direction::Out, "CBH", "CWZBM"}, {Direction::In, "CBH", "RWZBM"}},
         "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::Scrap, "PFDT", "PFDM", "XZ", "", {}, "P", GridKind::Scrap, "InitScrapGrid", ListKind::Scrap,
         "dy_djpf.rpt", "", {{Direction::Out, "CBH", "WZBM"}}, "对不起，编号为 [N] 的凭单已经经过审核，不得删除！"},
        {VoucherKind::Stocktake, "PYK", "", "SHBIT", "ZL", {{"盘盈", ""}, {"盘亏", ""}}, "", GridKind::Stocktake,
         "InitStocktakeGrid", ListKind::Stocktake, "dy_pd.rpt", "", {{Direction::In, "CKBH", "WZBM"}},
         "对不起，仓库名称为 [N] 物资编码为 [%2] 的盘点信息已经经过下账，不得删除！"},
        {VoucherKind::OpeningBalance, "QCYET", "QCYEM", "XZ", "", {}, "F", GridKind::OpeningBalance,
         "InitOpeningBalanceGrid", ListKind::OpeningBalance, "dy_bei.rpt", "", {{Direction::In, "CKBH", "WZBM"}},
         "对不起，编号为 [N] 的凭单已经下账，不得删除！"},
    };
    return rows;
}

// The enum value serves as the index into the list, so reordering either one alone breaks the
// lookup. The size is asserted first because the loop indexes up to kVoucherKindCount. Comparing
// addresses shows that voucherKind hands out the list's own element and not a copy.
TEST(VoucherKinds, EachKindIsDescribedOnceInItsOrder) {
    ASSERT_EQ(int(voucherKinds().size()), common::kVoucherKindCount);
    for (int i = 0; i < common::kVoucherKindCount; ++i) {
        EXPECT_EQ(int(voucherKinds()[size_t(i)].kind), i);
        EXPECT_EQ(&voucherKind(VoucherKind(i)), &voucherKinds()[size_t(i)]);
    }
}

TEST(VoucherKinds, DescriptionsMatchTheKindsTables) {
    for (const Expected& e : expected()) {
        const VoucherKindDescription& d = voucherKind(e.kind);
        SCOPED_TRACE(e.head);
        EXPECT_EQ(d.headTable, QString::fromUtf8(e.head));
        EXPECT_EQ(d.lineTable, QString::fromUtf8(e.lines));
        EXPECT_EQ(d.flagColumn, QString::fromUtf8(e.flag));
        EXPECT_EQ(d.kindColumn, QString::fromUtf8(e.kindColumn));
        // Stops the test on a different count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(d.subKinds.size(), e.subKinds.size());
        for (size_t i = 0; i < e.subKinds.size(); ++i) {
            EXPECT_EQ(d.subKinds[i].text, QString::fromUtf8(e.subKinds[i].first));
            EXPECT_EQ(d.letterOf(d.subKinds[i].text), QString::fromUtf8(e.subKinds[i].second));
        }
        // "?" matches no sub-kind text and so reaches the fallback letter. Stock-in falls back to
        // C, the letter of its first sub-kind; a transfer, which has no sub-kinds, gives K for
        // whatever text; a stocktake gives an empty letter.
        EXPECT_EQ(d.letterOf(QStringLiteral("?")), QString::fromUtf8(e.letter));
        EXPECT_EQ(d.gridLayout().procedure, QString::fromUtf8(e.gridProcedure));
        EXPECT_EQ(d.list, e.list);
        // The list and the head table can also be looked up through common, and both routes must
        // give the same answer for a kind.
        EXPECT_EQ(common::listOf(e.kind), e.list);
        EXPECT_EQ(common::headTable(e.kind), d.headTable);
        EXPECT_EQ(d.printTemplate, QString::fromUtf8(e.printTemplate));
        if (*e.printTitle) {
            EXPECT_EQ(d.printTitle, QString::fromUtf8(e.printTitle));
        }
        // The number replaces the first placeholder only. The stocktake text shows this: its
        // warehouse becomes [N] while [%2] for the material code stays as it is, to be filled
        // separately.
        EXPECT_EQ(withNumber(d.messages.listPostedNoDelete, QStringLiteral("N")),
                  QString::fromUtf8(e.listDeleteRefusal));

        // A kind that is never posted must return null here and not a rule with no sides; arrival
        // is the one such row in the table.
        const ledger::PostingRule* rule = d.posting();
        if (e.sides.empty()) {
            EXPECT_EQ(rule, nullptr);
        } else {
            // Asserted, because the checks that follow dereference the rule. Its tables and flag
            // column must equal the description's, so that posting and the store work on the same
            // rows and the same flag.
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->headTable, d.headTable);
            EXPECT_EQ(rule->lineTable, d.lineTable);
            EXPECT_EQ(rule->flagColumn, d.flagColumn);
            ASSERT_EQ(rule->sides.size(), e.sides.size());
            for (size_t i = 0; i < e.sides.size(); ++i) {
                EXPECT_EQ(rule->sides[i].direction, e.sides[i].direction);
                EXPECT_EQ(rule->sides[i].warehouseColumn, QString::fromUtf8(e.sides[i].warehouse));
                EXPECT_EQ(rule->sides[i].materialColumn, QString::fromUtf8(e.sides[i].material));
            }
            // The line a save refuses without a code is the one posting moves first.
            EXPECT_EQ(d.lineCodeColumn, rule->sides.front().materialColumn);
        }
    }
}

// Every column a kind names exists in its tables, so the store never writes
// a column the database lacks.
TEST(VoucherKinds, NamedColumnsExistInTheCatalogue) {
    for (const VoucherKindDescription& d : voucherKinds()) {
        SCOPED_TRACE(d.headTable.toStdString());
        // A missing table ends the test here, as the lambda below reads through the pointer.
        const db::TableDef* head = db::findTable(db::DatabaseKind::AccountSet, d.headTable);
        ASSERT_NE(head, nullptr);
        // Names are compared exactly, including case.
        auto has = [](const db::TableDef* t, const QString& c) {
            for (const db::ColumnDef& col : t->columns)
                if (col.name == c) return true;
            return false;
        };
        // An empty name means the kind has no such column and is skipped; a transfer, for example,
        // has no kindColumn.
        for (const QString& c : {d.numberColumn, d.flagColumn, d.reversedColumn, d.kindColumn})
            if (!c.isEmpty()) {
                EXPECT_TRUE(has(head, c)) << c.toStdString();
            }
        // A stocktake keeps everything in its head table, so there is no line table to look up for
        // it.
        if (d.hasLines()) {
            const db::TableDef* lines = db::findTable(db::DatabaseKind::AccountSet, d.lineTable);
            ASSERT_NE(lines, nullptr);
            // The number column must exist under the same name in both tables; for stock-in that
            // is BH in RKDT and in RKDM.
            EXPECT_TRUE(has(lines, d.numberColumn));
            EXPECT_TRUE(has(lines, d.lineCodeColumn));
            EXPECT_TRUE(has(lines, d.totalLineColumn())) << d.totalLineColumn().toStdString();
        }
        // Having a number and having lines go together: a kind has both or neither.
        EXPECT_EQ(d.isNumbered(), d.hasLines());
    }
}

// The management list of each kind: its column count and its last (hidden)
// column, which other windows read by position.
TEST(VoucherKinds, ListsHaveTheirColumns) {
    // The expected column count includes the hidden last column, so adding a column to a list
    // means changing its count here, and the last heading as well if the new column goes at the
    // end.
    struct Case {
        VoucherKind kind;
        size_t columns;
        const char* last;
    };
    const Case cases[] = {
        {VoucherKind::StockIn, 22, "FKBH"},       {VoucherKind::StockOut, 22, "FKBH"},
        {VoucherKind::PurchaseReturn, 19, "ZY"},  {VoucherKind::ReturnToStock, 19, "ZY"},
        {VoucherKind::Arrival, 15, "CBH"},        {VoucherKind::Transfer, 15, "ZY"},
        {VoucherKind::SpecAdjust, 13, "ZY"},      {VoucherKind::Scrap, 15, "ZY"},
        {VoucherKind::Stocktake, 20, "ID"},       {VoucherKind::OpeningBalance, 9, "ZY"},
    };
    for (const Case& c : cases) {
        const std::vector<common::ListColumnLayout> columns = common::listColumns(voucherKind(c.kind).list);
        SCOPED_TRACE(voucherKind(c.kind).headTable.toStdString());
        // Asserted before back() is called, which needs a list that is not empty.
        ASSERT_EQ(columns.size(), c.columns);
        EXPECT_EQ(columns.back().heading, QString::fromUtf8(c.last));
        // A width of zero is what hides the column while it keeps its position for the readers.
        EXPECT_EQ(columns.back().widthTwips, 0);
    }
}

// Texts with a place for the number go through withNumber, which must put it between the brackets;
// the duplicate-number and not-saved texts have no such place and are compared as they stand. The
// refusal to delete a posted voucher is worded differently here than in listPostedNoDelete,
// checked above, so the two messages cannot be merged into one.
TEST(VoucherKinds, StockInTextsTakeTheNumber) {
    const VoucherMessages& m = voucherKind(VoucherKind::StockIn).messages;
    const QString n = QStringLiteral("C12202601001");
    EXPECT_EQ(withNumber(m.saved, n), QStringLiteral("编号为 [C12202601001] 的凭单保存成功！"));
    EXPECT_EQ(withNumber(m.deleted, n), QStringLiteral("编号为 [C12202601001] 凭单删除成功！"));
    EXPECT_EQ(withNumber(m.postedNoEdit, n), QStringLiteral("对不起，编号为 [C12202601001] 的凭单已经下账，不得修改！"));
    EXPECT_EQ(withNumber(m.postedNoDelete, n), QStringLiteral("对不起，编号为 [C12202601001] 的凭单已经下账，不得删除！"));
    EXPECT_EQ(m.duplicateNumber, QStringLiteral("对不起，该凭单编码已经存在，请重新输入！"));
    EXPECT_EQ(m.notSaved, QStringLiteral("对不起，当前凭单没有保存，不得进行打印！"));
    EXPECT_EQ(withNumber(m.confirmSave, n), QStringLiteral("您确认要保存编号为 [C12202601001] 的凭单吗？"));
}

}  // namespace
}  // namespace vurn::vouchers
