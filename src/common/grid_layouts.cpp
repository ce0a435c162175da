/*
 * Builds one column layout for each kind of entry grid and applies a chosen layout to a grid
 * widget. The builder functions start from base(), append column blocks from left to right, and
 * then refer to those columns by number for editing, pickers, look-ups and totals. Inserting or
 * moving a column therefore means renumbering the lists below it, along with the code that fills
 * cells by position. gridLayout() builds the table on first use and then returns references into
 * it, which layOutGrid() and the column queries read.
 */
#include "common/grid_layouts.h"

#include "common/system_settings.h"

#include "platform/flex_grid.h"

#include <algorithm>

namespace vurn::common {

namespace {

using A = ColumnAlign;

const QString kRemark = QStringLiteral("    备   注   ");

// Takes up a column number at zero width, so the material code lands in column 2 in the layouts
// that start with two such columns.
GridColumn hidden() { return {QString(), 0, A::NotSet, QString()}; }

// The material block of columns 2 to 7 (and 11 to 16 on the incoming side of
// the 规格调整 voucher).
std::vector<GridColumn> materialBlock(const QString& suffix, bool blankInFront, int unitWidth, const QString& codeColumn) {
    // The blank and the suffix go on every heading but the unit's: a suffix of "-" without the
    // blank gives "物资编码-" beside a plain "单位". Only the code column can name a line column; the
    // other five hold catalogue fields and leave it empty.
    const QString pre = blankInFront ? QStringLiteral(" ") : QString();
    return {
        {pre + QStringLiteral("物资编码") + suffix, 1000, A::Left, codeColumn},
        {pre + QStringLiteral("物资名称") + suffix, 1000, A::Left, {}},
        {pre + QStringLiteral("物资规格") + suffix, 1000, A::Left, {}},
        {QStringLiteral("单位"), unitWidth, A::Centre, {}},
        {pre + QStringLiteral("物资品牌") + suffix, 1000, A::Left, {}},
        {pre + QStringLiteral("物资产地") + suffix, 1000, A::Left, {}},
    };
}

GridLayout base(GridKind kind, const QString& procedure, std::vector<GridColumn> firstColumns) {
    GridLayout l;
    l.kind = kind;
    l.procedure = procedure;
    l.columns = std::move(firstColumns);
    return l;
}

// The two vectors must be different objects, because inserting a vector's own range into itself is
// undefined.
void append(std::vector<GridColumn>& to, const std::vector<GridColumn>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Gives twelve columns: 0 and 1 hidden, 2 to 7 the material, 8 quantity, 9 price, 10 amount, 11
// remark. The word is put in front of the three figure headings, so "入库" yields "入库数量 ", "入库单价 "
// and "入库金额 ".
GridLayout voucherLayout(GridKind kind, const char* procedure, const QString& word) {
    GridLayout l = base(kind, QString::fromLatin1(procedure), {hidden(), hidden()});
    append(l.columns, materialBlock({}, true, 550, QStringLiteral("WZBM")));
    append(l.columns, {
                          {word + QStringLiteral("数量 "), 1000, A::Right, QStringLiteral("SL")},
                          {word + QStringLiteral("单价 "), 1000, A::Right, QStringLiteral("DJ")},
                          {word + QStringLiteral("金额 "), 1000, A::Right, QStringLiteral("JE")},
                          {kRemark, 1500, A::Left, QStringLiteral("BEI")},
                      });
    // Columns 4 to 7 are left out, so the Right arrow goes from the name in 3 straight to the
    // quantity in 8.
    l.editorColumns = {2, 3, 8, 9, 10, 11};
    l.pickerColumns = {3};
    l.anyTextColumns = {2, 11};
    // The values follow the member order of LineSide: code, name, quantity, price, amount,
    // lookupAddsRow. They must match the columns appended above.
    l.sides = {LineSide{2, 3, 8, 9, 10, true}};
    l.totalColumn = 10;
    return l;
}

// Gives 21 columns: the outgoing material in 2 to 7 with its figures in 8 to 10, the incoming
// material in 11 to 16 with its figures in 17 to 19, and one remark for the whole line in 20. The
// C and R prefixes of the line columns keep the two sides apart in the same stored row.
GridLayout specAdjustLayout() {
    GridLayout l = base(GridKind::SpecAdjust, QStringLiteral("InitSpecAdjustGrid"), {hidden(), hidden()});
    append(l.columns, materialBlock(QStringLiteral("-"), false, 550, QStringLiteral("CWZBM")));
    append(l.columns, {
                          {QStringLiteral("减少数量 "), 1000, A::Right, QStringLiteral("CSL")},
                          {QStringLiteral("物资单价 "), 1000, A::Right, QStringLiteral("CDJ")},
                          {QStringLiteral("减少金额 "), 1000, A::Right, QStringLiteral("CJE")},
                      });
    append(l.columns, materialBlock(QStringLiteral("+"), false, 550, QStringLiteral("RWZBM")));
    append(l.columns, {
                          {QStringLiteral("增加数量 "), 1000, A::Right, QStringLiteral("RSL")},
                          {QStringLiteral("物资单价 "), 1000, A::Right, QStringLiteral("RDJ")},
                          {QStringLiteral("增加金额 "), 1000, A::Right, QStringLiteral("RJE")},
                          {kRemark, 1500, A::Left, QStringLiteral("BEI")},
                      });
    l.editorColumns = {2, 3, 8, 9, 10, 11, 12, 17, 18, 19, 20};
    l.pickerColumns = {3, 12};
    l.anyTextColumns = {2, 11, 20};
    // The outgoing side grows the grid; the incoming side fills the current line.
    l.sides = {LineSide{2, 3, 8, 9, 10, true}, LineSide{11, 12, 17, 18, 19, false}};
    // The window's total follows the incoming amount, not the outgoing one in column 10.
    l.totalColumn = 19;
    return l;
}

// Gives 13 columns: the book figures in 8 and 9, the counted figures in 10 and 11, the remark in
// 12. The four figure columns name no line column, so only the code and the remark are tied to one
// here. stocktakeCells() fills the cells in this same order.
GridLayout stocktakeLayout() {
    GridLayout l = base(GridKind::Stocktake, QStringLiteral("InitStocktakeGrid"), {hidden(), hidden()});
    append(l.columns, materialBlock({}, true, 500, QStringLiteral("WZBM")));
    append(l.columns, {
                          {QStringLiteral("库存数量 "), 1000, A::Right, {}},
                          {QStringLiteral("库存金额 "), 1000, A::Right, {}},
                          {QStringLiteral("盘点数量 "), 1000, A::Right, {}},
                          {QStringLiteral("盘点金额 "), 1000, A::Right, {}},
                          {QStringLiteral("   备  注"), 1250, A::Left, QStringLiteral("BEI")},
                      });
    // Makes layOutGrid() set the row count before the column count for this grid alone.
    l.rowsBeforeCols = true;
    // The count sheet edits the counted figures and the remark only, with no
    // character filter, no picker, no look-up and no line arithmetic.
    l.editorColumns = {10, 11, 12};
    l.filtersCharacters = false;
    // The sides list stays empty, so sideWithFigure() finds nothing for 10 and 11; listing them as
    // free is what marks them as a quantity and an amount.
    l.freeQuantityColumns = {10};
    l.freeAmountColumns = {11};
    l.totalColumn = 11;
    // The sheet holds a line for each stock row of a warehouse, so the default limit of 7 would
    // keep the Up and Down arrows within the first few lines.
    l.rowLimit = 0;
    return l;
}

// Gives 15 columns: the balance in 8 to 10 forms the one side, and the cumulative figures in 11 to
// 14 alternate between quantity and amount. There is no remark column, so the code is the only
// cell open to any text.
GridLayout openingBalanceLayout() {
    GridLayout l = base(GridKind::OpeningBalance, QStringLiteral("InitOpeningBalanceGrid"), {hidden(), hidden()});
    append(l.columns, materialBlock({}, true, 550, QStringLiteral("WZBM")));
    append(l.columns, {
                          {QStringLiteral("结存数量 "), 1000, A::Right, QStringLiteral("SL")},
                          {QStringLiteral("结存单价 "), 1000, A::Right, QStringLiteral("DJ")},
                          {QStringLiteral("结存金额 "), 1000, A::Right, QStringLiteral("JE")},
                          {QStringLiteral("累计入库数量  "), 1500, A::Right, QStringLiteral("RSL")},
                          {QStringLiteral("累计入库金额  "), 1500, A::Right, QStringLiteral("RJE")},
                          {QStringLiteral("累计出库数量  "), 1500, A::Right, QStringLiteral("CSL")},
                          {QStringLiteral("累计出库金额  "), 1500, A::Right, QStringLiteral("CJE")},
                      });
    l.editorColumns = {2, 3, 8, 9, 10, 11, 12, 13, 14};
    l.pickerColumns = {3};
    l.anyTextColumns = {2};
    l.sides = {LineSide{2, 3, 8, 9, 10, true}};
    l.totalColumn = 10;
    l.freeQuantityColumns = {11, 13};
    l.freeAmountColumns = {12, 14};
    return l;
}

GridLayout planLayout(GridKind kind, const char* procedure) {
    // Column 1 has zero width but is tied to the line column ID, so each line can carry its ID out
    // of sight.
    GridLayout l = base(kind, QString::fromLatin1(procedure), {hidden(), {QStringLiteral("ID"), 0, A::NotSet, QStringLiteral("ID")}});
    append(l.columns, {
                          {QStringLiteral("  物资编码"), 1150, A::Left, QStringLiteral("WZBM")},
                          {QStringLiteral("  物资名称"), 1150, A::Left, {}},
                          {QStringLiteral("  物资规格"), 1150, A::Left, {}},
                          {QStringLiteral("单位"), 550, A::Centre, {}},
                          {QStringLiteral(" 物资品牌"), 1000, A::Left, {}},
                          {QStringLiteral(" 物资产地"), 1000, A::Left, {}},
                          {QStringLiteral("计划用量  "), 1150, A::Right, QStringLiteral("SL")},
                          {QStringLiteral("计划金额  "), 1150, A::Right, QStringLiteral("JE")},
                      });
    // With no price column, the quantity stands in 8 and the amount in 9, one place to the left of
    // where the vouchers keep it.
    l.editorColumns = {2, 3, 8, 9};
    l.pickerColumns = {3};
    l.anyTextColumns = {2};
    // Quantity and amount only: no price to derive. The picker has no line limit.
    l.sides = {LineSide{2, 3, 8, -1, 9, true}};
    // Planned figures are typed as digits and a point only.
    l.figuresTakeMinus = false;
    l.totalColumn = 9;
    l.rowLimit = 0;
    return l;
}

// The supplier editor's grids: the catalogue fields of a material beside the
// supplier's own price, minimum quantity, transport and remark. Any text goes
// into any cell (the save reads the leading number), and there is no row limit.
GridLayout supplierLayout(GridKind kind, const char* procedure, const QString& priceHeading) {
    // Here the ID column names no line column, unlike the one in the plan grids.
    GridLayout l = base(kind, QString::fromLatin1(procedure), {hidden(), {QStringLiteral("ID"), 0, A::NotSet, {}}});
    append(l.columns, {
                          {QStringLiteral(" 物资编码"), 1000, A::Left, QStringLiteral("WZBM")},
                          {QStringLiteral(" 物资名称"), 1000, A::Left, {}},
                          {QStringLiteral(" 物资规格"), 1000, A::Left, {}},
                          {QStringLiteral("常用单位"), 1000, A::Centre, {}},
                          {QStringLiteral("   品牌"), 1000, A::Left, {}},
                          {QStringLiteral("   产地"), 1000, A::Left, {}},
                          {priceHeading, 1000, A::Right, QStringLiteral("DJ")},
                          {QStringLiteral("最少数量 "), 1000, A::Right, QStringLiteral("SL")},
                          {QStringLiteral(" 运输方式"), 1000, A::Left, QStringLiteral("YS")},
                          {QStringLiteral("   备注"), 1000, A::Left, QStringLiteral("BEI")},
                      });
    // The price stands in 8 and the minimum quantity in 9, the reverse of the voucher order; 10 is
    // transport and 11 the remark.
    l.editorColumns = {2, 3, 8, 9, 10, 11};
    l.pickerColumns = {3};
    l.filtersCharacters = false;
    // The side serves the code look-up and the picker only. With all three figures at -1,
    // sideWithFigure() matches no column, so typing a price or quantity starts no line arithmetic.
    l.sides = {LineSide{2, 3, -1, -1, -1, true}};
    l.rowLimit = 0;
    l.arrowsWalkCells = false;
    l.unknownCodeText = QStringLiteral("对不起，您输入的物资编码不存在或它已经被停用！");
    return l;
}

// Needs one entry for each GridKind, since a kind left out would get the first entry from
// gridLayout(). Stock-in has to stay first because it is that fallback; the order of the others
// has no effect.
std::vector<GridLayout> makeLayouts() {
    std::vector<GridLayout> v;
    v.push_back(voucherLayout(GridKind::StockIn, "InitStockInGrid", QStringLiteral("入库")));
    // Arrival is an ordinary voucher layout changed before it is stored. push_back() copies it, so
    // a change made after that call would not reach the table.
    GridLayout arrival = voucherLayout(GridKind::Arrival, "InitArrivalGrid", QStringLiteral("到货"));
    // Arrived figures are never negative, and a typed quantity leaves the amount alone.
    arrival.figuresTakeMinus = false;
    arrival.quantityDerivesAmount = false;
    v.push_back(arrival);
    v.push_back(voucherLayout(GridKind::PurchaseReturn, "InitPurchaseReturnGrid", QStringLiteral("退货")));
    v.push_back(voucherLayout(GridKind::StockOut, "InitStockOutGrid", QStringLiteral("出库")));
    v.push_back(voucherLayout(GridKind::ReturnToStock, "InitReturnToStockGrid", QStringLiteral("退库")));
    v.push_back(voucherLayout(GridKind::Transfer, "InitTransferGrid", QStringLiteral("调整")));
    v.push_back(voucherLayout(GridKind::Scrap, "InitScrapGrid", QStringLiteral("报废")));
    v.push_back(specAdjustLayout());
    v.push_back(stocktakeLayout());
    v.push_back(openingBalanceLayout());
    v.push_back(planLayout(GridKind::MonthPlan, "InitMonthPlanGrid"));
    v.push_back(planLayout(GridKind::ProjectPlan, "InitProjectPlanGrid"));
    v.push_back(supplierLayout(GridKind::SupplierSupplied, "GYMFGREF2", QStringLiteral("供应价格 ")));
    v.push_back(supplierLayout(GridKind::SupplierProduced, "SCMFGREF2", QStringLiteral("出厂价格 ")));
    return v;
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

bool GridLayout::isEditorColumn(int col) const { return contains(editorColumns, col); }
bool GridLayout::isPickerColumn(int col) const { return contains(pickerColumns, col); }
// On a stock-in grid, column 11 takes any text and column 8 does not; on a count sheet the answer
// is true whatever the column.
bool GridLayout::takesAnyText(int col) const { return !filtersCharacters || contains(anyTextColumns, col); }

// The pointer leads into this layout's own sides vector and is null when no side has its code
// there. On the 规格调整 grid, 2 gives the outgoing side, 11 the incoming side, and 3 gives null.
const LineSide* GridLayout::sideWithCode(int col) const {
    for (const LineSide& s : sides)
        if (s.code == col) return &s;
    return nullptr;
}

// Absent figures are stored as -1, so without the test for col >= 0 a caller passing -1 for "no
// column" would match the missing price of a plan grid. On the 规格调整 grid, 18 gives the incoming
// side.
const LineSide* GridLayout::sideWithFigure(int col) const {
    for (const LineSide& s : sides)
        if (col >= 0 && (s.quantity == col || s.price == col || s.amount == col)) return &s;
    return nullptr;
}

const GridLayout& gridLayout(GridKind kind) {
    // Built once, on the first call, and never changed afterwards, so the references handed out
    // stay good while the program runs.
    static const std::vector<GridLayout> layouts = makeLayouts();
    for (const GridLayout& l : layouts)
        if (l.kind == kind) return l;
    return layouts.front();
}

void layOutGrid(platform::FlexGrid& grid, const GridLayout& layout, int rows) {
    grid.clearCells();
    if (layout.rowsBeforeCols) {
        grid.setRows(rows);
        grid.setCols(layout.cols());
    } else {
        grid.setCols(layout.cols());
        grid.setRows(rows);
    }
    // The heading texts go into row 0, so the caller's row count must be at least 1.
    for (int c = 0; c < layout.cols(); ++c) {
        const GridColumn& col = layout.columns[size_t(c)];
        grid.setText(0, c, col.heading);
        grid.setColWidthTwips(c, col.widthTwips);
        // NotSet is written as left rather than skipped, so a column doesn't keep the alignment of
        // a layout applied earlier to the same grid.
        switch (col.align) {
        case ColumnAlign::NotSet:
        case ColumnAlign::Left: grid.setColAlignment(c, Qt::AlignLeft); break;
        case ColumnAlign::Centre: grid.setColAlignment(c, Qt::AlignHCenter); break;
        case ColumnAlign::Right: grid.setColAlignment(c, Qt::AlignRight); break;
        }
    }
}

std::optional<QColor> colorFromSettingText(const QString& text) { return settingColour(text); }

int gridColorIndex(int row) {
    // Rows 1 and 2 keep their remainder and row 3 has remainder 0, which becomes 3; row 4 starts
    // again at 1. Negative rows aren't handled, as a remainder of -1 would be returned unchanged.
    const int r = row % 3;
    return r == 0 ? 3 : r;
}

}  // namespace vurn::common
