#pragma once
// The plan query: the heads of one kind of plan whose number, project name
// and auditor contain the typed texts and whose maker begins with the typed
// text, newest date first. A box holding nothing but blanks adds no
// condition, so a plan whose column is empty or NULL is not dropped by it;
// a filled box's text is matched as typed (blanks kept), "%", "_" and quotes
// literally, case ignored.

#include "common/list_queries.h"
#include "db/connection.h"
#include "plans/plan_kind.h"

#include <QString>

namespace vurn::plans {

struct PlanQueryInput {
    QString number;
    QString projectName;
    QString maker;
    QString auditor;
};

common::BoundQuery planQuery(db::Engine engine, PlanKind kind, const PlanQueryInput& input);

// Every plan of the kind, newest date first: the lists' own statement.
common::BoundQuery allPlansQuery(PlanKind kind);

}  // namespace vurn::plans
