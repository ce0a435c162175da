#include "ledger/commands.h"

#include "ledger/FrmCZGL.h"
#include "ledger/FrmQXXZGL.h"
#include "ledger/FrmXZGL.h"

namespace vurn::ledger {

void RegisterLedgerCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmXZGL"), [](Program& p, const Opening& o) {
        FrmXZGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmQXXZGL"), [](Program& p, const Opening& o) {
        FrmQXXZGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    // The menu's items open it on the stock-in frame or, the provisional
    // price's, on its own frame.
    r.add(QStringLiteral("FrmCZGL"), [](Program& p, const Opening& o) {
        FrmCZGL w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::ledger
