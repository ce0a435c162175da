#pragma once
// The receipts from requisitioning units in instalments.

#include "accounts/instalment_list.h"

namespace vurn::accounts {

class FrmLLDWFKGL : public InstalmentList {
    Q_OBJECT
public:
    FrmLLDWFKGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : InstalmentList(PartnerSide::Unit, session, databases, parent) {}
};

}  // namespace vurn::accounts
