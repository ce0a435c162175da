#pragma once
// One receipt from a requisitioning unit against what it owes.

#include "accounts/instalment_entry.h"

namespace vurn::accounts {

class FrmLLDWFKGLA : public InstalmentEntryWindow {
    Q_OBJECT
public:
    FrmLLDWFKGLA(Session& session, db::Databases& databases, InstalmentList* list = nullptr)
        : InstalmentEntryWindow(PartnerSide::Unit, session, databases, list) {}
};

}  // namespace vurn::accounts
