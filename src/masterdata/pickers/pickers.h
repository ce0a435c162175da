#pragma once
// The selection dialogs other windows open: materials, a supplier, a
// requisitioning unit, a material category. Each returns what the user
// chose; the opener writes its own controls.

#include "base/money.h"
#include "base/session.h"
#include "common/entry_grid.h"  // the entry grids are the usual material target
#include "common/material_target.h"
#include "db/databases.h"
#include "masterdata/pickers/partner_balances.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace vurn::masterdata {

// The windows that ask for materials, by the picker's mode texts.
enum class MaterialRequest {
    Supplied,        // "供应物资": supplier editor, supplied materials
    AdjustmentOut,   // "规调减少"
    AdjustmentIn,    // "规调增加"
    Arrival,         // "物资到货"
    Transfer,        // "仓库调库"
    StockIn,         // "物资入库"
    StockOut,        // "物资出库"
    PurchaseReturn,  // "物资退货"
    Scrap,           // "物资报废"
    ReturnToStock,   // "物资退库"
    OpeningBalance,  // "期初余额"
    WholePlan,       // "计划全部"
    MonthPlan,       // "计划月份"
    Produced,        // "生产物资": supplier editor, produced materials
    Ledger,          // "流水账"
};

// Shows the material picker; the materials marked when the user confirmed,
// in list order. Empty when the user quit or marked nothing.
std::vector<common::CatalogueMaterial> pickMaterials(QWidget* parent, Session& s, db::Databases& dbs,
                                                     MaterialRequest request);

// The "…" button of a material grid (an entry grid, the supplier editor's
// grids): shows the picker and places the confirmed materials from the grid's
// (MX, MY) by the request's rules. `warehouse` is the stock-out voucher's
// warehouse code for its average price. False when nothing was placed; a
// failure to read the stock book is shown and places nothing.
bool pickIntoGrid(QWidget* parent, Session& s, db::Databases& dbs, MaterialRequest request,
                  common::MaterialGridTarget& grid, const QString& warehouse = {});

// The material ledger's "…" button: the last confirmed material with its
// accounting unit into the window's boxes. False when nothing was written.
bool pickIntoBoxes(QWidget* parent, Session& s, db::Databases& dbs, common::MaterialBoxesTarget& boxes);

// The chosen partner, with what the request's window takes: the code unless
// the window takes the name only, the short name for the two summary
// queries, the balance for a new instalment; the rest stays empty.
struct PickedPartner {
    QString code;
    QString name;
    QString shortName;
    std::optional<PartnerBalance> balance;  // the instalment modes only
};

// The windows that ask for a supplier, by the picker's mode texts.
enum class SupplierRequest {
    OpeningPayable,       // "应付款项"
    Arrival,              // "物资到货"
    StockIn,              // "物资入库"
    PurchaseReturn,       // "物资退货"
    ConditionQuery,       // "条件查询"
    PaymentSummaryQuery,  // "付款汇总查询"
    PaymentPie,           // "付款饼图"
    StockMovementPie,     // "出入库饼图"
    StockInSuppliers,     // "入库供应商"
    StockInMaterials,     // "入库物资"
    InstalmentQuery,      // "分期付款查询"
    PaymentReport,        // "付款报表"
    SupplierPrint,        // "供应商打印"
    Instalment,           // "分期付款"
};

// The windows that ask for a requisitioning unit, by the picker's mode texts.
enum class UnitRequest {
    StockOut,             // "物资出库"
    ReturnToStock,        // "物资退库"
    ConditionQuery,       // "条件查询"
    StockMovementPie,     // "出入库饼图"
    StockOutUnits,        // "出库领料单位"
    StockOutUnitMaterials,  // "出库领料单位物资"
    OpeningReceivable,    // "应收款项"
    InstalmentQuery,      // "分期收款查询"
    ReceiptReport,        // "收款报表"
    UnitPrint,            // "领料单位打印"
    Consumption,          // "材料耗用"
    ReceiptSummaryQuery,  // "收款汇总查询"
    Instalment,           // "分期收款"
};

// Shows the supplier or unit picker; nothing when the user quit or chose
// with no row selected.
std::optional<PickedPartner> pickSupplier(QWidget* parent, Session& s, db::Databases& dbs, SupplierRequest request);
std::optional<PickedPartner> pickUnit(QWidget* parent, Session& s, db::Databases& dbs, UnitRequest request);

struct PickedCategory {
    QString code;  // full code
    QString name;
};

// The windows that ask for a material category, by the picker's mode texts.
enum class CategoryRequest {
    PlanActualChart,    // "计划实际"
    StockMovementReport,  // "进销存报表"
    StockMovementUnits,   // "进领料单位"
    StockInSuppliers,   // "入库供应商"
    StockInMaterials,   // "入库物资"
    StockOutUnits,      // "出库领料单位"
    StockOutUnitMaterials,  // "出库领料单位物资"
    StockMovementTotals,  // "出入库累计"
    ArrivalStockIn,     // "到货入库对比"
    PlanSummary,        // "计划汇总"
    PlanActualReport,   // "计划实际报表"
    StockReport,        // "库存报表"
    MaterialPrint,      // "物资打印"
};

// Shows the category picker; nothing when the user quit or chose the root.
std::optional<PickedCategory> pickCategory(QWidget* parent, Session& s, db::Databases& dbs, CategoryRequest request);

}  // namespace vurn::masterdata
