#include "accounts/commands.h"

#include "accounts/FrmGYSFKGL.h"
#include "accounts/FrmGYSYFGL.h"
#include "accounts/FrmLLDWFKGL.h"
#include "accounts/FrmLLDWYFGL.h"

namespace vurn::accounts {

namespace {

template <class W>
void addWindow(CommandRegistry& r, const char* name) {
    r.add(QString::fromLatin1(name), [](Program& p, const Opening& o) {
        W w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace

void RegisterAccountsCommands(CommandRegistry& r) {
    addWindow<FrmGYSYFGL>(r, "FrmGYSYFGL");
    addWindow<FrmLLDWYFGL>(r, "FrmLLDWYFGL");
    addWindow<FrmGYSFKGL>(r, "FrmGYSFKGL");
    addWindow<FrmLLDWFKGL>(r, "FrmLLDWFKGL");
}

}  // namespace vurn::accounts
