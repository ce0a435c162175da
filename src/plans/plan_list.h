#pragma once
// The list of the plans of one kind, one class for both kinds: every plan
// head on the left, the lines of the clicked plans on the right, a splitter
// between them, nine buttons (quit, print, query, delete, browse, add,
// refresh, audit, cancel audit) with their Ctrl keys and a right-click
// pop-up menu. Deleting and auditing go through the plan store, which
// re-reads the audit mark; the form of the kind adds and browses.
// FrmGCJHALLGL and FrmGCJHMGL are this list configured by the kind.

#include "base/session.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "plans/plan_kind.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

class QMenu;

namespace vurn::plans {

class PlanEntryWindow;

class PlanList : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Command { Quit = 0, Print, Query, Delete, Browse, Add, Refresh, Audit, CancelAudit };

    const PlanKindDescription& kind() const { return kind_; }

    // Runs the command of ImageButton1(index).
    void command(int index);
    // Empties both lists and lists every plan of the kind, newest date first.
    void refresh();
    // Empties both lists and lists the plans of a query.
    void showSelection(const common::BoundQuery& query);
    // Shows the lines of the selected plans, plan after plan.
    void showLines();
    // The pop-up menu for the selected plans: its audit tool cancels the
    // audit when the last selected plan is audited.
    QMenu* popupMenu();
    // Runs the pop-up tool of that name ("WMX", "JHADD", "JHDEL", "SFHG", "FMX").
    void toolClicked(const QString& tool);

    platform::SplitterDrag& splitter() { return splitter_; }

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LVL = nullptr;
    platform::ListView* LVR = nullptr;
    platform::SplitterBar* PS1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLabel> Image1;
    platform::ControlArray<QLabel> Label1;

signals:
    // The entry form opened from the list (browse or add), before it shows.
    void entryOpened(PlanEntryWindow* window);

protected:
    PlanList(Session& session, db::Databases& databases, PlanKind kind, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void print();
    void openQuery();
    void deleteSelected();
    void browse();
    void add();
    void setAudit(bool audit);
    void toggleAudit();
    void place();
    // Shows the form modally; true when it had the list refilled meanwhile.
    bool showEntry(PlanEntryWindow& w);
    bool audited(int line) const;
    QString number(int line) const { return LVL->text(line, 0); }

    Session& session_;
    db::Databases& dbs_;
    const PlanKindDescription& kind_;
    QMenu* popup_ = nullptr;
    platform::SplitterDrag splitter_;
    int refills_ = 0;
};

// The form of the kind (FrmGCJHALL or FrmGCJHM), not yet shown.
std::unique_ptr<PlanEntryWindow> newPlanEntryWindow(PlanKind kind, Session& session, db::Databases& databases,
                                                    QWidget* parent);

}  // namespace vurn::plans
