#pragma once
// One payment to a supplier against what the business owes it.

#include "accounts/instalment_entry.h"

namespace vurn::accounts {

class FrmGYSFKGLA : public InstalmentEntryWindow {
    Q_OBJECT
public:
    FrmGYSFKGLA(Session& session, db::Databases& databases, InstalmentList* list = nullptr)
        : InstalmentEntryWindow(PartnerSide::Supplier, session, databases, list) {}
};

}  // namespace vurn::accounts
