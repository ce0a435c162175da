#pragma once
// The two kinds of plan as data: the whole-project plan and the monthly plan
// are one design, told apart only by what this record holds (their tables
// from the kind catalogue, their letter, grid, list, picker mode, the texts
// and places their windows differ in). The store, the print, the entry form,
// the list and the query dialog all read a kind's record.

#include "common/grid_layouts.h"
#include "common/list_kind.h"
#include "db/document_kinds.h"
#include "masterdata/pickers/pickers.h"
#include "platform/splitter_bar.h"

#include <QString>

namespace vurn::plans {

enum class PlanKind { Project, Month };

struct PlanKindDescription {
    PlanKind kind = PlanKind::Project;
    db::DocumentKind document = db::DocumentKind::ProjectPlan;
    bool monthly = false;

    // From the kind catalogue.
    QString headTable;  // "GCJHT_ALL"
    QString lineTable;  // "GCJHM_ALL"
    QString letter;     // "J"

    common::GridKind grid = common::GridKind::ProjectPlan;
    common::ListKind list = common::ListKind::ProjectPlan;
    masterdata::MaterialRequest picker = masterdata::MaterialRequest::WholePlan;

    // The entry form.
    QString entryCaption;  // "工程计划"
    QString heading;       // "  全 部 工 程 计 划  "

    // The list.
    QString listCaption;   // "整个工程计划"
    QString frameCaption;  // "整个工程计划管理"
    QString legend[3];     // "[通过审核]", "[尚未通过]", "[通过审核]"
    int frameWidth = 9405, frameHeight = 6075;
    int listLeft = 30;     // LVL's left edge in the frame
    int buttonLeft = 9570;
    int buttonShift = 0;   // added to every button's top
    int legendLeft = 9540;  // pictures; their captions 270 to the right
    int legendTops[3] = {240, 510, 780};
    platform::SplitterRule splitter;
    // The query dialog's frame the list shows: "ALL" or "DG".
    QString queryFrame;
    // The list's Ctrl+F runs its query button.
    bool ctrlFQueries = true;
};

const PlanKindDescription& planKind(PlanKind kind);

// The texts both kinds share; those with "%1" take the plan's number.
namespace texts {
extern const QString kDeleteAudited;       // entry form: an audited plan is not deleted
extern const QString kConfirmDelete;
extern const QString kDeleted;
extern const QString kModifyAudited;
extern const QString kConfirmModify;
extern const QString kNumberEmpty;
extern const QString kDuplicateNumber;
extern const QString kConfirmSave;
extern const QString kConfirmModifySave;
extern const QString kSaved;
extern const QString kDeleteLineOutsideModify;
extern const QString kConfirmDeleteLine;   // %1 the material's name
extern const QString kPrintNotSaved;
extern const QString kModifyNotSaved;
extern const QString kDeleteNotSaved;
extern const QString kBadYear;
// The lists.
extern const QString kListConfirmDelete;
extern const QString kListDeleteAudited;
extern const QString kConfirmAudit;
extern const QString kAlreadyAudited;
extern const QString kConfirmCancelAudit;
extern const QString kNotAudited;
}  // namespace texts

// A text with the plan's number put in.
QString withNumber(const QString& text, const QString& number);

}  // namespace vurn::plans
