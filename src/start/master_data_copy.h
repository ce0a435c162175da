#pragma once
// At every login the account set's copies of the five master tables are
// rebuilt from the common database, so joins inside the account-set
// database see the master data of that moment.

#include "base/session.h"
#include "db/databases.h"

#include <functional>

namespace vurn::start {

// Reads the set's currency and exchange factor (ZT of CurSetCode) into the
// session (both keep their values when the set has no ZT row), then empties
// and refills WZLB, FKLB, LLDW, CK and GYS of the account-set database from
// the common database, all in one transaction there: a failure leaves the
// previous copies whole. Row IDs are the account set's own. A NULL text
// becomes an empty text, a NULL flag 0; a NULL number stays NULL.
// onRow, when given, runs before each copied row (a window may repaint).
// Throws db::DbError.
void CopyMasterData(Session& s, const db::Connection& common, db::Connection& accountSet,
                    const std::function<void()>& onRow = {});

// The same on the session's two connections.
void CopyMasterDataToAccountSet(Session& s, db::Databases& d, const std::function<void()>& onRow = {});

}  // namespace vurn::start
