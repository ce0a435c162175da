#pragma once
// Narrows the opening payables list.

#include "accounts/opening_query.h"

namespace vurn::accounts {

class FrmGYSYFCX : public OpeningQueryDialog {
    Q_OBJECT
public:
    FrmGYSYFCX(Session& session, db::Databases& databases, OpeningList& list)
        : OpeningQueryDialog(PartnerSide::Supplier, session, databases, list) {}
};

}  // namespace vurn::accounts
