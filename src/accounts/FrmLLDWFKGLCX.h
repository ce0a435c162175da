#pragma once
// Searches the receipts from requisitioning units.

#include "accounts/instalment_query.h"

namespace vurn::accounts {

class FrmLLDWFKGLCX : public InstalmentQueryDialog {
    Q_OBJECT
public:
    FrmLLDWFKGLCX(Session& session, db::Databases& databases, InstalmentList& list)
        : InstalmentQueryDialog(PartnerSide::Unit, session, databases, list) {}
};

}  // namespace vurn::accounts
