#pragma once
// The list of the plans of one kind, one class for both kinds: every plan
// head on the left, the lines of the clicked plans on the right, a splitter
// between them, nine buttons (quit, print, query, delete, browse, add,
// refresh, audit, cancel audit) with their Ctrl keys and a right-click
// pop-up menu. Deleting and auditing go through the plan store, which
// re-reads the audit mark; the form of the kind adds and browses.
// FrmGCJHALLGL and FrmGCJHMGL are this list configured by the kind.

#include "base/session.h"
#include "common/head_lines_list.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "plans/plan_kind.h"

#include <memory>

class QMenu;

namespace vurn::plans {

class PlanEntryWindow;

class PlanList : public common::HeadLinesList {
    Q_OBJECT
public:
    enum Command { Quit = 0, Print, Query, Delete, Browse, Add, Refresh, Audit, CancelAudit };

    const PlanKindDescription& kind() const { return kind_; }

    void command(int index) override;
    // Empties both lists and lists every plan of the kind, newest date first.
    void refresh();
    // Empties both lists and lists the plans of a query.
    void showSelection(const common::BoundQuery& query);
    // Shows the lines of the selected plans, plan after plan.
    void showLines() override;
    // The pop-up menu for the selected plans: its audit tool cancels the
    // audit when the last selected plan is audited; with none selected, the
    // last one made.
    QMenu* popupMenu() override;
    void toolClicked(const QString& tool) override;

signals:
    // The entry form opened from the list (browse or add), before it shows.
    void entryOpened(PlanEntryWindow* window);

protected:
    PlanList(Session& session, db::Databases& databases, PlanKind kind, QWidget* parent);

private:
    void print();
    void openQuery();
    void deleteSelected();
    void browse() override;
    void add();
    void setAudit(bool audit);
    void toggleAudit();
    // Shows the form modally; true when it had the list refilled meanwhile.
    bool showEntry(PlanEntryWindow& w);
    bool audited(int line) const;
    QString number(int line) const { return LVL->text(line, 0); }

    Session& session_;
    db::Databases& dbs_;
    const PlanKindDescription& kind_;
    int refills_ = 0;
};

// The form of the kind (FrmGCJHALL or FrmGCJHM), not yet shown.
std::unique_ptr<PlanEntryWindow> newPlanEntryWindow(PlanKind kind, Session& session, db::Databases& databases,
                                                    QWidget* parent);

}  // namespace vurn::plans
