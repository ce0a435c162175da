// The windows of the materials catalogue.
#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterCatalogueCommands(CommandRegistry& r) {
    // "&A 物资信息设置", its toolbar button and its navigator picture.
    r.add(QStringLiteral("FrmLB"), [](Program& p, const Opening& o) {
        FrmLB w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::masterdata
