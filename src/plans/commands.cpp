#include "plans/commands.h"

#include "plans/FrmGCJHALLGL.h"
#include "plans/FrmGCJHMGL.h"

namespace vurn::plans {

namespace {

template <class List>
void addList(CommandRegistry& r, const char* name) {
    r.add(QString::fromLatin1(name), [](Program& p, const Opening& o) {
        List w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace

void RegisterPlanCommands(CommandRegistry& r) {
    addList<FrmGCJHALLGL>(r, "FrmGCJHALLGL");
    addList<FrmGCJHMGL>(r, "FrmGCJHMGL");
}

}  // namespace vurn::plans
