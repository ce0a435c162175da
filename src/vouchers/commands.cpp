#include "vouchers/commands.h"

#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmRKGL"), [](Program& p, const Opening& o) {
        FrmRKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmLLGL"), [](Program& p, const Opening& o) {
        FrmLLGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::vouchers
