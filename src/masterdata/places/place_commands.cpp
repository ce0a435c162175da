// The windows of the warehouses, payment kinds, requisitioning units and disabled records.
#include "masterdata/commands.h"

#include "masterdata/places/FrmCKGL.h"
#include "masterdata/places/FrmFKGL.h"
#include "masterdata/places/FrmLLDWGL.h"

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
    r.add(QStringLiteral("FrmLLDWGL"), [](Program& p, const Opening& o) {
        FrmLLDWGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::masterdata
