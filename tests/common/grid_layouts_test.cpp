// The twelve entry-grid layouts against their tables, written out here
// independently of the layout data: column count, every heading verbatim,
// width, alignment, line column and hidden columns, and what laying out does
// to a grid's rows and cells.
#include "common/entry_grid.h"
#include "common/grid_layouts.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::common;

namespace {

// One layout's table. The vectors and the align string run in parallel, so entry c of each
// describes column c. The number of headings is taken as the column count, and the first test
// checks the other three against it.
struct Expected {
    GridKind kind;
    const char* procedure;
    std::vector<const char*> headings;
    std::vector<int> widths;
    const char* align;  // per column: '-' not set, 'L', 'C', 'R'
    std::vector<const char*> lineColumns;
    // True for Stocktake alone among the tables below.
    bool rowsBeforeCols;
};

// The three arguments become columns 8, 9 and 10, and the other nine headings are shared by the
// seven voucher grids. Blanks inside the quotes count, because headings are compared character for
// character.
std::vector<const char*> voucherHeadings(const char* q, const char* p, const char* a) {
    return {"", "", " 物资编码", " 物资名称", " 物资规格", "单位", " 物资品牌", " 物资产地", q, p, a, "    备   注   "};
}
// A width of 0 stands for a hidden column, so columns 0 and 1 are hidden. The order must follow
// voucherHeadings: 550 at index 5 belongs to the unit column.
const std::vector<int> kVoucherWidths = {0, 0, 1000, 1000, 1000, 550, 1000, 1000, 1000, 1000, 1000, 1500};
const char* const kVoucherAlign = "--LLLCLLRRRL";
// An empty string means the column has no line column of its own. For the vouchers only the code
// (2), quantity (8), price (9), amount (10) and remark (11) have one.
const std::vector<const char*> kVoucherLines = {"", "", "WZBM", "", "", "", "", "", "SL", "DJ", "JE", "BEI"};

// Ten tables are written out in the initialiser and the loop after it adds the two plan grids,
// which makes twelve. Keep these values typed by hand: deriving them from gridLayout() would make
// the comparison prove nothing.
std::vector<Expected> expectedLayouts() {
    std::vector<Expected> v = {
        {GridKind::StockIn, "InitStockInGrid", voucherHeadings("入库数量 ", "入库单价 ", "入库金额 "), kVoucherWidths,
         kVoucherAlign, kVoucherLines, false},
        {GridKind::Arrival, "InitArrivalGrid", voucherHeadings("到货数量 ", "到货单价 ", "到货金额 "), kVoucherWidths,
         kVoucherAlign, kVoucherLines, false},
        {GridKind::PurchaseReturn, "InitPurchaseReturnGrid", voucherHeadings("退货数量 ", "退货单价 ", "退货金额 "),
         kVoucherWidths, kVoucherAlign, kVoucherLines, false},
        {GridKind::StockOut, "InitStockOutGrid", voucherHeadings("出库数量 ", "出库单价 ", "出库金额 "), kVoucherWidths,
         kVoucherAlign, kVoucherLines, false},
        {GridKind::ReturnToStock, "InitReturnToStockGrid", voucherHeadings("退库数量 ", "退库单价 ", "退库金额 "),
         kVoucherWidths, kVoucherAlign, kVoucherLines, false},
        // The transfer grid's word is 调整, not 调库.
        {GridKind::Transfer, "InitTransferGrid", voucherHeadings("调整数量 ", "调整单价 ", "调整金额 "), kVoucherWidths,
         kVoucherAlign, kVoucherLines, false},
        {GridKind::Scrap, "InitScrapGrid", voucherHeadings("报废数量 ", "报废单价 ", "报废金额 "), kVoucherWidths,
         kVoucherAlign, kVoucherLines, false},
        {GridKind::SpecAdjust,
         "InitSpecAdjustGrid",
         {"", "", "物资编码-", "物资名称-", "物资规格-", "单位", "物资品牌-", "物资产地-", "减少数量 ", "物资单价 ",
          "减少金额 ", "物资编码+", "物资名称+", "物资规格+", "单位", "物资品牌+", "物资产地+", "增加数量 ", "物资单价 ",
          "增加金额 ", "    备   注   "},
         {0, 0, 1000, 1000, 1000, 550, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 550, 1000, 1000, 1000, 1000, 1000,
          1500},
         "--LLLCLLRRRLLLCLLRRRL",
         {"", "", "CWZBM", "", "", "", "", "", "CSL", "CDJ", "CJE", "RWZBM", "", "", "", "", "", "RSL", "RDJ", "RJE", "BEI"},
         false},
        {GridKind::Stocktake,
         "InitStocktakeGrid",
         {"", "", " 物资编码", " 物资名称", " 物资规格", "单位", " 物资品牌", " 物资产地", "库存数量 ", "库存金额 ",
          "盘点数量 ", "盘点金额 ", "   备  注"},
         {0, 0, 1000, 1000, 1000, 500, 1000, 1000, 1000, 1000, 1000, 1000, 1250},
         "--LLLCLLRRRRL",
         {"", "", "WZBM", "", "", "", "", "", "", "", "", "", "BEI"},
         true},
        {GridKind::OpeningBalance,
         "InitOpeningBalanceGrid",
         {"", "", " 物资编码", " 物资名称", " 物资规格", "单位", " 物资品牌", " 物资产地", "结存数量 ", "结存单价 ",
          "结存金额 ", "累计入库数量  ", "累计入库金额  ", "累计出库数量  ", "累计出库金额  "},
         {0, 0, 1000, 1000, 1000, 550, 1000, 1000, 1000, 1000, 1000, 1500, 1500, 1500, 1500},
         "--LLLCLLRRRRRRR",
         {"", "", "WZBM", "", "", "", "", "", "SL", "DJ", "JE", "RSL", "RJE", "CSL", "CJE"},
         false},
    };
    // The two plan grids differ only in kind and procedure, so one table serves both. Their column
    // 1 carries the heading and line column "ID" although its width of 0 hides it.
    for (auto [kind, proc] : {std::pair{GridKind::MonthPlan, "InitMonthPlanGrid"},
                              std::pair{GridKind::ProjectPlan, "InitProjectPlanGrid"}}) {
        v.push_back({kind,
                     proc,
                     {"", "ID", "  物资编码", "  物资名称", "  物资规格", "单位", " 物资品牌", " 物资产地", "计划用量  ",
                      "计划金额  "},
                     {0, 0, 1150, 1150, 1150, 550, 1000, 1000, 1150, 1150},
                     "--LLLCLLRR",
                     {"", "ID", "WZBM", "", "", "", "", "", "SL", "JE"},
                     false});
    }
    return v;
}

// Translates a table letter into the value held in the layout data, where '-' stays distinct as
// NotSet.
ColumnAlign alignOf(char c) {
    switch (c) {
    case 'L': return ColumnAlign::Left;
    case 'C': return ColumnAlign::Centre;
    case 'R': return ColumnAlign::Right;
    default: return ColumnAlign::NotSet;
    }
}

// Translates the same letter into what a laid-out grid reports. Here '-' and 'L' both give
// AlignLeft, so a column with no alignment set is expected to read as left-aligned.
Qt::Alignment gridAlignOf(char c) {
    switch (c) {
    case 'C': return Qt::AlignHCenter;
    case 'R': return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Checks each table twice: first against the GridLayout data, then against an EntryGrid laid out
// from it, so an error in the data can be told from an error in applying it.
TEST(GridLayouts, EachLayoutMatchesItsTable) {
    const auto expected = expectedLayouts();
    // A kind added to kAllGridKinds without a table above makes the counts differ and stops the
    // test here.
    ASSERT_EQ(expected.size(), std::size(kAllGridKinds));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.procedure);
        const GridLayout& l = gridLayout(e.kind);
        EXPECT_EQ(l.kind, e.kind);
        EXPECT_EQ(l.procedure, QString::fromUtf8(e.procedure));
        EXPECT_EQ(l.rowsBeforeCols, e.rowsBeforeCols);
        const int n = int(e.headings.size());
        // These four checks are ASSERTs because the loops below index every list up to n. With a
        // shorter list they would read past its end, so the test has to stop first.
        ASSERT_EQ(l.cols(), n);
        ASSERT_EQ(int(e.widths.size()), n);
        ASSERT_EQ(int(strlen(e.align)), n);
        ASSERT_EQ(int(e.lineColumns.size()), n);

        // The data itself.
        for (int c = 0; c < n; ++c) {
            SCOPED_TRACE(c);
            const GridColumn& col = l.columns[size_t(c)];
            EXPECT_EQ(col.heading, QString::fromUtf8(e.headings[size_t(c)]));
            EXPECT_EQ(col.widthTwips, e.widths[size_t(c)]);
            EXPECT_EQ(col.align, alignOf(e.align[c]));
            EXPECT_EQ(col.lineColumn, QString::fromUtf8(e.lineColumns[size_t(c)]));
        }

        // A grid laid out from it, with 2 rows and then 1.
        EntryGrid g(e.kind);
        // The same grid is laid out twice, so the second pass also shows that a grid can shrink.
        // The row count includes the heading row: 2 means headings plus one line, 1 means headings
        // alone.
        for (int rows : {2, 1}) {
            SCOPED_TRACE(rows);
            g.layOut(rows);
            ASSERT_EQ(g.cols(), n);
            EXPECT_EQ(g.rows(), rows);
            for (int c = 0; c < n; ++c) {
                SCOPED_TRACE(c);
                EXPECT_EQ(g.text(0, c), QString::fromUtf8(e.headings[size_t(c)]));
                EXPECT_EQ(g.colWidthTwips(c), e.widths[size_t(c)]);
                EXPECT_EQ(g.colAlignment(c), gridAlignOf(e.align[c]));
                // Hiding is expected exactly where the table's width is 0, so a visible column
                // given width 0 by mistake fails too.
                EXPECT_EQ(g.isColumnHidden(c), e.widths[size_t(c)] == 0);
                // Row 1 exists only in the two-row pass.
                if (rows == 2) {
                    EXPECT_EQ(g.text(1, c), QString());
                }
            }
            // Stated apart from the tables, so columns 0 and 1 must stay hidden even if a table's
            // widths are changed.
            EXPECT_TRUE(g.isColumnHidden(0));
            EXPECT_TRUE(g.isColumnHidden(1));
        }
    }
}

// Where each entry window's editor opens, where its "…" button shows, which
// columns take every character, which column the total sums and how many rows
// its look-up and picker grow the grid to.
TEST(GridLayouts, EditorColumnsOfEachWindow) {
    struct Case {
        GridKind kind;
        // Column indexes counted from 0. An editor column missing from anyText is expected to
        // restrict its characters, except in Stocktake.
        std::vector<int> editor, picker, anyText;
        int total, rowLimit;
    };
    // Code, name, quantity, price, amount and remark. Columns 4 to 7, the specification, unit,
    // brand and origin, are not open to the editor.
    const std::vector<int> voucher = {2, 3, 8, 9, 10, 11};
    const Case cases[] = {
        {GridKind::StockIn, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::Arrival, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::PurchaseReturn, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::StockOut, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::ReturnToStock, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::Transfer, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::Scrap, voucher, {3}, {2, 11}, 10, 7},
        {GridKind::SpecAdjust, {2, 3, 8, 9, 10, 11, 12, 17, 18, 19, 20}, {3, 12}, {2, 11, 20}, 19, 7},
        {GridKind::Stocktake, {10, 11, 12}, {}, {}, 11, 0},
        {GridKind::OpeningBalance, {2, 3, 8, 9, 10, 11, 12, 13, 14}, {3}, {2}, 10, 7},
        {GridKind::MonthPlan, {2, 3, 8, 9}, {3}, {2}, 9, 0},
        {GridKind::ProjectPlan, {2, 3, 8, 9}, {3}, {2}, 9, 0},
    };
    for (const Case& c : cases) {
        const GridLayout& l = gridLayout(c.kind);
        SCOPED_TRACE(l.procedure.toStdString());
        EXPECT_EQ(l.editorColumns, c.editor);
        EXPECT_EQ(l.pickerColumns, c.picker);
        // The total sums an amount column: 10 for the vouchers, 19 (the increase side) for
        // SpecAdjust, 11 (the counted amount) for Stocktake and 9 for the plans.
        EXPECT_EQ(l.totalColumn, c.total);
        EXPECT_EQ(l.rowLimit, c.rowLimit);
        for (int col = 0; col < l.cols(); ++col) {
            const bool any = std::find(c.anyText.begin(), c.anyText.end(), col) != c.anyText.end();
            // Character rules are checked only where the editor can open; other columns are passed
            // over.
            if (!l.isEditorColumn(col)) continue;
            // Stocktake's anyText list is empty, yet its editor columns 10, 11 and 12 are all
            // expected to take any text. For StockIn, columns 2 and 11 must give true and 3, 8, 9
            // and 10 false.
            EXPECT_EQ(l.takesAnyText(col), any || c.kind == GridKind::Stocktake) << col;
        }
    }
}

// Takes each grid through 4, 2, 1 and 3 rows, so that both kept and dropped rows would show any
// leftover content.
TEST(GridLayouts, LayingOutAgainEmptiesEveryCell) {
    for (GridKind kind : kAllGridKinds) {
        EntryGrid g(kind);
        const GridLayout& l = g.layout();
        SCOPED_TRACE(l.procedure.toStdString());
        g.layOut(4);
        // Starts at row 0 so that the headings are overwritten as well; otherwise the heading
        // check below would pass without their being written again.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < g.cols(); ++c) g.setText(r, c, QStringLiteral("x"));
        // Row 2 is dropped by the next layOut and comes back with layOut(3), where neither this
        // colour nor the text may reappear.
        g.setCellBackground(2, 3, Qt::red);

        g.layOut(2);
        EXPECT_EQ(g.rows(), 2);
        for (int c = 0; c < g.cols(); ++c) {
            EXPECT_EQ(g.text(0, c), l.columns[size_t(c)].heading);  // headings written again
            EXPECT_EQ(g.text(1, c), QString());
        }
        g.layOut(1);
        EXPECT_EQ(g.rows(), 1);
        g.layOut(3);
        EXPECT_EQ(g.text(2, 3), QString());  // the old line is gone
        EXPECT_FALSE(g.cellBackground(2, 3).isValid());
    }
}

// The low byte is red: in &H00FAD1AF& the blue is FA, the green D1 and the red AF, giving
// QColor(0xAF, 0xD1, 0xFA). The decimal 16437679 is the same number, FAD1AF in hexadecimal.
TEST(GridLayouts, SettingColoursAreBlueGreenRed) {
    struct Case {
        const char* text;
        // Empty when the text gives no colour. This keeps "0", which is black, apart from "",
        // which is no colour at all.
        std::optional<QColor> colour;
    } cases[] = {
        {"&H00FAD1AF&", QColor(0xAF, 0xD1, 0xFA)},
        {"&H00FFF4E8&", QColor(0xE8, 0xF4, 0xFF)},
        {"&H000000FF&", QColor(255, 0, 0)},  // red in its last two digits
        {"&h00ff0000&", QColor(0, 0, 255)},
        {"", std::nullopt},
        // The hexadecimal digits end at the first other character: leading
        // zeros and the closing "&" may be left out.
        {"&HFAD1AF&", QColor(0xAF, 0xD1, 0xFA)},
        {"&H00FAD1AF", QColor(0xAF, 0xD1, 0xFA)},
        {"&HFFFFFF", QColor(255, 255, 255)},
        {"&H00FAD1AZ&", QColor(0x1A, 0xAD, 0x0F)},  // "&H00FAD1A"
        {"&H", std::nullopt},
        {"&H&", std::nullopt},
        {"&H01FAD1AF&", std::nullopt},  // a system-colour index, not a colour
        {"&H80000005&", std::nullopt},
        {"#AFD1FA", std::nullopt},
        // A chosen colour is stored as its decimal value.
        {"16437679", QColor(175, 209, 250)},
        {"255", QColor(255, 0, 0)},
        {"0", QColor(0, 0, 0)},
        {"16777216", std::nullopt},  // beyond 24 bits
        {"99999999999999999999", std::nullopt},
        // Any other text is read as a decimal number: its leading digits,
        // blanks before them passed over.
        {" 16437679", QColor(175, 209, 250)},
        {"16437679 ", QColor(175, 209, 250)},
        {"\t16437679\t", QColor(175, 209, 250)},
        {"16437679&", QColor(175, 209, 250)},
        {"16437679abc", QColor(175, 209, 250)},
        {"255.9", QColor(255, 0, 0)},
        {"1643 7679", QColor(0x6B, 0x06, 0x00)},  // 1643
        {" &H00FAD1AF&", QColor(0xAF, 0xD1, 0xFA)},
        {"16777216 ", std::nullopt},  // still beyond 24 bits
        {"-1", std::nullopt},         // no leading digit
        {"abc", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorFromSettingText(QString::fromUtf8(c.text)), c.colour);
    }
    // Row r takes colour (r - 1) % 3 + 1, so row 4 starts again at 1. Rows count from 1 because
    // row 0 holds the headings.
    const int cycle[] = {1, 2, 3, 1, 2, 3, 1};
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(gridColorIndex(r), cycle[r - 1]) << r;
}

}  // namespace
