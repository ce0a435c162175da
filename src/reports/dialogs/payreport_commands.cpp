/*
 * Registers six report windows with the command registry, each under a text key equal to its class
 * name.
 */
#include "reports/dialogs/payreport_commands.h"

#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "reports/dialogs/FrmBBKCBB.h"
#include "reports/dialogs/FrmBBLLDWFK.h"

namespace vurn::reports {

// The key is a separate literal, so renaming a class does not change it; whatever opens a window
// by name depends on the key.
void RegisterPaymentAndComparisonReportCommands(CommandRegistry& r) {
    addModalWindow<FrmBBGYSFK>(r, QStringLiteral("FrmBBGYSFK"));
    addModalWindow<FrmBBLLDWFK>(r, QStringLiteral("FrmBBLLDWFK"));
    addModalWindow<FrmBBDHRK>(r, QStringLiteral("FrmBBDHRK"));
    addModalWindow<FrmBBJHSJ>(r, QStringLiteral("FrmBBJHSJ"));
    addModalWindow<FrmBBJHHZ>(r, QStringLiteral("FrmBBJHHZ"));
    addModalWindow<FrmBBKCBB>(r, QStringLiteral("FrmBBKCBB"));
}

}  // namespace vurn::reports
