/*
 * Shows a finished comparison either as a coloured grid or as a line chart. The constructor
 * prepares both frames, each with its own view and caption helper, and the caller then uses
 * showTable or showCurves to fill one and hide the other. Both pass through showCaption, which
 * fits the view under the caption.
 */
#include "charts/FrmJHSJBTBT.h"

#include "common/result_grid.h"
#include "platform/geometry.h"

namespace vurn::charts {

using platform::placeTwips;

namespace {

// The frame's caption; the grid or chart under it moves down under the
// caption's further lines, keeping the frame's bottom.
void showCaption(FrameCaption& caption, const QString& text, QWidget* inside, const QRect& designed) {
    // Starts from the designed place, not the current one, so repeated calls don't add up. A shift
    // of 20 pixels lowers the top by 20 and shortens the view by 20.
    inside->setGeometry(designed.adjusted(0, caption.show(text, designed.top()), 0, 0));
}

const QRect kGridPlace = platform::twipsRect(90, 240, 9315, 5835);
const QRect kChartPlace = platform::twipsRect(75, 240, 9345, 5835);

}  // namespace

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
    // Both frames lie on the same place, so visibility alone decides which one is seen.
    for (QGroupBox* f : {BG, QX}) placeTwips(f, 150, 120, 9495, 6135);
    MFG1 = new platform::FlexGrid(BG);
    MFG1->setGeometry(kGridPlace);
    MC1 = new platform::LineChartView(QX);
    MC1->setGeometry(kChartPlace);
    InitPlanActualGrid(*MFG1);
    tableCaption_ = std::make_unique<FrameCaption>(BG);
    curveCaption_ = std::make_unique<FrameCaption>(QX);
    applySkin(session_.SkinFile);
}

void FrmJHSJBTBT::showTable(const std::vector<PlanActualRow>& rows, const QString& caption,
                            const std::function<void()>& rowWritten) {
    // Laying the grid out again returns it to the heading row, so a second call doesn't append to
    // earlier rows.
    InitPlanActualGrid(*MFG1);
    const common::GridColours colours = common::gridColours(session_);
    for (const PlanActualRow& r : rows) {
        const std::vector<QString> cells = planActualCells(r);
        common::appendColouredRow(*MFG1, QStringList(cells.begin(), cells.end()), colours);
        // The default callback is empty, and calling an empty std::function throws.
        if (rowWritten) rowWritten();
    }
    showCaption(*tableCaption_, caption, MFG1, kGridPlace);
    BG->setVisible(true);
    QX->setVisible(false);
}

void FrmJHSJBTBT::showCurves(const platform::ChartData& curves, const QString& caption) {
    MC1->setData(curves);
    showCaption(*curveCaption_, caption, MC1, kChartPlace);
    QX->setVisible(true);
    BG->setVisible(false);
}

}  // namespace vurn::charts
