#pragma once
// The list of the monthly plans of every period.

#include "plans/plan_list.h"

namespace vurn::plans {

class FrmGCJHMGL : public PlanList {
    Q_OBJECT
public:
    FrmGCJHMGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : PlanList(session, databases, PlanKind::Month, parent) {}
};

}  // namespace vurn::plans
