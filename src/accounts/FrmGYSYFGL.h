#pragma once
// The opening payables: what the business owed each supplier when its books started.

#include "accounts/opening_list.h"

namespace vurn::accounts {

class FrmGYSYFGL : public OpeningList {
    Q_OBJECT
public:
    FrmGYSYFGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : OpeningList(PartnerSide::Supplier, session, databases, parent) {}
};

}  // namespace vurn::accounts
