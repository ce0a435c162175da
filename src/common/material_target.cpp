/*
 * Copies one catalogue material into a line of a grid. The whole block is checked against the grid
 * before the first cell is written, so a refusal leaves nothing half filled.
 */
#include "common/material_target.h"

namespace vurn::common {

Placed placeMaterialAt(MaterialGridTarget& grid, const CatalogueMaterial& m, const std::optional<QString>& extra,
                       PlacementRule rule) {
    const int row = grid.placeRow();
    const int col = grid.placeColumn();
    const int lastCol = col + (extra ? 6 : 4);
    if (row < 1 || row >= grid.gridRows() || col < 1 || lastCol >= grid.gridColumns()) return Placed::Refused;
    grid.setCellText(row, col - 1, m.code);
    const QString fields[] = {m.name, m.spec, m.unit, m.brand, m.origin};
    for (int i = 0; i < 5; ++i) grid.setCellText(row, col + i, fields[i]);
    if (extra) grid.setCellText(row, col + 6, *extra);
    grid.echoCurrentCell();
    // Tested before growing: with a limit of 10, a 9-row grid grows to 10, and the next material
    // is written and ends the pick.
    if (rule.rowLimit != 0 && grid.gridRows() >= rule.rowLimit) return Placed::Last;
    if (rule.advances) {
        grid.setGridRows(grid.gridRows() + 1);
        grid.setPlaceRow(row + 1);
    }
    return Placed::More;
}

}  // namespace vurn::common
