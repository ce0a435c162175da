#pragma once
// Placing the materials confirmed in the material picker into the window that
// asked for them, by the request's row of one table: the question, the grid's
// row limit, whether each material moves on to a new line, and the stock-out
// voucher's average price from the stock book. Also the picker's list
// statements. No widgets: the targets write their own controls.

#include "common/list_fill.h"
#include "common/material_target.h"
#include "masterdata/pickers/keyword_search.h"
#include "masterdata/pickers/pickers.h"
#include "platform/list_line.h"

#include <vector>

namespace vurn::masterdata {

struct MaterialMode {
    MaterialRequest request;
    const char* tag;           // the mode text
    const char* questionWord;  // the bracketed word of the question
    int rowLimit;              // 7 for the six-line vouchers; 0: none
    bool advances;             // each material on a new line; false: all into one line
    bool stockOutPrice;        // the average price into MY + 6
    bool boxes;                // the material ledger's boxes instead of a grid
};

// The fifteen modes in the order the picker compares their texts.
const std::vector<MaterialMode>& materialModes();
const MaterialMode& materialMode(MaterialRequest request);
// "您确认要将选择的物资信息增加到[<word>]中吗？"
QString materialQuestion(MaterialRequest request);

// The stock book's average price of a material: the amounts over the
// quantities of its rows in that warehouse, or in every warehouse when the
// code is blank; rounded half to even to three decimals; 0 when there is no
// stock row or the quantities add up to 0. Throws db::DbError, MoneyOverflow.
Money stockOutAveragePrice(const db::Connection& accountSet, const QString& code, const QString& warehouse);

// Places the picked materials from (MX, MY) by the request's rules and
// returns how many were placed; stops at the row limit. Every price is
// computed before the first cell is written, so a failure (db::DbError,
// MoneyOverflow) leaves the grid as it was.
int placePickedMaterials(const db::Connection& accountSet, MaterialRequest request,
                         const std::vector<common::CatalogueMaterial>& picked, common::MaterialGridTarget& grid,
                         const QString& warehouse = {});

// The ledger's boxes take the last picked material, with the accounting unit
// JZDW of the account set's catalogue (the last row of that code; empty when
// there is none). Reads first, then writes; throws db::DbError. False when
// nothing was picked.
bool placePickedInBoxes(const db::Connection& accountSet, const std::vector<common::CatalogueMaterial>& picked,
                        common::MaterialBoxesTarget& boxes);

// The picker's list: the enabled items of a category and all its
// sub-categories (every item for the root, an empty code), or those a
// keyword search finds (every item when the box holds only blanks); by code.
common::BoundQuery categoryItemsQuery(db::Engine e, const QString& categoryCode);
common::BoundQuery materialSearchQuery(db::Engine e, const std::optional<SearchKeys>& keys);
// The list lines: code as stored, name, size and model, unit, brand and
// origin trimmed, ID hidden; icon 3. Throws db::DbError.
std::vector<platform::ListLine> readMaterialLines(const db::Connection& common, const common::BoundQuery& query);

}  // namespace vurn::masterdata
