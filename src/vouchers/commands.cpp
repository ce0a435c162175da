#include "vouchers/commands.h"

#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/stocktake/FrmPYKGL.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmRKGL"), [](Program& p, const Opening& o) {
        FrmRKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmPYKGL"), [](Program& p, const Opening& o) {
        FrmPYKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmTHDGL"), [](Program& p, const Opening& o) {
        FrmTHDGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmTKDGL"), [](Program& p, const Opening& o) {
        FrmTKDGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmLLGL"), [](Program& p, const Opening& o) {
        FrmLLGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::vouchers
