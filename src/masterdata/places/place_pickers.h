#pragma once
// The warehouse list and the payment-kind list serve as pickers for the
// voucher, query, chart and report windows. The opener asks in a named mode
// and gets back the chosen row's code and name (nothing when the user closed
// the list or chose no row); it writes its own boxes.
//
// Every mode of the two lists, with the window and button that ask in it and
// the opener's boxes that receive the code and the name:
//
// Warehouses (WarehouseRequest, the list's mode text):
//   OpeningBalance      "期初余额"        FrmBEIF ImageButton1(7)      TB1(1) / TB1(2)
//   Arrival             "物资到货"        FrmDHD ImageButton1(8)       TB1(7) / TB1(8)
//   SpecAdjust          "规调"            FrmGTD ImageButton1(7)       TB1(2) / TB1(6)
//   StockIn             "物资入库"        FrmRKD ImageButton1(10)      TB1(7) / TB1(8)
//   StockOut            "物资出库"        FrmLLD ImageButton1(10)      TB1(7) / TB1(8)
//   PurchaseReturn      "物资退货"        FrmTHD ImageButton1(10)      TB1(7) / TB1(8)
//   ReturnToStock       "物资退库"        FrmTKD ImageButton1(10)      TB1(7) / TB1(8)
//   Scrap               "物资报废"        FrmPFD ImageButton1(9)       TB1(7) / TB1(8)
//   TransferOut         "物资调库出"      FrmCKD ImageButton1(7)       TB1(2) / TB1(6)
//   TransferIn          "物资调库入"      FrmCKD ImageButton1(8)       TB1(7) / TB1(8)
//   TransferQueryOut    "调库出查打"      FrmCKDCXP IB1(0)             TB1(2) / TB1(3)
//   TransferQueryIn     "调库入查打"      FrmCKDCXP IB1(1)             TB1(4) / TB1(5)
//   ConditionQuery      "条件查询"        FrmWZCXTJ IB1(2)             TB1(7) / TB1(8)
//   StockQuery          "库存查询"        FrmKCCX IB1                  TB1(0) / TB1(1)
//   StockReport         "库存报表"        FrmBBKCBB IB1                TB1(0) / TB1(1)
//   MovementDetail      "进销存明细报表"  FrmBBJXCMX IB1               TB1(0) / TB1(1)
//   Ledger              "流水账"          FrmBBLIUS IB2                TB1(4) / TB1(5)
//   StockInSuppliers    "入库供应商"      FrmBBRKGYS IB1(1)            TB1(1) / TB1(2)
//   StockInMaterials    "入库物资"        FrmBBRKWZ IB1(1)             TB1(1) / TB1(2)
//   StockOutUnits       "出库领料单位"    FrmBBLLLLDW IB1(1)           TB1(1) / TB1(2)
//   StockOutUnitMaterials "出库领料单位物资" FrmBBLLLLDWWZ IB1(1)      TB1(1) / TB1(2)
//   ArrivalStockIn      "到货入库对比"    FrmBBDHRK IB1                TB1(0) / TB1(1)
//   MovementTotals      "出入库累计"      FrmBBCRKLJ IB1               TB1(0) / TB1(1)
//   MovementUnits       "进领料单位"      FrmBBJXCLL IB1               TB1(0) / TB1(1)
//   Consumption         "材料耗用"        FrmBBCLHY IB2                TB1(6) / TB1(7)
//   Stocktake           "物资盘点"        FrmPYK IB2                   TB1(1) / TB1(2); use pickStocktakeWarehouse,
//                                         which also loads the warehouse's stock into the count sheet
//   (management)        "仓库双击"        the menu item and the navigator: the list keeps warehouses
//
// A disabled warehouse is picked like any other in every mode.
//
// Payment kinds (PaymentKindRequest):
//   StockIn             "入库选择"        FrmRKD ImageButton1(8)       TB1(12) / TB1(13)  refuses a disabled kind
//   StockOut            "出库选择"        FrmLLD ImageButton1(8)       TB1(12) / TB1(13)  refuses a disabled kind
//   PaymentPie          "付款饼图"        FrmFKBT IB1(1)               TB1(2) / TB1(3)
//   SupplierInstalment  "分期付款"        FrmGYSFKGLA IB1              TB1(5) / TB1(6)
//   UnitInstalment      "分期收款"        FrmLLDWFKGLA IB1             TB1(5) / TB1(6)
//   PaymentReport       "付款报表"        FrmBBGYSFK IB2               TB1(2) / TB1(3)
//   ReceiptReport       "收款报表"        FrmBBLLDWFK IB2              TB1(2) / TB1(3)
//   SupplierInstalmentQuery "分期付款查询" FrmGYSFKGLCX IB1            TB1(3) / TB1(4)
//   UnitInstalmentQuery "分期收款查询"    FrmLLDWFKGLCX IB1            TB1(3) / TB1(4)
//   (management)        "付款双击"        the menu item and the navigator: the list keeps payment kinds

#include "base/session.h"
#include "common/capitals.h"
#include "common/grid_loaders.h"
#include "db/databases.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace vurn::common {
class EntryGrid;
}

namespace vurn::masterdata {

enum class WarehouseRequest {
    Management,  // "仓库双击"
    OpeningBalance,
    Arrival,
    SpecAdjust,
    StockIn,
    StockOut,
    PurchaseReturn,
    ReturnToStock,
    Scrap,
    TransferOut,
    TransferIn,
    TransferQueryOut,
    TransferQueryIn,
    ConditionQuery,
    StockQuery,
    StockReport,
    MovementDetail,
    Ledger,
    StockInSuppliers,
    StockInMaterials,
    StockOutUnits,
    StockOutUnitMaterials,
    ArrivalStockIn,
    MovementTotals,
    MovementUnits,
    Consumption,
    Stocktake,
};

enum class PaymentKindRequest {
    Management,  // "付款双击"
    StockIn,
    StockOut,
    PaymentPie,
    SupplierInstalment,
    UnitInstalment,
    PaymentReport,
    ReceiptReport,
    SupplierInstalmentQuery,
    UnitInstalmentQuery,
};

// The mode texts, as the lists and the operation log know them.
QString modeText(WarehouseRequest r);
QString modeText(PaymentKindRequest r);
// Only the two voucher modes refuse a disabled payment kind.
bool refusesDisabled(PaymentKindRequest r);

struct PickedPlace {
    QString code;
    QString name;
};

// Shows the warehouse list in a picker mode; the chosen row, or nothing.
std::optional<PickedPlace> pickWarehouse(QWidget* parent, Session& s, db::Databases& dbs, WarehouseRequest request);

// The stocktake mode: the chosen warehouse, and its stock loaded into the
// count sheet (reset to its heading row first); the sheet's total for the
// opener's total box. Nothing, and the sheet untouched, when none was chosen.
struct PickedStocktake {
    PickedPlace warehouse;
    VoucherTotal total;
    // The loaded rows with their stored figures, one per data row of the sheet.
    std::vector<common::StocktakeRow> rows;
};
std::optional<PickedStocktake> pickStocktakeWarehouse(QWidget* parent, Session& s, db::Databases& dbs,
                                                      common::EntryGrid& countSheet);

// Shows the payment-kind list in a picker mode; the chosen row, or nothing.
std::optional<PickedPlace> pickPaymentKind(QWidget* parent, Session& s, db::Databases& dbs,
                                           PaymentKindRequest request);

}  // namespace vurn::masterdata
