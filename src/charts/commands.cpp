#include "charts/commands.h"

#include "charts/FrmCRKBT.h"
#include "charts/FrmFKBT.h"
#include "charts/FrmJHSJBT.h"

namespace vurn::charts {

void RegisterChartCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmFKBT"), [](Program& p, const Opening& o) {
        FrmFKBT w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmCRKBT"), [](Program& p, const Opening& o) {
        FrmCRKBT w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmJHSJBT"), [](Program& p, const Opening& o) {
        FrmJHSJBT w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::charts
