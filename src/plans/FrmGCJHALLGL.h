#pragma once
// The list of the whole-project plans.

#include "plans/plan_list.h"

namespace vurn::plans {

class FrmGCJHALLGL : public PlanList {
    Q_OBJECT
public:
    FrmGCJHALLGL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : PlanList(session, databases, PlanKind::Project, parent) {}
};

}  // namespace vurn::plans
