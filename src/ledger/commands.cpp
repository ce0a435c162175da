#include "ledger/commands.h"

#include "ledger/FrmCZGL.h"
#include "ledger/FrmQXXZGL.h"
#include "ledger/FrmXZGL.h"

namespace vurn::ledger {

void RegisterLedgerCommands(CommandRegistry& r) {
    addModalWindow<FrmXZGL>(r, QStringLiteral("FrmXZGL"));
    addModalWindow<FrmQXXZGL>(r, QStringLiteral("FrmQXXZGL"));
    // The menu's items open it on the stock-in frame or, the provisional
    // price's, on its own frame.
    addModalWindow<FrmCZGL>(r, QStringLiteral("FrmCZGL"));
}

}  // namespace vurn::ledger
