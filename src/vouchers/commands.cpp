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

namespace {

// Each kind's management list opens modally under the name its menu item,
// toolbar button and navigator picture give.
template <class List>
void addList(CommandRegistry& r, const char* name) {
    r.add(QString::fromLatin1(name), [](Program& p, const Opening& o) {
        List w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace

void RegisterVoucherCommands(CommandRegistry& r) {
    addList<FrmRKGL>(r, "FrmRKGL");
    addList<FrmLLGL>(r, "FrmLLGL");
    addList<FrmTHDGL>(r, "FrmTHDGL");
    addList<FrmTKDGL>(r, "FrmTKDGL");
    addList<FrmPYKGL>(r, "FrmPYKGL");
    addList<FrmBEIFGL>(r, "FrmBEIFGL");
    addList<FrmGTGL>(r, "FrmGTGL");
    addList<FrmCKDGL>(r, "FrmCKDGL");
    addList<FrmPFGL>(r, "FrmPFGL");
    addList<FrmDHGL>(r, "FrmDHGL");
}

void ChooseArrival(Session& session, db::Databases& databases, QWidget* parent, ArrivalReceiver& receiver) {
    FrmDHGL list(session, databases, parent, &receiver);
    platform::showModal(&list);
}

}  // namespace vurn::vouchers
