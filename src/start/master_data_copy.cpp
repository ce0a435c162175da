/*
 * Refreshes the session's currency and exchange factor from the common database, then refills the
 * account set's master tables through copyMasterTables inside a transaction.
 */
#include "start/master_data_copy.h"

#include "common/master_copy.h"

namespace vurn::start {

using db::Connection;
using db::Statement;

namespace {

void readCurrency(Session& s, const Connection& common) {
    bool ok = false;
    const qint64 code = s.CurSetCode.trimmed().toLongLong(&ok);
    // A set code that is not a whole number, an empty one included, ends here without a query, so
    // the session keeps its currency and factor.
    if (!ok) return;
    Statement st(common, QStringLiteral("SELECT MON, XS FROM ZT WHERE BH = ? ORDER BY BH"));
    st.exec({code});
    while (st.next()) {
        s.BaseCurrency = st.text("MON");
        s.ExchangeFactor = st.money("XS");
    }
}

}  // namespace

void CopyMasterData(Session& s, const Connection& common, Connection& accountSet, const std::function<void()>& onRow) {
    readCurrency(s, common);
    db::Transaction tx(accountSet);
    vurn::common::copyMasterTables(common, accountSet, onRow);
    tx.commit();
}

void CopyMasterDataToAccountSet(Session& s, db::Databases& d, const std::function<void()>& onRow) {
    CopyMasterData(s, d.CommonDatabase, d.AccountSetDatabase, onRow);
}

}  // namespace vurn::start
