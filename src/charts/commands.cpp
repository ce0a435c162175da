/*
 * Registers the payment, stock movement and plan dialogs as modal windows, each under the name of
 * its class.
 */
#include "charts/commands.h"

#include "charts/FrmCRKBT.h"
#include "charts/FrmFKBT.h"
#include "charts/FrmJHSJBT.h"

namespace vurn::charts {

void RegisterChartCommands(CommandRegistry& r) {
    addModalWindow<FrmFKBT>(r, QStringLiteral("FrmFKBT"));
    addModalWindow<FrmCRKBT>(r, QStringLiteral("FrmCRKBT"));
    addModalWindow<FrmJHSJBT>(r, QStringLiteral("FrmJHSJBT"));
}

}  // namespace vurn::charts
