#pragma once
// Narrows the opening receivables list.

#include "accounts/opening_query.h"

namespace vurn::accounts {

class FrmLLDWYFCX : public OpeningQueryDialog {
    Q_OBJECT
public:
    FrmLLDWYFCX(Session& session, db::Databases& databases, OpeningList& list)
        : OpeningQueryDialog(PartnerSide::Unit, session, databases, list) {}
};

}  // namespace vurn::accounts
