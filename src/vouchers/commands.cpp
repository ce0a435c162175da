/*
 * Ties the names the menu uses to the voucher list windows, and opens the arrival list on its own
 * as a chooser for another window.
 */
#include "vouchers/commands.h"

#include "vouchers/hand_over.h"

#include "platform/dialogs.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/opening/FrmBEIFGL.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/stocktake/FrmPYKGL.h"
#include "vouchers/transfer/FrmCKDGL.h"

namespace vurn::vouchers {

// The string is the key a window is opened by, so renaming a class must leave its string as the
// menu knows it.
void RegisterVoucherCommands(CommandRegistry& r) {
    addModalWindow<FrmRKGL>(r, QStringLiteral("FrmRKGL"));
    addModalWindow<FrmLLGL>(r, QStringLiteral("FrmLLGL"));
    addModalWindow<FrmTHDGL>(r, QStringLiteral("FrmTHDGL"));
    addModalWindow<FrmTKDGL>(r, QStringLiteral("FrmTKDGL"));
    addModalWindow<FrmPYKGL>(r, QStringLiteral("FrmPYKGL"));
    addModalWindow<FrmBEIFGL>(r, QStringLiteral("FrmBEIFGL"));
    addModalWindow<FrmGTGL>(r, QStringLiteral("FrmGTGL"));
    addModalWindow<FrmCKDGL>(r, QStringLiteral("FrmCKDGL"));
    addModalWindow<FrmPFGL>(r, QStringLiteral("FrmPFGL"));
    addModalWindow<FrmDHGL>(r, QStringLiteral("FrmDHGL"));
}

// The list lives on the stack for the length of the modal call, so receiver must stay valid until
// this returns. Passing it is what makes the list a chooser.
void ChooseArrival(Session& session, db::Databases& databases, QWidget* parent, ArrivalReceiver& receiver) {
    FrmDHGL list(session, databases, parent, &receiver);
    platform::showModal(&list);
}

}  // namespace vurn::vouchers
