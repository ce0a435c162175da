#pragma once
// The entry form of a plan, one class for both kinds: the head boxes (number,
// maker, auditor, total, project name), the date, the audit mark, the line
// grid with its floating editor and material picker, the monthly plan's year
// and month, the three states, and the seven buttons (quit, print, delete,
// modify, save, add, delete line) with their Ctrl keys. It saves, deletes
// and prints through the plan store and the plan print. FrmGCJHALL and
// FrmGCJHM are this form configured by the kind.

#include "base/session.h"
#include "common/entry_grid.h"
#include "db/databases.h"
#include "plans/plan_kind.h"
#include "plans/plan_store.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <vector>

namespace vurn::plans {

enum class PlanState { Add, Modify, Browse };

// "[增加状态]", "[修改状态]", "[浏览状态]".
QString planStateCaption(PlanState s);

// The plan year as typed: a whole number from 1 to 9999 (blanks around it
// allowed); nothing for any other text.
std::optional<int> planYear(const QString& text);

class PlanEntryWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Print = 1, Delete = 2, Modify = 3, Save = 4, Add = 5, DeleteLine = 6 };

    const PlanKindDescription& kind() const { return kind_; }
    PlanState state() const { return state_; }
    // The number the plan on screen is stored under; empty while it is not
    // stored (a new plan, or after the add button).
    const QString& storedNumber() const { return storedNumber_; }

    // Shows the stored plan in the browse state: its head (its date
    // included), its audit mark, its lines, the monthly year and month.
    // False, and the window unchanged, when no plan is stored under the number.
    bool openStored(const QString& number);

    // The add button: a new plan in the add state.
    void addNew();

    // Recomputes the total box from the lines.
    void recomputeTotal();

    common::EntryGrid* MFG1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label2;  // captions; Label2(5) the state
    QLabel* Label1 = nullptr;               // the heading
    QLabel* Label3 = nullptr;               // "记账本位币"
    QLabel* Label4 = nullptr;               // the book currency
    QCheckBox* Check1 = nullptr;            // "审核标志"
    QDateEdit* DTP1 = nullptr;
    // The monthly plan's year (any text may be typed) and month.
    QComboBox* CB1 = nullptr;
    QComboBox* CY1 = nullptr;
    platform::ControlArray<QLabel> Label5;  // "年", "月"

signals:
    // The list behind the form lists every plan again (after a save or a delete).
    void listReloadRequested();

protected:
    PlanEntryWindow(Session& session, db::Databases& databases, PlanKind kind, QWidget* parent);

private:
    void buttonClicked(int index);
    void print();
    void deletePlan();
    void modify();
    void save();
    void deleteLine();
    void setState(PlanState s);
    void proposeNumber();
    void showLines(const std::vector<PlanLine>& lines);
    void showTotal(const QString& text, bool negative);
    std::vector<PlanLine> gridLines() const;
    bool refuse(bool failed, const QString& text);

    Session& session_;
    db::Databases& dbs_;
    const PlanKindDescription& kind_;
    PlanState state_ = PlanState::Add;
    QString storedNumber_;
    bool numberTyped_ = false;
    bool totalShown_ = false;
};

}  // namespace vurn::plans
