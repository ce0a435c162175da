// Placing picked materials: every request mode of the table into a test
// grid with two lines already filled, the stock-out's average price from the
// stock book, the material ledger's boxes, and a failing read that leaves the
// grid as it was.

#include "masterdata/pickers/material_placement.h"
#include "picker_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace picker_placement_test {

using namespace vurn;
using namespace vurn::masterdata;
using common::CatalogueMaterial;
using picker_fixture::u;

// A grid as the picker sees it: cells, (MX, MY), the editor and the cell the
// user entered before opening the picker.
class TestGrid : public common::MaterialGridTarget {
public:
    TestGrid(int rows, int cols, int mx, int my) : cells_(size_t(rows), QStringList(cols, QString())), mx_(mx), my_(my),
                                                   currentRow_(mx), currentCol_(my) {}

    int placeRow() const override { return mx_; }
    int placeColumn() const override { return my_; }
    void setPlaceRow(int row) override { mx_ = row; }
    int gridRows() const override { return int(cells_.size()); }
    void setGridRows(int rows) override { cells_.resize(size_t(rows), QStringList(gridColumns(), QString())); }
    int gridColumns() const override { return int(cells_.front().size()); }
    void setCellText(int row, int col, const QString& text) override { cells_[size_t(row)][col] = text; }
    void echoCurrentCell() override { editor = text(currentRow_, currentCol_); }

    QString text(int row, int col) const { return cells_[size_t(row)][col]; }

    QString editor;

private:
    std::vector<QStringList> cells_;
    int mx_;
    int my_;
    int currentRow_;
    int currentCol_;
};

class TestBoxes : public common::MaterialBoxesTarget {
public:
    void setMaterialBoxes(const QString& code, const QString& name, const QString& spec,
                          const QString& unit) override {
        boxes = {code, name, spec, unit};
        ++writes;
    }
    QStringList boxes{"old", "old", "old", "old"};
    int writes = 0;
};

std::vector<CatalogueMaterial> eight() {
    std::vector<CatalogueMaterial> out;
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        out.push_back({u("M0") + n, u("名称") + n, u("规格") + n, u("吨"), u("品牌") + n, u("产地") + n});
    }
    return out;
}

class PickerPlacementTest : public picker_fixture::PickerTest {};

TEST_P(PickerPlacementTest, EveryModePlacesFromMxMyAndStopsAtItsLimit) {
    // Stock of M01 in two warehouses: 10 and 30 for 100 and 200 in all, 7.500.
    stock(u("M01"), u("01"), "10", "100");
    stock(u("M01"), u("02"), "30", "200");
    // M02: 200.0005 over 3 has more than three decimals (66.6668...).
    stock(u("M02"), u("01"), "3", "200.0005");
    // M03: 2.001 over 2 is exactly half way, 1.0005: half to even gives 1.000.
    stock(u("M03"), u("01"), "2", "2.001");
    // M04: quantities that add up to 0 give 0.
    stock(u("M04"), u("01"), "5", "50");
    stock(u("M04"), u("02"), "-5", "10");
    const auto picked = eight();

    struct Expect {
        MaterialRequest request;
        const char* question;
        int placed;
    };
    const Expect table[] = {
        {MaterialRequest::Supplied, "您确认要将选择的物资信息增加到[物资供应]中吗？", 8},
        {MaterialRequest::AdjustmentOut, "您确认要将选择的物资信息增加到[规调减少]中吗？", 8},
        {MaterialRequest::AdjustmentIn, "您确认要将选择的物资信息增加到[规调增加]中吗？", 8},
        {MaterialRequest::Arrival, "您确认要将选择的物资信息增加到[物资到货]中吗？", 4},
        {MaterialRequest::Transfer, "您确认要将选择的物资信息增加到[仓库调库]中吗？", 4},
        {MaterialRequest::StockIn, "您确认要将选择的物资信息增加到[物资入库]中吗？", 4},
        {MaterialRequest::StockOut, "您确认要将选择的物资信息增加到[物资出库]中吗？", 4},
        {MaterialRequest::PurchaseReturn, "您确认要将选择的物资信息增加到[物资退货]中吗？", 4},
        {MaterialRequest::Scrap, "您确认要将选择的物资信息增加到[物资报废]中吗？", 4},
        {MaterialRequest::ReturnToStock, "您确认要将选择的物资信息增加到[物资退库]中吗？", 4},
        {MaterialRequest::OpeningBalance, "您确认要将选择的物资信息增加到[期初余额]中吗？", 4},
        {MaterialRequest::WholePlan, "您确认要将选择的物资信息增加到[全部工程计划]中吗？", 8},
        {MaterialRequest::MonthPlan, "您确认要将选择的物资信息增加到[月份工程计划]中吗？", 8},
        {MaterialRequest::Produced, "您确认要将选择的物资信息增加到[物资生产]中吗？", 8},
    };
    ASSERT_EQ(std::size(table) + 1, materialModes().size());  // and the ledger, below
    for (const Expect& e : table) {
        SCOPED_TRACE(materialMode(e.request).tag);
        EXPECT_EQ(materialQuestion(e.request), u(e.question));
        const bool incoming = e.request == MaterialRequest::AdjustmentIn;
        const int my = incoming ? 12 : 3;
        // Two lines filled and an empty third: the user enters the third's name cell.
        TestGrid g(4, 20, 3, my);
        for (int r = 1; r <= 2; ++r) g.setCellText(r, my - 1, u("OLD"));
        g.setCellText(3, my, u("正在输入"));

        EXPECT_EQ(placePickedMaterials(set(), e.request, picked, g, QString()), e.placed);
        EXPECT_EQ(g.text(1, my - 1), u("OLD"));
        EXPECT_EQ(g.text(2, my - 1), u("OLD"));
        // The editor shows the entered cell: the first material's name, or
        // the last one's where all go into the entered line.
        EXPECT_EQ(g.editor, incoming ? u("名称8") : u("名称1"));
        if (incoming) {
            // All into the entered line: the last one stays; no row, no MX move.
            EXPECT_EQ(g.gridRows(), 4);
            EXPECT_EQ(g.placeRow(), 3);
            EXPECT_EQ(g.text(3, 11), u("M08"));
            EXPECT_EQ(g.text(3, 16), u("产地8"));
            EXPECT_EQ(g.text(3, 2), QString());
            continue;
        }
        for (int i = 0; i < e.placed; ++i) {
            const int row = 3 + i;
            const CatalogueMaterial& m = picked[size_t(i)];
            const QStringList block{m.code, m.name, m.spec, m.unit, m.brand, m.origin};
            for (int c = 0; c < 6; ++c) EXPECT_EQ(g.text(row, 2 + c), block[c]) << row << "," << 2 + c;
            EXPECT_EQ(g.text(row, 8), QString());  // the quantity is the window's
        }
        if (e.placed == 4) {
            // The six-line limit: rows 3 to 6 filled, no empty line, M05 on not placed.
            EXPECT_EQ(g.gridRows(), 7);
            EXPECT_EQ(g.placeRow(), 6);
        } else {
            EXPECT_EQ(g.gridRows(), 12);
            EXPECT_EQ(g.placeRow(), 11);
        }
        const bool price = e.request == MaterialRequest::StockOut;
        EXPECT_EQ(g.text(3, 9), price ? u("7.500") : QString());
        EXPECT_EQ(g.text(4, 9), price ? u("66.667") : QString());
        EXPECT_EQ(g.text(5, 9), price ? u("1.000") : QString());
        EXPECT_EQ(g.text(6, 9), price ? u("0.000") : QString());
    }
}

