#pragma once
// The receipt status query "收款情况查询 [汇总/明细]": the payment status
// query on the units' side. No Q_OBJECT: it adds no slots and keeps the
// shared class's meta-object.

#include "queries/FrmWZCXFK.h"

namespace vurn::queries {

class FrmWZCXSK : public FrmWZCXFK {
public:
    FrmWZCXSK(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate())
        : FrmWZCXFK(session, databases, PartnerSide::Unit, parent, today) {}
};

}  // namespace vurn::queries
