/*
 * Sets up a result grid and fills it one record at a time. layOutResultGrid must come first, as it
 * clears the cells; the colour of an appended row follows from its row number.
 */
#include "common/result_grid.h"

#include "common/grid_layouts.h"

namespace vurn::common {

void layOutResultGrid(platform::FlexGrid& grid, const std::vector<platform::ResultColumn>& columns, int rows) {
    grid.clearCells();
    grid.setCols(int(columns.size()));
    grid.setRows(rows);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid.setText(0, c, columns[size_t(c)].heading);
        grid.setColWidthTwips(c, columns[size_t(c)].widthTwips);
        if (c >= 2) grid.setColAlignment(c, columns[size_t(c)].alignment & Qt::AlignHorizontal_Mask);
    }
}

void appendColouredRow(platform::FlexGrid& grid, const QStringList& cells, const GridColours& colours) {
    grid.addRow(cells);
    // The appended row is the last one, so under a lone heading the first record is row 1.
    const int row = grid.rows() - 1;
    if (const std::optional<QColor>& c = colours.colour[gridColorIndex(row) - 1])
        for (int col = 2; col < grid.cols(); ++col) grid.setCellBackground(row, col, *c);
}

}  // namespace vurn::common
