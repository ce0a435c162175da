#pragma once
// The material consumption summary, "物资汇总汇总表": a six-step wizard on
// the report frame. Step 0 (BTOP) names the four top categories of the
// report's headings; steps 1 to 4 (LB1 to LB4) tick, in a list of each
// category's sub-categories, the columns under it (at most 8, 2, 2 and 2);
// step 5 (LLDW, the condition frame) chooses the units, the warehouse and
// the period, and only there the preview runs. The step panel at the left
// marks the current step and the steps passed.
//
// The "…" pickers are IB1(0) for the unit (code TB1(4), name TB1(5)) and
// IB1(1) for the warehouse (code TB1(6), not shown, name TB1(7)). The
// warehouse name box takes the picker's choice only, so the report's
// warehouse heading always names the warehouse its figures cover.

#include "platform/list_view.h"
#include "reports/consumption.h"
#include "reports/dialogs/step_panel.h"
#include "reports/report_dialog.h"

#include <QGroupBox>

#include <array>

namespace vurn::reports {

class FrmBBCLHY : public ReportDialog {
    Q_OBJECT
public:
    FrmBBCLHY(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static constexpr int kSteps = 6;
    static constexpr int kLastStep = kSteps - 1;

    QGroupBox* BTOP = nullptr;                 // step 0: TB1(0) to TB1(3)
    std::array<QGroupBox*, 4> LB{};            // steps 1 to 4: LB1 to LB4, LB[0] is LB1
    std::array<platform::ListView*, 4> LV{};   // their lists LV1 to LV4, LV[0] is LV1
    StepPanel* Frame1 = nullptr;               // captions Label3(i), markers Image1(i), Image2(i)

    // The step shown, 0 to 5.
    int step() const { return step_; }
    void nextStep();
    void previousStep();
    // "&L 取 消": back to step 0 as at opening, the category names kept.
    void cancel();

    // The column slots of the last preview: slot i (from 0) is column J(i+1).
    const std::array<QString, kConsumptionColumns>& slotCodes() const { return slotCodes_; }
    const std::array<QString, kConsumptionColumns>& slotNames() const { return slotNames_; }

    std::optional<prints::ReportRun> runFor(const prints::ReportConditions& c);

protected:
    void placeControls() override;

private:
    void showStep(int step);
    void fillList(int list);
    void fillSlots();
    void pickUnit();
    void pickWarehouse();

    int step_ = 0;
    std::array<QString, kConsumptionColumns> slotCodes_;
    std::array<QString, kConsumptionColumns> slotNames_;
};

}  // namespace vurn::reports
