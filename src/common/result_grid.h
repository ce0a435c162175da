#pragma once
// The result grids that show one coloured row per computed record (the plan
// against actual table, the payment summary): laid out from their columns
// with the heading row alone, then filled row by row in the cycle of the
// three grid colours.

#include "common/entry_grid.h"
#include "platform/flex_grid.h"
#include "platform/result_rows.h"

#include <QStringList>

#include <vector>

namespace vurn::common {

// Empties the grid and lays it out: the columns' headings and widths, one
// fixed row and one fixed column, the columns from 2 on aligned as given.
void layOutResultGrid(platform::FlexGrid& grid, const std::vector<platform::ResultColumn>& columns, int rows = 1);

// Appends one row and colours its columns from 2 on with the colour of its
// place in the cycle; a colour the settings do not give leaves the grid's.
void appendColouredRow(platform::FlexGrid& grid, const QStringList& cells, const GridColours& colours);

}  // namespace vurn::common
