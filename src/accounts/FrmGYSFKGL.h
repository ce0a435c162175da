#pragma once
// The payments to suppliers in instalments.

#include "accounts/instalment_list.h"

namespace vurn::accounts {

class FrmGYSFKGL : public InstalmentList {
    Q_OBJECT
public:
    FrmGYSFKGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : InstalmentList(PartnerSide::Supplier, session, databases, parent) {}
};

}  // namespace vurn::accounts
