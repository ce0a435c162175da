// The windows of the warehouses, payment kinds, requisitioning units and disabled records.
#include "masterdata/commands.h"

#include "masterdata/places/FrmCKGL.h"
#include "masterdata/places/FrmFKGL.h"
#include "masterdata/places/FrmLLDWGL.h"
#include "masterdata/places/FrmSFWZ.h"
#include "platform/dialogs.h"

namespace vurn::masterdata {

void RegisterPlaceCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmCKGL"), [](Program& p, const Opening& o) {
        FrmCKGL w(p.session, p.dbs, WarehouseRequest::Management, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmFKGL"), [](Program& p, const Opening& o) {
        FrmFKGL w(p.session, p.dbs, PaymentKindRequest::Management, o.parent);
        o.showModal(&w);
    });
    // Restoring and deleting master records is system administration: the
    // operator's own right decides, whoever opens the window.
    r.add(QStringLiteral("FrmSFWZ"), [](Program& p, const Opening& o) {
        if (!p.session.OperatorRights.XTGL) {
            platform::information(o.parent, QStringLiteral("对不起，您没有操作权限，请与系统管理员联系！"));
            return;
        }
        FrmSFWZ w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    addModalWindow<FrmLLDWGL>(r, QStringLiteral("FrmLLDWGL"));
}

}  // namespace vurn::masterdata
