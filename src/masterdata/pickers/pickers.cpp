/*
 * Opens the selection dialogs for other windows and returns what was chosen. Each pick function
 * builds its dialog as a local object, runs it modally and reads the choice after it closes.
 * pickIntoGrid and pickIntoBoxes start from pickMaterials and hand the materials to the placement
 * functions, turning the failures they catch into a message and false.
 */
#include "masterdata/pickers/pickers.h"

#include "masterdata/pickers/FrmCLXZ.h"
#include "masterdata/pickers/FrmGYSXZ.h"
#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/pickers/FrmLLDWXZ.h"
#include "masterdata/pickers/material_placement.h"
#include "platform/dialogs.h"

namespace vurn::masterdata {

std::vector<common::CatalogueMaterial> pickMaterials(QWidget* parent, Session& s, db::Databases& dbs,
                                                     MaterialRequest request) {
    FrmCLXZ w(s, dbs, request, parent);
    platform::showModal(&w);
    // Returned by value, because the dialog is destroyed when this function ends.
    return w.picked();
}

bool pickIntoGrid(QWidget* parent, Session& s, db::Databases& dbs, MaterialRequest request,
                  common::MaterialGridTarget& grid, const QString& warehouse) {
    const auto picked = pickMaterials(parent, s, dbs, request);
    // Nothing confirmed: leave before the account set is read or the grid is touched.
    if (picked.empty()) return false;
    int placed = 0;
    try {
        placed = placePickedMaterials(dbs.AccountSetDatabase, request, picked, grid, warehouse);
    } catch (const db::DbError& e) {
        platform::information(parent, e.userText());
        return false;
    } catch (const MoneyOverflow&) {
        platform::information(parent, QStringLiteral("对不起，库存数据超出范围！"));
        return false;
    }
    // Reached only when no error was caught, so the grid is told of a finished placement only if
    // at least one material was placed.
    if (placed > 0) grid.placementDone();
    return placed > 0;
}

bool pickIntoBoxes(QWidget* parent, Session& s, db::Databases& dbs, common::MaterialBoxesTarget& boxes) {
    // An empty choice is passed on as well; the placement's own result then says whether the boxes
    // were written.
    const auto picked = pickMaterials(parent, s, dbs, MaterialRequest::Ledger);
    try {
        return placePickedInBoxes(dbs.AccountSetDatabase, picked, boxes);
    } catch (const db::DbError& e) {
        platform::information(parent, e.userText());
        return false;
    }
}

std::optional<PickedPartner> pickSupplier(QWidget* parent, Session& s, db::Databases& dbs, SupplierRequest request) {
    FrmGYSXZ w(s, dbs, request, parent);
    platform::showModal(&w);
    return w.picked();
}

std::optional<PickedPartner> pickUnit(QWidget* parent, Session& s, db::Databases& dbs, UnitRequest request) {
    FrmLLDWXZ w(s, dbs, request, parent);
    platform::showModal(&w);
    return w.picked();
}

std::optional<PickedCategory> pickCategory(QWidget* parent, Session& s, db::Databases& dbs, CategoryRequest request) {
    FrmLBXZ w(s, dbs, request, parent);
    platform::showModal(&w);
    return w.picked();
}

}  // namespace vurn::masterdata
