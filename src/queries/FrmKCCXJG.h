#pragma once
// The stock status result window "库存情况一览": one frame filled by the grid
// MFG1, one row per material and warehouse. No buttons and no keys: the
// close box closes it. Its caller lays the grid out (InitStockStatusGrid),
// appends the rows and shows it modally.

#include "base/session.h"
#include "platform/result_grid.h"
#include "platform/working_window.h"
#include "queries/stock_status.h"

class QGroupBox;

namespace vurn::queries {

class FrmKCCXJG : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmKCCXJG(Session& session, QWidget* parent = nullptr);

    // Appends one row of a computation (columns 2 to 11).
    void appendRow(const StockStatusRow& row);
    // Makes the appended rows visible.
    void showRows();

    QGroupBox* Frame1 = nullptr;
    platform::ResultGrid* MFG1 = nullptr;

private:
    Session& session_;
};

// Column positions of the stock status grid; 0 and 1 are hidden and empty.
enum StockStatusColumn : int {
    StockMaterialColumn = 2,
    StockNameColumn,
    StockSpecColumn,
    StockUnitColumn,
    StockBrandColumn,
    StockOriginColumn,
    StockQuantityColumn,  // "0.0000"
    StockPriceColumn,     // "0.00"
    StockAmountColumn,    // "0.00"
    StockWarehouseColumn,
    StockStatusColumnCount
};

// Empties the grid and lays out its twelve columns: headings, widths and
// alignments.
void InitStockStatusGrid(FrmKCCXJG& window);

}  // namespace vurn::queries
