#pragma once
// The opening receivables: what each requisitioning unit owed the business when its books started.

#include "accounts/opening_list.h"

namespace vurn::accounts {

class FrmLLDWYFGL : public OpeningList {
    Q_OBJECT
public:
    FrmLLDWYFGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : OpeningList(PartnerSide::Unit, session, databases, parent) {}
};

}  // namespace vurn::accounts
