#pragma once
// The line grids of the entry windows as data: one layout per kind of grid
// (the seven one-sided vouchers, the two-sided 规格调整 voucher, the
// stocktake count sheet, the opening balances and the two plan grids). The
// column order is the contract between an entry window, the material picker,
// the loaders and the save, which all address the grid by column number.

#include "db/document_kinds.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace vurn::platform {
class FlexGrid;
}

namespace vurn::common {

// The grids of the document kinds share the kind catalogue's values, so a
// kind's grid is the kind itself (common::gridOf); the supplier editor's
// grids follow.
enum class GridKind {
    StockIn = int(db::DocumentKind::StockIn),                // InitStockInGrid
    StockOut = int(db::DocumentKind::StockOut),              // InitStockOutGrid
    PurchaseReturn = int(db::DocumentKind::PurchaseReturn),  // InitPurchaseReturnGrid
    ReturnToStock = int(db::DocumentKind::ReturnToStock),    // InitReturnToStockGrid
    Arrival = int(db::DocumentKind::Arrival),                // InitArrivalGrid
    Transfer = int(db::DocumentKind::Transfer),              // InitTransferGrid
    SpecAdjust = int(db::DocumentKind::SpecAdjust),          // InitSpecAdjustGrid
    Scrap = int(db::DocumentKind::Scrap),                    // InitScrapGrid
    Stocktake = int(db::DocumentKind::Stocktake),            // InitStocktakeGrid
    OpeningBalance = int(db::DocumentKind::OpeningBalance),  // InitOpeningBalanceGrid
    MonthPlan = int(db::DocumentKind::MonthPlan),            // InitMonthPlanGrid
    ProjectPlan = int(db::DocumentKind::ProjectPlan),        // InitProjectPlanGrid
    // The supplier editor's two material grids (not voucher lines).
    SupplierSupplied = int(db::DocumentKind::ProjectPlan) + 1,  // FrmGYSA.MFGGY
    SupplierProduced,                                           // FrmGYSA.MFGSC
};

// The line grid of a voucher or plan kind.
inline GridKind gridOf(db::DocumentKind kind) { return GridKind(int(kind)); }

// The grids of the voucher and plan entry windows.
inline constexpr GridKind kAllGridKinds[] = {
    GridKind::StockIn,    GridKind::Arrival,   GridKind::PurchaseReturn, GridKind::StockOut,
    GridKind::ReturnToStock, GridKind::Transfer, GridKind::Scrap,        GridKind::SpecAdjust,
    GridKind::Stocktake,  GridKind::OpeningBalance, GridKind::MonthPlan, GridKind::ProjectPlan,
};

enum class ColumnAlign { NotSet, Left, Centre, Right };

struct GridColumn {
    QString heading;     // verbatim, blanks included
    int widthTwips = 0;  // 0 hides the column (it keeps its position)
    ColumnAlign align = ColumnAlign::NotSet;
    QString lineColumn;  // the line table's column the save writes from it; empty: none
};

// One material side of a line: where its code, name, quantity, price and
// amount stand. The 规格调整 voucher has two sides.
struct LineSide {
    int code = 2;
    int name = 3;  // name, size and model, unit, brand and origin follow
    int quantity = -1;
    int price = -1;   // -1: the side derives nothing
    int amount = -1;
    bool lookupAddsRow = true;  // a successful code look-up appends an empty line
};

struct GridLayout {
    GridKind kind = GridKind::StockIn;
    QString procedure;  // the layout procedure's name, e.g. "InitStockInGrid"
    std::vector<GridColumn> columns;  // every column, 0 first
    bool rowsBeforeCols = false;

    // The floating editor: the columns it opens on, in the order the Left and
    // Right arrows walk them.
    std::vector<int> editorColumns;
    std::vector<int> pickerColumns;    // those that also show the "…" button
    std::vector<int> anyTextColumns;   // take every character; the others digits, "-", "." only
    bool filtersCharacters = true;     // false: every column takes every character
    bool figuresTakeMinus = true;      // false: "-" is refused too, so no figure is typed negative
    // False: only a typed price (not a typed quantity) recomputes the amount.
    bool quantityDerivesAmount = true;
    std::vector<LineSide> sides;       // code look-up, picker target and line arithmetic
    int totalColumn = -1;              // the amount column the window's total sums
    // Figures on no side, stored and shown as figures but deriving nothing
    // (the opening balance's cumulative received and issued columns).
    std::vector<int> freeQuantityColumns;
    std::vector<int> freeAmountColumns;

    // Grid rows (heading included) that the code look-up and the material
    // picker grow the grid to, and that the Up and Down arrows keep within;
    // 0: no limit.
    int rowLimit = 7;

    // False: the arrow keys stay with the editor's caret, but for Right in a
    // code column, which looks the code up.
    bool arrowsWalkCells = true;
    // The message for a code the look-up does not find; empty: the grids'
    // usual text naming the code.
    QString unknownCodeText;

    int cols() const { return int(columns.size()); }
    bool isEditorColumn(int col) const;
    bool isPickerColumn(int col) const;
    bool takesAnyText(int col) const;
    // The side whose code column is col.
    const LineSide* sideWithCode(int col) const;
    // The side whose quantity, price or amount column is col.
    const LineSide* sideWithFigure(int col) const;
};

const GridLayout& gridLayout(GridKind kind);

// Lays the grid out as the layout procedure does: empties every cell, the
// headings included, sets the columns and the rows (heading row included:
// 2 on opening and on add, 1 before stored lines are appended), and writes the
// headings, widths and alignments.
void layOutGrid(platform::FlexGrid& grid, const GridLayout& layout, int rows);

// A colour of the settings held as "&H00BBGGRR&" (blue, green, red) or as the
// decimal digits of that value, read by the settings' one rule
// (common/system_settings.h).
std::optional<QColor> colorFromSettingText(const QString& text);

// The colour of data row n (from 1) in the cycle of the three grid colours:
// rows 1, 2, 3, 4 ... take colours 1, 2, 3, 1 ...
int gridColorIndex(int row);

}  // namespace vurn::common
