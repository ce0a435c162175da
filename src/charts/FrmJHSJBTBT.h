#pragma once
// The plan against actual result "计划与实际对比分析结果": the table frame BG
// with the grid MFG1, or the curve frame QX with the chart MC1; after a run
// exactly one shows. No keys: the close box ends it. A caption the frame's
// width does not hold goes on in lines under its title, the grid or chart
// moving down under them and keeping the frame's bottom.

#include "base/session.h"
#include "charts/frame_caption.h"
#include "charts/plan_actual.h"
#include "platform/chart_views.h"
#include "platform/flex_grid.h"
#include "platform/working_window.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <vector>

namespace vurn::charts {

class FrmJHSJBTBT : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmJHSJBTBT(Session& session, QWidget* parent = nullptr);

    // The table: the grid laid out and one coloured row per catalogue row;
    // BG shown with its caption, QX hidden. `rowWritten` is told after each
    // row is added and coloured, so a progress bar steps with the rows.
    void showTable(const std::vector<PlanActualRow>& rows, const QString& caption,
                   const std::function<void()>& rowWritten = {});
    // The curves: QX shown with its caption, BG hidden.
    void showCurves(const platform::ChartData& curves, const QString& caption);

    QGroupBox* BG = nullptr;
    QGroupBox* QX = nullptr;
    platform::FlexGrid* MFG1 = nullptr;
    platform::LineChartView* MC1 = nullptr;

private:
    Session& session_;
    std::unique_ptr<FrameCaption> tableCaption_;
    std::unique_ptr<FrameCaption> curveCaption_;
};

// Lays the grid out with its twelve columns and the heading row alone.
void InitPlanActualGrid(platform::FlexGrid& grid, int rows = 1);

}  // namespace vurn::charts
