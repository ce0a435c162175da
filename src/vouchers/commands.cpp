#include "vouchers/commands.h"

#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/stockin/FrmRKGL.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmRKGL"), [](Program& p, const Opening& o) {
        FrmRKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmGTGL"), [](Program& p, const Opening& o) {
        FrmGTGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::vouchers
