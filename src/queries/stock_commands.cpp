/*
 * Adds the modal window FrmKCCX to the caller's registry under its class name.
 */
#include "queries/stock_commands.h"

#include "queries/FrmKCCX.h"

namespace vurn::queries {

void RegisterStockCommands(CommandRegistry& r) {
    addModalWindow<FrmKCCX>(r, QStringLiteral("FrmKCCX"));
}

}  // namespace vurn::queries
