#include "queries/payment_query_commands.h"

#include "queries/FrmWZCXFK.h"

namespace vurn::queries {

void RegisterPaymentQueryCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmWZCXFK"), [](Program& p, const Opening& o) {
        FrmWZCXFK w(p.session, p.dbs, PartnerSide::Supplier, o.parent);
        o.showModal(&w);
    });
    r.add(QStringLiteral("FrmWZCXSK"), [](Program& p, const Opening& o) {
        FrmWZCXFK w(p.session, p.dbs, PartnerSide::Unit, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn::queries
