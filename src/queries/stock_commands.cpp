#include "queries/stock_commands.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "queries/FrmKCCX.h"

namespace vurn::queries {

reports::LedgerPickers ledgerPickers(Session& session, db::Databases& databases) {
    reports::LedgerPickers p;
    p.material = [&session, &databases](QWidget* parent, common::MaterialBoxesTarget& boxes) {
        masterdata::pickIntoBoxes(parent, session, databases, boxes);
    };
    p.warehouse = [&session, &databases](QWidget* parent) -> std::optional<reports::LedgerPickers::Warehouse> {
        const auto w = masterdata::pickWarehouse(parent, session, databases, masterdata::WarehouseRequest::Ledger);
        if (!w) return std::nullopt;
        return reports::LedgerPickers::Warehouse{w->code, w->name};
    };
    return p;
}

void RegisterStockCommands(CommandRegistry& r) {
    addModalWindow<FrmKCCX>(r, QStringLiteral("FrmKCCX"));
    r.add(QStringLiteral("FrmBBLIUS"), [](Program& p, const Opening& o) {
        reports::FrmBBLIUS w(p.session, p.dbs, ledgerPickers(p.session, p.dbs), o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::queries
