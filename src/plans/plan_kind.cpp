/*
 * Holds the message texts of the plan windows and builds one record for each kind of plan.
 * describe fills a record from the kind catalogue and from the fixed captions and places, and
 * planKind hands out the two finished records by reference. A window, the store or the print asks
 * planKind for its record and reads the differences there instead of testing the kind itself.
 */
#include "plans/plan_kind.h"

namespace vurn::plans {

namespace texts {
const QString kDeleteAudited = QStringLiteral("对不起，编号为 [%1] 的工程计划已经经过审核，不得删除！");
const QString kConfirmDelete = QStringLiteral("工程计划一旦删除将不复存在，您确认要将编号为 [%1] 的工程计划删除吗？");
const QString kDeleted = QStringLiteral("编号为 [%1] 的工程计划删除成功！");
const QString kModifyAudited = QStringLiteral("对不起，编号为 [%1] 的工程计划已经经过审核，不得进行修改！");
const QString kConfirmModify = QStringLiteral("您确认要对编号为 [%1] 的工程计划进行修改吗？");
const QString kNumberEmpty = QStringLiteral("对不起，请输入计划编号！");
const QString kDuplicateNumber = QStringLiteral("对不起，该计划编号已经存在，请重新输入！");
const QString kConfirmSave = QStringLiteral("您确认要对编号为 [%1] 的工程计划进行保存吗？");
const QString kConfirmModifySave = QStringLiteral("您确认要对编号为 [%1] 的工程计划进行修改保存吗？");
const QString kSaved = QStringLiteral("编号为 [%1] 的工程计划已经保存成功！");
const QString kDeleteLineOutsideModify =
    QStringLiteral("在 [浏览状态] 下不得删除明细。\r如果需要删除明细物资，请单击 [修改] 按钮！");
const QString kConfirmDeleteLine = QStringLiteral("您确认要将编号为 [%1] 的明细物资删除吗？");
const QString kPrintNotSaved = QStringLiteral("对不起，当前计划没有保存，不得进行打印！");
const QString kModifyNotSaved = QStringLiteral("对不起，当前计划没有保存，不得进行修改！");
const QString kDeleteNotSaved = QStringLiteral("对不起，当前计划没有保存，不得删除！");
const QString kBadYear = QStringLiteral("对不起，请输入正确的计划年份！");
// The lists have their own wording: kListConfirmDelete is shorter than kConfirmDelete, and
// kListDeleteAudited differs from kDeleteAudited in one punctuation mark.
const QString kListConfirmDelete = QStringLiteral("您确认要将编号为 [%1] 的工程计划删除吗？");
const QString kListDeleteAudited = QStringLiteral("对不起，编号为 [%1] 的工程计划已经经过审核。不得删除！");
const QString kConfirmAudit = QStringLiteral("您确认要审核编号为 [%1] 的工程计划吗？");
const QString kAlreadyAudited = QStringLiteral("对不起，编号为 [%1] 的工程计划已经审核，不得再次审核！");
const QString kConfirmCancelAudit = QStringLiteral("您确认要将编号为 [%1] 的工程计划取消审核吗？");
const QString kNotAudited = QStringLiteral("对不起，编号为 [%1] 的工程计划没有经过审核，不得取消审核！");
}  // namespace texts

// Works on a copy and replaces each "%1"; a text without one comes back unchanged. A "%1" inside
// the number itself is not replaced again.
QString withNumber(const QString& text, const QString& number) {
    QString out = text;
    return out.replace(QStringLiteral("%1"), number);
}

namespace {

PlanKindDescription describe(PlanKind kind) {
    const bool monthly = kind == PlanKind::Month;
    PlanKindDescription d;
    d.kind = kind;
    d.monthly = monthly;
    d.document = monthly ? db::DocumentKind::MonthPlan : db::DocumentKind::ProjectPlan;
    // Table names and letter come from the catalogue by document kind, so they are not repeated
    // here.
    const db::DocumentKindDef& k = db::documentKind(d.document);
    d.headTable = k.headTable;
    d.lineTable = k.lineTable;
    d.letter = k.letter;
    d.grid = common::gridOf(d.document);
    d.list = monthly ? common::ListKind::MonthPlan : common::ListKind::ProjectPlan;
    d.picker = monthly ? masterdata::MaterialRequest::MonthPlan : masterdata::MaterialRequest::WholePlan;
    d.entryCaption = QStringLiteral("工程计划");
    d.heading = monthly ? QStringLiteral("工 程 计 划 ") : QStringLiteral("  全 部 工 程 计 划  ");
    d.listCaption = monthly ? QStringLiteral("各个工程月计划") : QStringLiteral("整个工程计划");
    d.frameCaption = d.listCaption + QStringLiteral("管理");
    d.legend[0] = QStringLiteral("[通过审核]");
    d.legend[1] = QStringLiteral("[尚未通过]");
    d.legend[2] = monthly ? QStringLiteral("[审核标志]") : QStringLiteral("[通过审核]");
    d.queryFrame = monthly ? QStringLiteral("DG") : QStringLiteral("ALL");
    d.ctrlFQueries = !monthly;
    // The whole-project plan keeps the places given as defaults in the struct; the monthly plan
    // overrides them. buttonShift is added to the button tops alone, so legendTops already include
    // the same 60: 240 becomes 300.
    if (monthly) {
        d.frameWidth = 9465;
        d.frameHeight = 6105;
        d.listLeft = 60;
        d.buttonLeft = 9615;
        d.buttonShift = 60;
        d.legendLeft = 9585;
        d.legendTops[0] = 300;
        d.legendTops[1] = 570;
        d.legendTops[2] = 840;
        // The splitter's frameWidth repeats the record's own, 9465 here and 9405 below; change
        // both together.
        d.splitter = {.design = {7845, 7890, 7980, 1395},
                      .frameWidth = 9465,
                      .barWidth = 105,
                      .maxBarLeft = 9000,
                      .leftExtra = 50,
                      .rightMargin = 140};
    } else {
        d.splitter = {.design = {7845, 7860, 7950, 1395},
                      .frameWidth = 9405,
                      .barWidth = 105,
                      .maxBarLeft = 9000,
                      .leftExtra = 80,
                      .rightMargin = 80};
    }
    return d;
}

}  // namespace

// Each record is built on the first call and lives until the program ends, so callers may keep the
// reference, as the windows do in kind_.
const PlanKindDescription& planKind(PlanKind kind) {
    static const PlanKindDescription project = describe(PlanKind::Project);
    static const PlanKindDescription month = describe(PlanKind::Month);
    return kind == PlanKind::Month ? month : project;
}

}  // namespace vurn::plans
