/*
 * Registers the two plan lists as modal windows, each under its own class name.
 */
#include "plans/commands.h"

#include "plans/FrmGCJHALLGL.h"
#include "plans/FrmGCJHMGL.h"

namespace vurn::plans {

void RegisterPlanCommands(CommandRegistry& r) {
    addModalWindow<FrmGCJHALLGL>(r, QStringLiteral("FrmGCJHALLGL"));
    addModalWindow<FrmGCJHMGL>(r, QStringLiteral("FrmGCJHMGL"));
}

}  // namespace vurn::plans
