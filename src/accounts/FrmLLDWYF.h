#pragma once
// An opening amount one requisitioning unit owes.

#include "accounts/opening_entry.h"

namespace vurn::accounts {

class FrmLLDWYF : public OpeningEntryWindow {
    Q_OBJECT
public:
    FrmLLDWYF(Session& session, db::Databases& databases, OpeningList* list = nullptr)
        : OpeningEntryWindow(PartnerSide::Unit, session, databases, list) {}
};

}  // namespace vurn::accounts
