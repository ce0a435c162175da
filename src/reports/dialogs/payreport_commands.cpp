#include "reports/dialogs/payreport_commands.h"

#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "reports/dialogs/FrmBBKCBB.h"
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
    r.add(QStringLiteral("FrmBBDHRK"), [](Program& p, const Opening& o) {
        FrmBBDHRK w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmBBJHSJ"), [](Program& p, const Opening& o) {
        FrmBBJHSJ w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmBBJHHZ"), [](Program& p, const Opening& o) {
        FrmBBJHHZ w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmBBKCBB"), [](Program& p, const Opening& o) {
        FrmBBKCBB w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::reports
