/*
 * Binds window names to functions that build and show the report dialogs. Dialogs with the common
 * constructor go through addModalWindow; the inventory and ledger dialogs need further arguments
 * and have handlers of their own. The inventory handler reads its mode and title from stored mode
 * values at opening time, so the opener must store them first. ledgerPickers adapts the master
 * data pickers to the function types that the ledger dialog expects.
 */
#include "reports/dialogs/commands.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "reports/dialogs/FrmBBCLHY.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "reports/dialogs/FrmBBLLLLDW.h"
#include "reports/dialogs/FrmBBLLLLDWWZ.h"
#include "reports/dialogs/FrmBBRKGYS.h"
#include "reports/dialogs/FrmBBRKWZ.h"

namespace vurn::reports {

// The returned functions hold references to session and databases, so both must outlive any dialog
// that uses them.
LedgerPickers ledgerPickers(Session& session, db::Databases& databases) {
    LedgerPickers p;
    p.material = [&session, &databases](QWidget* parent, common::MaterialBoxesTarget& boxes) {
        masterdata::pickIntoBoxes(parent, session, databases, boxes);
    };
    p.warehouse = [&session, &databases](QWidget* parent) -> std::optional<LedgerPickers::Warehouse> {
        const auto w = masterdata::pickWarehouse(parent, session, databases, masterdata::WarehouseRequest::Ledger);
        // Passes "nothing chosen" on as an empty optional, on which the ledger dialog leaves its
        // warehouse boxes unchanged.
        if (!w) return std::nullopt;
        return LedgerPickers::Warehouse{w->code, w->name};
    };
    return p;
}

void RegisterReportCommands(CommandRegistry& r) {
    // The two inventory items store the report's mode and title; the dialog
    // is told them, it never reads them itself.
    r.add(QStringLiteral("FrmBBJXCMX"), [](Program& p, const Opening& o) {
        // The text "1" stands for the summary, matching InventoryReportMode::Summary. Any other
        // value, an empty one included, opens the detail report.
        const bool summary = ModeValue(QStringLiteral("InventoryReportMode")) == QStringLiteral("1");
        QString title = ModeValue(QStringLiteral("InventoryReportTitle"));
        // The fallback title follows the same flag as the mode, so an opener that stores no title
        // still gets a heading that fits the report.
        if (title.isEmpty()) title = summary ? FrmBBJXCMX::summaryTitle() : FrmBBJXCMX::detailTitle();
        FrmBBJXCMX w(p.session, p.dbs, summary ? InventoryReportMode::Summary : InventoryReportMode::Detail, title,
                     o.parent);
        // The dialog is a local object that ends with this handler, so showModal has to return
        // after the window is done, not before.
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmBBLIUS"), [](Program& p, const Opening& o) {
        FrmBBLIUS w(p.session, p.dbs, ledgerPickers(p.session, p.dbs), o.parent);
        o.showModal(&w);
    });
    addModalWindow<FrmBBJXCLL>(r, QStringLiteral("FrmBBJXCLL"));
    addModalWindow<FrmBBCLHY>(r, QStringLiteral("FrmBBCLHY"));
    // The caption the opener sets chooses stock-in or stock-out.
    addModalWindow<FrmBBCRKLJ>(r, QStringLiteral("FrmBBCRKLJ"));
    // The statistics dialogs: the opener's caption is the summary or detail title.
    addModalWindow<FrmBBRKGYS>(r, QStringLiteral("FrmBBRKGYS"));
    addModalWindow<FrmBBRKWZ>(r, QStringLiteral("FrmBBRKWZ"));
    addModalWindow<FrmBBLLLLDW>(r, QStringLiteral("FrmBBLLLLDW"));
    addModalWindow<FrmBBLLLLDWWZ>(r, QStringLiteral("FrmBBLLLLDWWZ"));
}

}  // namespace vurn::reports
