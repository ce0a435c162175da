/*
 * Shows computed stock rows in a grid that fills the window. The caller first lays out the columns
 * with InitStockStatusGrid, then adds rows through appendRow, makes them visible with showRows and
 * opens the window. The window computes nothing itself and can serve several queries, as long as
 * the layout step comes before each one.
 */
#include "queries/FrmKCCXJG.h"

#include "common/entry_grid.h"
#include "platform/geometry.h"

#include <QGroupBox>

namespace vurn::queries {

using platform::placeTwips;

FrmKCCXJG::FrmKCCXJG(Session& session, QWidget* parent) : platform::WorkingWindow(parent), session_(session) {
    setWindowTitle(QStringLiteral("库存情况一览"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(10260, 6735);
    keys().setEnabled(false);

    Frame1 = new QGroupBox(QStringLiteral("库存情况一览"), this);
    placeTwips(Frame1, 90, 60, 10080, 6585);
    MFG1 = new platform::ResultGrid(Frame1);
    MFG1->setObjectName(QStringLiteral("MFG1"));
    placeTwips(MFG1, 120, 300, 9825, 6165);
    const common::GridColours colours = common::gridColours(session_);
    MFG1->rows().setRowColours({colours.colour[0], colours.colour[1], colours.colour[2]});
    applySkin(session_.SkinFile);
}

// The two leading empty cells fill hidden columns 0 and 1, so the material code lands in column 2
// and the warehouse name in column 11. The order must match the column list below.
void FrmKCCXJG::appendRow(const StockStatusRow& r) {
    MFG1->rows().appendRow({{}, {}, r.material, r.name, r.spec, r.unit, r.brand, r.origin, r.quantity, r.price,
                            r.amount, r.warehouseName});
}

void FrmKCCXJG::showRows() { MFG1->rows().publishRows(); }

void InitStockStatusGrid(FrmKCCXJG& window) {
    using platform::CellFormat;
    using platform::ResultColumn;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The position in this list is the column number. A new or moved column also needs the same
    // change in appendRow and in StockStatusColumn, whose count of 12 equals the entries here.
    std::vector<ResultColumn> columns{
        {QString(), 0, left, CellFormat::Text},
        {QString(), 0, left, CellFormat::Text},
        {QStringLiteral("   物资编码"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资名称"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资规格"), 1300, left, CellFormat::Text},
        {QStringLiteral("单位"), 800, Qt::AlignCenter, CellFormat::Text},
        {QStringLiteral("   物资品牌"), 1300, left, CellFormat::Text},
        {QStringLiteral("   物资产地"), 1300, left, CellFormat::Text},
        {QStringLiteral("库存数量   "), 1300, right, CellFormat::Quantity},
        {QStringLiteral("平均单价   "), 1300, right, CellFormat::Amount},  // two decimals here
        {QStringLiteral("库存金额   "), 1300, right, CellFormat::Amount},
        {QStringLiteral("   所在仓库"), 1300, left, CellFormat::Text},
    };
    window.MFG1->rows().setColumns(std::move(columns));
}

}  // namespace vurn::queries
