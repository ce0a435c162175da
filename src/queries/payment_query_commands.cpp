/*
 * Registers two modal windows by name; the first is built in its own lambda, which passes the
 * supplier side to the constructor.
 */
#include "queries/payment_query_commands.h"

#include "queries/FrmWZCXFK.h"
#include "queries/FrmWZCXSK.h"

namespace vurn::queries {

void RegisterPaymentQueryCommands(CommandRegistry& r) {
    r.add(QStringLiteral("FrmWZCXFK"), [](Program& p, const Opening& o) {
        FrmWZCXFK w(p.session, p.dbs, PartnerSide::Supplier, o.parent);
        o.showModal(&w);
    });
    addModalWindow<FrmWZCXSK>(r, QStringLiteral("FrmWZCXSK"));
}

}  // namespace vurn::queries
