#pragma once
// The monthly plan's entry form: the whole-project form with the plan's year and month.

#include "plans/plan_entry_window.h"

namespace vurn::plans {

class FrmGCJHM : public PlanEntryWindow {
    Q_OBJECT
public:
    FrmGCJHM(Session& session, db::Databases& databases, QWidget* parent = nullptr)
        : PlanEntryWindow(session, databases, PlanKind::Month, parent) {}
};

}  // namespace vurn::plans
