#pragma once
// Searches the payments to suppliers.

#include "accounts/instalment_query.h"

namespace vurn::accounts {

class FrmGYSFKGLCX : public InstalmentQueryDialog {
    Q_OBJECT
public:
    FrmGYSFKGLCX(Session& session, db::Databases& databases, InstalmentList& list)
        : InstalmentQueryDialog(PartnerSide::Supplier, session, databases, list) {}
};

}  // namespace vurn::accounts
