/*
 * Maps the request enums to their mode texts and runs the warehouse and payment-kind lists as
 * modal pickers. Each pick function builds its list window on the stack with the caller's request,
 * shows it, and reads the choice back from the window once showModal has returned. The result is
 * handed back by value, so nothing in it depends on the window, which is gone by then. The
 * stocktake picker also lends the list the caller's count sheet before showing it.
 */
#include "masterdata/places/place_pickers.h"

#include "masterdata/places/FrmCKGL.h"
#include "masterdata/places/FrmFKGL.h"
#include "platform/dialogs.h"

namespace vurn::masterdata {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// request added without its text. The texts are matched outside this function too, so a changed
// character is a changed mode, not just a changed label.
QString modeText(WarehouseRequest r) {
    switch (r) {
    case WarehouseRequest::Management: return QStringLiteral("仓库双击");
    case WarehouseRequest::OpeningBalance: return QStringLiteral("期初余额");
    case WarehouseRequest::Arrival: return QStringLiteral("物资到货");
    case WarehouseRequest::SpecAdjust: return QStringLiteral("规调");
    case WarehouseRequest::StockIn: return QStringLiteral("物资入库");
    case WarehouseRequest::StockOut: return QStringLiteral("物资出库");
    case WarehouseRequest::PurchaseReturn: return QStringLiteral("物资退货");
    case WarehouseRequest::ReturnToStock: return QStringLiteral("物资退库");
    case WarehouseRequest::Scrap: return QStringLiteral("物资报废");
    case WarehouseRequest::TransferOut: return QStringLiteral("物资调库出");
    case WarehouseRequest::TransferIn: return QStringLiteral("物资调库入");
    case WarehouseRequest::TransferQueryOut: return QStringLiteral("调库出查打");
    case WarehouseRequest::TransferQueryIn: return QStringLiteral("调库入查打");
    case WarehouseRequest::ConditionQuery: return QStringLiteral("条件查询");
    case WarehouseRequest::StockQuery: return QStringLiteral("库存查询");
    case WarehouseRequest::StockReport: return QStringLiteral("库存报表");
    case WarehouseRequest::MovementDetail: return QStringLiteral("进销存明细报表");
    case WarehouseRequest::Ledger: return QStringLiteral("流水账");
    case WarehouseRequest::StockInSuppliers: return QStringLiteral("入库供应商");
    case WarehouseRequest::StockInMaterials: return QStringLiteral("入库物资");
    case WarehouseRequest::StockOutUnits: return QStringLiteral("出库领料单位");
    case WarehouseRequest::StockOutUnitMaterials: return QStringLiteral("出库领料单位物资");
    case WarehouseRequest::ArrivalStockIn: return QStringLiteral("到货入库对比");
    case WarehouseRequest::MovementTotals: return QStringLiteral("出入库累计");
    case WarehouseRequest::MovementUnits: return QStringLiteral("进领料单位");
    case WarehouseRequest::Consumption: return QStringLiteral("材料耗用");
    case WarehouseRequest::Stocktake: return QStringLiteral("物资盘点");
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

QString modeText(PaymentKindRequest r) {
    switch (r) {
    case PaymentKindRequest::Management: return QStringLiteral("付款双击");
    case PaymentKindRequest::StockIn: return QStringLiteral("入库选择");
    case PaymentKindRequest::StockOut: return QStringLiteral("出库选择");
    case PaymentKindRequest::PaymentPie: return QStringLiteral("付款饼图");
    case PaymentKindRequest::SupplierInstalment: return QStringLiteral("分期付款");
    case PaymentKindRequest::UnitInstalment: return QStringLiteral("分期收款");
    case PaymentKindRequest::PaymentReport: return QStringLiteral("付款报表");
    case PaymentKindRequest::ReceiptReport: return QStringLiteral("收款报表");
    case PaymentKindRequest::SupplierInstalmentQuery: return QStringLiteral("分期付款查询");
    case PaymentKindRequest::UnitInstalmentQuery: return QStringLiteral("分期收款查询");
    }
    return {};
}

// True for StockIn and StockOut, false for a mode such as PaymentPie. pickPaymentKind passes its
// request on without asking this.
bool refusesDisabled(PaymentKindRequest r) {
    return r == PaymentKindRequest::StockIn || r == PaymentKindRequest::StockOut;
}

std::optional<PickedPlace> pickWarehouse(QWidget* parent, Session& s, db::Databases& dbs, WarehouseRequest request) {
    FrmCKGL list(s, dbs, request, parent);
    platform::showModal(&list);
    return list.chosen();
}

std::optional<PickedStocktake> pickStocktakeWarehouse(QWidget* parent, Session& s, db::Databases& dbs,
                                                      common::EntryGrid& countSheet) {
    FrmCKGL list(s, dbs, WarehouseRequest::Stocktake, parent);
    // The list has to know the sheet before it is shown. It receives only the address, so the
    // caller's sheet must live until this function returns.
    list.setCountSheet(&countSheet);
    platform::showModal(&list);
    // Without this check the line below would dereference an empty optional when no warehouse was
    // chosen.
    if (!list.chosen()) return std::nullopt;
    return PickedStocktake{*list.chosen(), list.sheetTotal(), list.sheetRows()};
}

std::optional<PickedPlace> pickPaymentKind(QWidget* parent, Session& s, db::Databases& dbs,
                                           PaymentKindRequest request) {
    FrmFKGL list(s, dbs, request, parent);
    platform::showModal(&list);
    return list.chosen();
}

}  // namespace vurn::masterdata
