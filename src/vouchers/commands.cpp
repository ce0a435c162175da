#include "vouchers/commands.h"

#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/stockin/FrmRKGL.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmRKGL"), [](Program& p, const Opening& o) {
        FrmRKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmDHGL"), [](Program& p, const Opening& o) {
        FrmDHGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::vouchers
