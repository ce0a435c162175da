#include "vouchers/commands.h"

#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/transfer/FrmCKDGL.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmRKGL"), [](Program& p, const Opening& o) {
        FrmRKGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmCKDGL"), [](Program& p, const Opening& o) {
        FrmCKDGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmPFGL"), [](Program& p, const Opening& o) {
        FrmPFGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::vouchers
