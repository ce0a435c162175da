// The windows of the suppliers.
#include "masterdata/commands.h"

#include "masterdata/suppliers/FrmGYS.h"

namespace vurn::masterdata {

void RegisterSupplierCommands(CommandRegistry& r) {
    // "&C 合格分供方信息", its toolbar button and navigator picture.
    r.add(QStringLiteral("FrmGYS"), [](Program& p, const Opening& o) {
        FrmGYS w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::masterdata
