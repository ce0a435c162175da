#pragma once
// The plan query dialog: one form for both plan lists, with two frames on
// top of each other, ALL (whole-project plans) and DG (monthly plans), of
// which the opening list shows one. Each frame has four boxes (number,
// project name, maker, auditor) and the buttons query, clear and quit. A
// query hands the statement to the list and the dialog stays open.

#include "base/session.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "plans/plan_kind.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::plans {

class FrmGCJHCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmGCJHCX(Session& session, const db::Databases& databases, QWidget* parent = nullptr);

    // Shows the kind's frame and hides the other.
    void showFrame(PlanKind kind);
    // The kind of the frame shown.
    PlanKind shownKind() const;

    // Runs the query of the frame shown.
    void query();

    QWidget* ALL = nullptr;
    QWidget* DG = nullptr;
    QGroupBox* SpecialFrame1 = nullptr;  // in ALL
    QGroupBox* SpecialFrame2 = nullptr;  // in DG
    // TB1(0) to (3) in ALL, (4) to (7) in DG: number, name, maker, auditor.
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    // ALL: 2 query, 1 clear, 0 quit; DG: 3 query, 4 clear, 5 quit.
    platform::ControlArray<QPushButton> ImageButton1;

signals:
    void queried(PlanKind kind, const common::BoundQuery& query);

private:
    void clearBoxes();
    int firstBox() const { return shownKind() == PlanKind::Project ? 0 : 4; }

    db::Engine engine_;
};

}  // namespace vurn::plans
