#pragma once
// An opening amount owed to one supplier.

#include "accounts/opening_entry.h"

namespace vurn::accounts {

class FrmGYSYF : public OpeningEntryWindow {
    Q_OBJECT
public:
    FrmGYSYF(Session& session, db::Databases& databases, OpeningList* list = nullptr)
        : OpeningEntryWindow(PartnerSide::Supplier, session, databases, list) {}
};

}  // namespace vurn::accounts
