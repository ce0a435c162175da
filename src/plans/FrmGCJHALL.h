#pragma once
// The whole-project plan's entry form.

#include "plans/plan_entry_window.h"

namespace vurn::plans {

class FrmGCJHALL : public PlanEntryWindow {
    Q_OBJECT
public:
    FrmGCJHALL(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : PlanEntryWindow(session, databases, PlanKind::Project, parent) {}
};

}  // namespace vurn::plans
