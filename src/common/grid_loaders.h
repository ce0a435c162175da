#pragma once
// The two loaders that fill an entry grid from the account set in one go:
// the stocktake count sheet from the stock book of one warehouse, and the
// stock-in lines taken over from an arrival. Each reads its rows and total
// without touching a widget (a database failure throws db::DbError before
// anything is shown, so a window never shows a short sheet); a small fill
// function then writes them into the grid laid out with its heading row alone.

#include "common/capitals.h"
#include "common/entry_grid.h"
#include "base/money.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::db {
class Connection;
}

namespace vurn::common {

// One stock-book row with its catalogue fields; a material missing from the
// catalogue keeps its row with empty fields. NULL figures stay empty.
struct StocktakeRow {
    QString code;
    CatalogueMaterial material;  // name, spec, unit, brand, origin as stored
    std::optional<Money> quantity;
    std::optional<Money> amount;
};

struct StocktakeSheet {
    std::vector<StocktakeRow> rows;
    // The stored amounts summed exactly, times the exchange factor, rounded to
    // cents once (an empty amount counts 0).
    VoucherTotal total;
};

// Every stock-book row of the warehouse, zero rows included, in code order.
StocktakeSheet loadStocktakeSheet(const db::Connection& accountSet, const QString& warehouseCode, Money exchangeFactor);

// Columns 0 to 12 of a count-sheet row: the book figures, and the counted
// figures preset to them; the remark empty.
QStringList stocktakeCells(const StocktakeRow& row);

// Appends the sheet's rows to a count sheet holding its heading row alone,
// colours them in the cycle of the three grid colours and hides the editor.
void fillStocktakeGrid(EntryGrid& grid, const StocktakeSheet& sheet, const GridColours& colours);

// One arrival line with its catalogue fields.
struct ArrivalLine {
    QString code;
    CatalogueMaterial material;
    std::optional<Money> quantity;
    std::optional<Money> price;
    std::optional<Money> amount;
    QString remark;
};

struct ArrivalTakeOver {
    std::vector<ArrivalLine> lines;
    // The stored line amounts summed exactly, times the exchange factor,
    // rounded to cents once (an empty amount counts 0).
    VoucherTotal total;
};

// The lines of one arrival, in code order.
ArrivalTakeOver loadArrivalLines(const db::Connection& accountSet, const QString& arrivalNumber, Money exchangeFactor);

// Columns 0 to 11 of a stock-in line taken over from an arrival line.
QStringList arrivalCells(const ArrivalLine& line);

// Appends the lines to a stock-in grid holding its heading row alone.
void fillStockInGrid(EntryGrid& grid, const ArrivalTakeOver& takeOver);

}  // namespace vurn::common