TEST_P(PickerPlacementTest, StockOutPriceOfOneWarehouseOrOfAll) {
    stock(u("M01"), u("01"), "10", "100");
    stock(u("M01"), u("02"), "30", "200");
    EXPECT_EQ(formatPrice(stockOutAveragePrice(set(), u("M01"), QString())), u("7.500"));
    EXPECT_EQ(formatPrice(stockOutAveragePrice(set(), u("M01"), u("   "))), u("7.500"));  // blank: every warehouse
    EXPECT_EQ(formatPrice(stockOutAveragePrice(set(), u("M01"), u("02"))), u("6.667"));
    EXPECT_EQ(formatPrice(stockOutAveragePrice(set(), u("M01"), u("03"))), u("0.000"));  // no stock row
    EXPECT_EQ(formatPrice(stockOutAveragePrice(set(), u("M01'"), u("01"))), u("0.000"));
}

TEST_P(PickerPlacementTest, AFailingStockReadLeavesTheGridAsItWas) {
    stock(u("M01"), u("01"), "10", "100");
    set().exec(QStringLiteral("DROP TABLE KC"));
    TestGrid g(2, 12, 1, 3);
    EXPECT_THROW(placePickedMaterials(set(), MaterialRequest::StockOut, eight(), g, QString()), db::DbError);
    EXPECT_EQ(g.gridRows(), 2);
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.editor, QString());
}

TEST_P(PickerPlacementTest, TheLedgerKeepsTheLastMaterialWithItsAccountingUnit) {
    test::SetBuilder(set()).material({.code = u("M02"), .measureUnit = u("公斤")});
    TestBoxes boxes;
    auto picked = eight();
    picked.resize(2);
    EXPECT_TRUE(placePickedInBoxes(set(), picked, boxes));
    EXPECT_EQ(boxes.boxes, QStringList({"M02", u("名称2"), u("规格2"), u("公斤")}));
    // A material missing from the account set's catalogue has no unit.
    picked.resize(1);
    EXPECT_TRUE(placePickedInBoxes(set(), picked, boxes));
    EXPECT_EQ(boxes.boxes, QStringList({"M01", u("名称1"), u("规格1"), QString()}));
    EXPECT_FALSE(placePickedInBoxes(set(), {}, boxes));
    EXPECT_EQ(boxes.writes, 2);
    // A grid target takes nothing for the ledger.
    TestGrid g(2, 12, 1, 3);
    EXPECT_EQ(placePickedMaterials(set(), MaterialRequest::Ledger, eight(), g), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerPlacementTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace picker_placement_test
