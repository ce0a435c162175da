#include "queries/commands.h"

#include "queries/FrmWZCXMC.h"
#include "queries/FrmWZCXTJ.h"

namespace vurn::queries {

void RegisterQueryCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmWZCXMC"), [](Program& p, const Opening& o) {
        FrmWZCXMC w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmWZCXTJ"), [](Program& p, const Opening& o) {
        FrmWZCXTJ w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::queries
