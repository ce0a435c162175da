#pragma once
// The names of the lists and the bound statements that fill them: plain
// values, apart from the fillers (common/list_fill.h), so the statements and
// the kinds' descriptions name a list without pulling the fillers in.

#include "db/connection.h"
#include "db/document_kinds.h"

#include <QString>

#include <vector>

namespace vurn::common {

// A statement with its values in place of the ?s, in order. The text is a
// fixed string of the program; values only travel as bound parameters.
struct BoundQuery {
    QString sql;
    std::vector<db::Value> values;
};

// The lists of the document kinds share the kind catalogue's values, so a
// kind's list is the kind itself; the master-data lists follow.
enum class ListKind {
    // Voucher management lists (one line per head; stocktake: per gain or loss row).
    StockIn = int(db::DocumentKind::StockIn),  // RefreshStockInList, FrmRKGL.LVL
    StockOut = int(db::DocumentKind::StockOut),  // RefreshStockOutList, FrmLLGL.LVL
    PurchaseReturn = int(db::DocumentKind::PurchaseReturn),  // RefreshPurchaseReturnList, FrmTHDGL.LVL
    ReturnToStock = int(db::DocumentKind::ReturnToStock),  // RefreshReturnToStockList, FrmTKDGL.LVL
    Arrival = int(db::DocumentKind::Arrival),  // RefreshArrivalList, FrmDHGL.LVL
    Transfer = int(db::DocumentKind::Transfer),  // RefreshTransferList, FrmCKDGL.LVL
    SpecAdjust = int(db::DocumentKind::SpecAdjust),  // RefreshSpecAdjustList, FrmGTGL.LVL
    Scrap = int(db::DocumentKind::Scrap),  // RefreshScrapList, FrmPFGL.LVL
    Stocktake = int(db::DocumentKind::Stocktake),  // RefreshStocktakeList, FrmPYKGL.LVL
    OpeningBalance = int(db::DocumentKind::OpeningBalance),  // RefreshOpeningBalanceList, FrmBEIFGL.LVL
    // Project plans.
    MonthPlan = int(db::DocumentKind::MonthPlan),  // RefreshMonthPlanList, FrmGCJHMGL.LVL
    ProjectPlan = int(db::DocumentKind::ProjectPlan),  // RefreshProjectPlanList, FrmGCJHALLGL.LVL
    // Payables and receivables.
    SupplierPayment = int(db::DocumentKind::SupplierInstalment),  // RefreshSupplierPaymentList, FrmGYSFKGL.LV1
    UnitReceipt = int(db::DocumentKind::UnitInstalment),  // RefreshUnitReceiptList, FrmLLDWFKGL.LV1
    OpeningPayable = int(db::DocumentKind::OpeningPayable),  // RefreshOpeningPayableList, FrmGYSYFGL.LV1
    OpeningReceivable = int(db::DocumentKind::OpeningReceivable),  // RefreshOpeningReceivableList, FrmLLDWYFGL.LV1
    // Master data.
    Supplier,              // RefreshSupplierList, FrmGYS.LVL
    SupplierOffersTop,     // RefreshSupplierOffersTop, FrmGYS.LVTOP
    SupplierOffersBottom,  // RefreshSupplierOffersBottom, FrmGYS.LVBOT
    SupplierPick,          // RefreshSupplierPickList, FrmGYSXZ.LV1
    UnitPick,              // RefreshUnitPickList, FrmLLDWXZ.LV1
    Warehouse,             // RefreshWarehouseList, FrmCKGL.LV1
    Unit,                  // RefreshUnitList, FrmLLDWGL.LV1
    PaymentKind,           // RefreshPaymentKindList, FrmFKGL.LV1
    // The disabled records of one master table, a check box on each line.
    DisabledMaterials,     // WZSF, FrmSFWZ.LVWZ
    DisabledPaymentKinds,  // FKSF, FrmSFWZ.LVFK
    DisabledUnits,         // LLSF, FrmSFWZ.LVL
    DisabledWarehouses,    // LLCK, FrmSFWZ.LVC
    DisabledSuppliers,     // GFSF, FrmSFWZ.LVGF
};
inline constexpr int kListKindCount = int(ListKind::DisabledSuppliers) + 1;
static_assert(int(ListKind::Supplier) == db::kDocumentKindCount, "the master-data lists follow the kinds'");

}  // namespace vurn::common
