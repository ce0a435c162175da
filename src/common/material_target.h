#pragma once
// What the material picker writes into. The picker never reaches into its
// opener's controls: the opener hands it one of these targets, a line grid
// (the entry grids, the supplier editor's two grids) or a window's plain
// boxes (the material ledger), and the target writes its own controls.

#include <QString>

#include <optional>

namespace vurn::common {

// The catalogue fields a look-up or the picker writes into a line.
struct CatalogueMaterial {
    QString code;
    QString name;
    QString spec;
    QString unit;
    QString brand;
    QString origin;
};

// A line grid: row 0 is the heading, lines start at row 1. (MX, MY) is the
// editable cell entered last; while the picker is open MY is a name column,
// so the code goes into MY − 1 and name, size and model, unit, brand and
// origin into MY to MY + 4.
class MaterialGridTarget {
public:
    virtual ~MaterialGridTarget() = default;

    virtual int placeRow() const = 0;     // MX
    virtual int placeColumn() const = 0;  // MY
    virtual void setPlaceRow(int row) = 0;
    // Rows (heading included) and columns of the grid.
    virtual int gridRows() const = 0;
    virtual void setGridRows(int rows) = 0;
    virtual int gridColumns() const = 0;
    virtual void setCellText(int row, int col, const QString& text) = 0;
    // The grid's cell editor takes the text of the grid's current cell.
    virtual void echoCurrentCell() = 0;
    // After the last material of one pick (a window recomputes its total).
    virtual void placementDone() {}
};

// A window that shows one material in plain boxes: code, name, size and
// model, and the accounting unit.
class MaterialBoxesTarget {
public:
    virtual ~MaterialBoxesTarget() = default;
    virtual void setMaterialBoxes(const QString& code, const QString& name, const QString& spec,
                                  const QString& accountingUnit) = 0;
};

// How a grid takes picked materials.
struct PlacementRule {
    int rowLimit = 0;       // grid rows (heading included) at which the pick stops; 0: none
    bool advances = true;   // each material adds a row and moves MX on; false: all into row MX
};

enum class Placed {
    Refused,   // (MX, MY) is no place for a material block: nothing written
    Last,      // written; the grid has reached its row limit, the pick stops
    More,      // written; the next material may follow
};

// Writes one material at (MX, MY) and `extra` (the stock-out's average price)
// into MY + 6 when given; then the editor takes the current cell's text, and
// the grid grows and MX moves on as the rule says.
Placed placeMaterialAt(MaterialGridTarget& grid, const CatalogueMaterial& m, const std::optional<QString>& extra,
                       PlacementRule rule);

}  // namespace vurn::common
