#include "charts/FrmJHSJBTBT.h"

#include "common/entry_grid.h"
#include "platform/geometry.h"

namespace vurn::charts {

using platform::placeTwips;

void InitPlanActualGrid(platform::FlexGrid& grid, int rows) {
    grid.clearCells();
    const auto columns = planActualColumns();
    grid.setCols(int(columns.size()));
    grid.setRows(rows);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid.setText(0, c, columns[size_t(c)].heading);
        grid.setColWidthTwips(c, columns[size_t(c)].widthTwips);
        if (c >= 2) grid.setColAlignment(c, columns[size_t(c)].alignment & Qt::AlignHorizontal_Mask);
    }
}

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
    int gridRow = 1;
    for (const PlanActualRow& r : rows) {
        const std::vector<QString> cells = planActualCells(r);
        MFG1->addRow(QStringList(cells.begin(), cells.end()));
        const std::optional<QColor>& c = colours.colour[gridRow % 3 == 1 ? 0 : gridRow % 3 == 2 ? 1 : 2];
        if (c)
            for (int col = 2; col < 12; ++col) MFG1->setCellBackground(gridRow, col, *c);
        ++gridRow;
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
