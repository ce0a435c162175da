/*
 * Registers four list windows as modal commands, the opening and the instalment list of each side,
 * each under a key spelled like its class name.
 */
#include "accounts/commands.h"

#include "accounts/FrmGYSFKGL.h"
#include "accounts/FrmGYSYFGL.h"
#include "accounts/FrmLLDWFKGL.h"
#include "accounts/FrmLLDWYFGL.h"

namespace vurn::accounts {

void RegisterAccountsCommands(CommandRegistry& r) {
    addModalWindow<FrmGYSYFGL>(r, QStringLiteral("FrmGYSYFGL"));
    addModalWindow<FrmLLDWYFGL>(r, QStringLiteral("FrmLLDWYFGL"));
    addModalWindow<FrmGYSFKGL>(r, QStringLiteral("FrmGYSFKGL"));
    addModalWindow<FrmLLDWFKGL>(r, QStringLiteral("FrmLLDWFKGL"));
}

}  // namespace vurn::accounts
