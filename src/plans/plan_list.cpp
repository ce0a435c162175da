/*
 * Shows the plans of one kind on the left and the material lines of the selected plans on the
 * right, and runs the commands on the selection. Buttons arrive through command and popup entries
 * through toolClicked, and both lead to the same methods. Each refill goes through showSelection,
 * which raises refills_ and clears both lists. Line indexes taken before a refill are therefore
 * stale after it, so the loops below either stop once they refill or refill after their last step.
 */
#include "plans/plan_list.h"

#include "common/list_fill.h"
#include "common/period_notice.h"
#include "plans/FrmGCJHCX.h"
#include "plans/plan_entry_window.h"
#include "plans/plan_print.h"
#include "plans/plan_query.h"
#include "plans/plan_store.h"
#include "platform/dialogs.h"

#include <QMenu>

namespace vurn::plans {

namespace {

constexpr int kListHeight = 5805;
constexpr int kMarkColumn = 1;
const QString kMark = QStringLiteral("√");

// The list's parts in the kind's places.
common::HeadLinesLayout listLayout(const PlanKindDescription& k) {
    using platform::Mark;
    // The client size follows from the other places: for the whole-project list the width is 9570
    // + 1155 + 150 = 10875 and the height 150 + 6075 + 150 = 6375.
    common::HeadLinesLayout l;
    l.caption = k.listCaption;
    l.frameCaption = k.frameCaption;
    l.client = {k.buttonLeft + 1155 + 150, 150 + k.frameHeight + 150};
    l.frame = {90, 150, k.frameWidth, k.frameHeight};
    l.listLeft = k.listLeft;
    l.listHeight = kListHeight;
    l.splitter = k.splitter;
    l.rowMarks = {Mark::Done, Mark::Pending, Mark::Item};
    // Captions and buttonTops share one index, which is not the order on screen: by their tops the
    // buttons run refresh, add, browse, delete, query, audit, cancel audit, print, quit.
    l.buttons = {QStringLiteral("&Q 退 出"), QStringLiteral("&P 打 印"), QStringLiteral("凭单查询"),
                 QStringLiteral("&D 删 除"), QStringLiteral("&B 浏 览"), QStringLiteral("&A 增 加"),
                 QStringLiteral("&R 刷 新"), QStringLiteral("计划审核"), QStringLiteral("取消审核")};
    l.buttonLeft = k.buttonLeft;
    l.buttonTops = {5730, 5250, 3630, 3150, 2670, 2070, 1500, 4200, 4680};
    // For the monthly list the refresh button moves from 1500 to 1560; the whole-project list adds
    // 0.
    for (int& top : l.buttonTops) top += k.buttonShift;
    l.legend = {{Mark::Done, k.legend[0]}, {Mark::Pending, k.legend[1]}, {Mark::Done, k.legend[2]}};
    l.legendTops.assign(std::begin(k.legendTops), std::end(k.legendTops));
    l.legendLeft = k.legendLeft;
    l.legendLabelWidth = 1000;
    return l;
}

// The lines list: one material per line.
void layOutLines(platform::ListView& l) {
    const std::pair<const char*, int> columns[] = {
        {"   物资编码", 1440}, {"   物资名称", 1440}, {"   物资规格", 1440}, {"常用单位", 1000},
        {"物资品牌", 900},     {"物资产地", 900},     {"计划用量   ", 1440}, {"计划金额   ", 1440},
    };
    for (size_t c = 0; c < std::size(columns); ++c) {
        // Columns 0 to 2 stand left, 3 to 5 centred, and the two figures in 6 and 7 right.
        const Qt::Alignment a = c >= 6 ? Qt::AlignRight : c >= 3 ? Qt::AlignHCenter : Qt::AlignLeft;
        l.addColumn(QString::fromUtf8(columns[c].first), columns[c].second, a);
    }
}

}  // namespace

// The columns of both lists are laid out before refresh fills them, and the list opens with all
// plans of its kind.
PlanList::PlanList(Session& session, db::Databases& databases, PlanKind kind, QWidget* parent)
    : common::HeadLinesList(listLayout(planKind(kind)), parent), session_(session), dbs_(databases), kind_(planKind(kind)) {
    common::layOutList(*LVL, kind_.list);
    layOutLines(*LVR);
    for (int i = 0; i < 9; ++i) ImageButton1(i)->setAutoDefault(false);
    // The query button has no underlined letter; the whole-project list
    // answers Ctrl+F all the same, the monthly list does not.
    if (kind_.ctrlFQueries) keys().bind(u'F', ImageButton1(Query));
    else keys().block(u'F');

    applySkin(session_.SkinFile);
    refresh();
}

void PlanList::command(int index) {
    switch (index) {
    case Quit: reject(); break;
    case Print: print(); break;
    case Query: openQuery(); break;
    case Delete: deleteSelected(); break;
    case Browse: browse(); break;
    case Add: add(); break;
    case Refresh: refresh(); break;
    case Audit: setAudit(true); break;
    case CancelAudit: setAudit(false); break;
    default: break;
    }
}

// Drops the result of an earlier query: after a save, a delete or an audit the whole list comes
// back.
void PlanList::refresh() { showSelection(allPlansQuery(kind_.kind)); }

// The count goes up before the fill, so a failed fill counts as a refill too; the lists are
// already cleared by then. The right list is cleared because its lines belong to a selection that
// is gone.
void PlanList::showSelection(const common::BoundQuery& query) {
    ++refills_;
    LVL->clearLines();
    LVR->clearLines();
    const common::FillResult r = common::fillList(*LVL, kind_.list, dbs_, query);
    if (!r) platform::warning(this, r.error);
}

// Loads the lines of all selected plans in one call. On a database error the right list stays
// empty.
void PlanList::showLines() {
    LVR->clearLines();
    QStringList numbers;
    for (int line : LVL->selectedLines()) numbers << number(line);
    try {
        std::vector<platform::ListLine> lines;
        for (const PlanLine& l : LoadPlanLines(dbs_.AccountSetDatabase, kind_.kind, numbers))
            lines.push_back(planLineListLine(l));
        LVR->appendLines(std::move(lines));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
}

bool PlanList::audited(int line) const { return LVL->text(line, kMarkColumn) == kMark; }

// Prints the selected plans one after another. A failure ends the run; after another outcome the
// next plan follows.
void PlanList::print() {
    for (int line : LVL->selectedLines()) {
        // The stored values of the row; the lines come from the database.
        PlanPrintRequest r;
        r.kind = kind_.kind;
        r.number = number(line);
        r.date = QDate::fromString(LVL->text(line, 3), QStringLiteral("yyyy-MM-dd"));
        r.maker = LVL->text(line, 4);
        r.auditor = LVL->text(line, 5);
        r.totalText = LVL->text(line, 6);
        if (kind_.monthly) r.periodText = planPeriodText(LVL->text(line, 7), LVL->text(line, 8));
        if (PrintPlan(this, session_, dbs_, r) == prints::PrintOutcome::Failed) return;
    }
}

// The dialog stays open after a query, so one opening can refill the list several times. An answer
// for the other kind is ignored.
void PlanList::openQuery() {
    FrmGCJHCX d(session_, dbs_, this);
    d.showFrame(kind_.kind);
    connect(&d, &FrmGCJHCX::queried, this, [this](PlanKind kind, const common::BoundQuery& q) {
        if (kind == kind_.kind) showSelection(q);
    });
    platform::showModal(&d);
}

// Deletes at most one plan per call, since the refill after it makes the remaining line indexes
// stale. With three plans selected, the first audited and the second declined, the loop still
// reaches the third. A refusal or a No moves on; a moved period or a failure ends the command
// without a refill.
void PlanList::deleteSelected() {
    for (int line : LVL->selectedLines()) {
        const QString n = number(line);
        if (audited(line)) {
            platform::information(this, withNumber(texts::kListDeleteAudited, n));
            continue;
        }
        if (!platform::askYesNo(this, withNumber(texts::kListConfirmDelete, n))) continue;
        // The store re-reads the mark: a plan audited meanwhile elsewhere is refused.
        const PlanResult r = DeletePlan(dbs_.AccountSetDatabase, session_, kind_.kind, n);
        if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
        switch (r.outcome) {
        case PlanOutcome::Audited:
            platform::information(this, withNumber(texts::kListDeleteAudited, n));
            continue;
        case PlanOutcome::Failed: platform::warning(this, r.message); return;
        default:
            // Deleted here or elsewhere: the list shows what is stored, and the
            // refill ends the command with nothing selected.
            refresh();
            return;
        }
    }
}

// Tells whether the list was refilled while the form was open, by comparing refills_ before and
// after. The connection is made before the form is shown, so a save or delete in it runs refresh
// at once and the count differs on return.
bool PlanList::showEntry(PlanEntryWindow& w) {
    const int before = refills_;
    connect(&w, &PlanEntryWindow::listReloadRequested, this, &PlanList::refresh);
    emit entryOpened(&w);
    platform::showModal(&w);
    return refills_ != before;
}

// The numbers are collected first, so the loop does not depend on line indexes while forms are
// open. A plan that cannot be opened is passed over.
void PlanList::browse() {
    const QList<int> lines = LVL->selectedLines();
    QStringList numbers;
    for (int line : lines) numbers << number(line);
    // Each selected plan in turn, until a form has the list refilled.
    for (const QString& n : numbers) {
        std::unique_ptr<PlanEntryWindow> w = newPlanEntryWindow(kind_.kind, session_, dbs_, this);
        if (!w->openStored(n)) continue;
        if (showEntry(*w)) return;
    }
}

// The form's constructor already puts it in the add state with a proposed number, so nothing is
// loaded here.
void PlanList::add() {
    std::unique_ptr<PlanEntryWindow> w = newPlanEntryWindow(kind_.kind, session_, dbs_, this);
    showEntry(*w);
}

// Handles the whole selection in one direction, asking for each plan. The refill waits until after
// the loop, so the line indexes hold throughout.
void PlanList::setAudit(bool audit) {
    for (int line : LVL->selectedLines()) {
        const QString n = number(line);
        const bool marked = !LVL->text(line, kMarkColumn).trimmed().isEmpty();
        if (audit ? audited(line) : !marked) {
            platform::information(this, withNumber(audit ? texts::kAlreadyAudited : texts::kNotAudited, n));
            continue;
        }
        if (!platform::askYesNo(this, withNumber(audit ? texts::kConfirmAudit : texts::kConfirmCancelAudit, n))) continue;
        const PlanResult r = SetPlanAudit(dbs_.AccountSetDatabase, kind_.kind, n, audit);
        if (r.outcome == PlanOutcome::Failed) {
            platform::warning(this, r.message);
            break;
        }
        // Audited or cancelled meanwhile elsewhere: the refusal of its stored mark.
        if (r.outcome == PlanOutcome::Audited || r.outcome == PlanOutcome::NotAudited)
            platform::information(this, r.message);
    }
    // Runs after a failure too, so that the changes made before it show.
    refresh();
}

void PlanList::toggleAudit() {
    // Each selected plan by its own mark; a Yes changes it and refills at once.
    for (int line : LVL->selectedLines()) {
        const QString n = number(line);
        const bool wasAudited = audited(line);
        if (!platform::askYesNo(this, withNumber(wasAudited ? texts::kConfirmCancelAudit : texts::kConfirmAudit, n)))
            continue;
        const PlanResult r = SetPlanAudit(dbs_.AccountSetDatabase, kind_.kind, n, !wasAudited);
        if (r.outcome == PlanOutcome::Failed) platform::warning(this, r.message);
        else if (r.outcome == PlanOutcome::Audited || r.outcome == PlanOutcome::NotAudited)
            platform::information(this, r.message);
        // Refills whatever the outcome and ends here, as the remaining line indexes no longer
        // hold. A No, by contrast, goes on to the next selected plan.
        refresh();
        return;
    }
}

QMenu* PlanList::popupMenu() {
    const QList<int> lines = LVL->selectedLines();
    if (lines.isEmpty()) return lastPopup();
    // The last selected plan chooses the audit tool.
    const bool last = !LVL->text(lines.back(), kMarkColumn).isEmpty();
    return newPopup({QStringLiteral("浏览工程计划详细资料"), QStringLiteral("新增工程计划"), QStringLiteral("删除工程计划"),
                     QStringLiteral("审核工程计划"), QStringLiteral("取消审核工程计划"), QStringLiteral("工程计划信息查询")},
                    last);
}

// SFHG switches the audit by each plan's own mark, while the two audit buttons have a fixed
// direction. A name not listed here does nothing.
void PlanList::toolClicked(const QString& tool) {
    if (tool == QLatin1String("WMX")) browse();
    else if (tool == QLatin1String("JHADD")) add();
    else if (tool == QLatin1String("JHDEL")) deleteSelected();
    else if (tool == QLatin1String("FMX")) openQuery();
    else if (tool == QLatin1String("SFHG")) toggleAudit();
}

}  // namespace vurn::plans
