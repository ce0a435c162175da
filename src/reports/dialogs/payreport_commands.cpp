#include "reports/dialogs/payreport_commands.h"

#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBLLDWFK.h"

namespace vurn::reports {

void RegisterPaymentAndComparisonReportCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmBBGYSFK"), [](Program& p, const Opening& o) {
        FrmBBGYSFK w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmBBLLDWFK"), [](Program& p, const Opening& o) {
        FrmBBLLDWFK w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::reports
