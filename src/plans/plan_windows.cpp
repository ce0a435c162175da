/*
 * Builds the entry window for a plan kind and hands its ownership to the caller; a kind other than
 * Month gets FrmGCJHALL.
 */
#include "plans/FrmGCJHALL.h"
#include "plans/FrmGCJHM.h"
#include "plans/plan_list.h"

namespace vurn::plans {

std::unique_ptr<PlanEntryWindow> newPlanEntryWindow(PlanKind kind, Session& session, db::Databases& databases,
                                                    QWidget* parent) {
    if (kind == PlanKind::Month) return std::make_unique<FrmGCJHM>(session, databases, parent);
    return std::make_unique<FrmGCJHALL>(session, databases, parent);
}

}  // namespace vurn::plans
