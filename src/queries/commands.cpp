/*
 * Ties each of the two material query windows to a command name equal to its class name.
 */
#include "queries/commands.h"

#include "queries/FrmWZCXMC.h"
#include "queries/FrmWZCXTJ.h"

namespace vurn::queries {

void RegisterQueryCommands(CommandRegistry& r) {
    addModalWindow<FrmWZCXMC>(r, QStringLiteral("FrmWZCXMC"));
    addModalWindow<FrmWZCXTJ>(r, QStringLiteral("FrmWZCXTJ"));
}

}  // namespace vurn::queries
