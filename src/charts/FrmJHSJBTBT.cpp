#include "charts/FrmJHSJBTBT.h"

#include "common/result_grid.h"
#include "platform/geometry.h"

namespace vurn::charts {

using platform::placeTwips;

void InitPlanActualGrid(platform::FlexGrid& grid, int rows) { common::layOutResultGrid(grid, planActualColumns(), rows); }

FrmJHSJBTBT::FrmJHSJBTBT(Session& session, QWidget* parent) : platform::WorkingWindow(parent), session_(session) {
    setObjectName(QStringLiteral("FrmJHSJBTBT"));
    setWindowTitle(QStringLiteral("计划与实际对比分析结果"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    keys().setEnabled(false);
    setFixedTwipsSize(9810, 6390);
    BG = new QGroupBox(QStringLiteral("表格汇总分析"), this);
    QX = new QGroupBox(QStringLiteral("曲线分析"), this);
    BG->setObjectName(QStringLiteral("BG"));
    QX->setObjectName(QStringLiteral("QX"));
    for (QGroupBox* f : {BG, QX}) placeTwips(f, 150, 120, 9495, 6135);
    MFG1 = new platform::FlexGrid(BG);
    placeTwips(MFG1, 90, 240, 9315, 5835);
    MC1 = new platform::LineChartView(QX);
    placeTwips(MC1, 75, 240, 9345, 5835);
    InitPlanActualGrid(*MFG1);
    applySkin(session_.SkinFile);
}

void FrmJHSJBTBT::showTable(const std::vector<PlanActualRow>& rows, const QString& caption,
                            const std::function<void()>& rowWritten) {
    InitPlanActualGrid(*MFG1);
    const common::GridColours colours = common::gridColours(session_);
    for (const PlanActualRow& r : rows) {
        const std::vector<QString> cells = planActualCells(r);
        common::appendColouredRow(*MFG1, QStringList(cells.begin(), cells.end()), colours);
        if (rowWritten) rowWritten();
    }
    BG->setTitle(caption);
    BG->setVisible(true);
    QX->setVisible(false);
}

void FrmJHSJBTBT::showCurves(const platform::ChartData& curves, const QString& caption) {
    MC1->setData(curves);
    QX->setTitle(caption);
    QX->setVisible(true);
    BG->setVisible(false);
}

}  // namespace vurn::charts
