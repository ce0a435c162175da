#include "queries/FrmWZCXFKHZ.h"

#include "common/entry_grid.h"
#include "platform/geometry.h"

namespace vurn::queries {

using platform::placeTwips;

void InitPaymentSummaryGrid(platform::FlexGrid& grid, PartnerSide side) {
    grid.clearCells();
    const auto columns = paymentSummaryColumns(side);
    grid.setCols(int(columns.size()));
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid.setText(0, c, columns[size_t(c)].heading);
        grid.setColWidthTwips(c, columns[size_t(c)].widthTwips);
        if (c >= 2) grid.setColAlignment(c, columns[size_t(c)].alignment & Qt::AlignHorizontal_Mask);
    }
}

FrmWZCXFKHZ::FrmWZCXFKHZ(Session& session, QWidget* parent) : platform::WorkingWindow(parent), session_(session) {
    setObjectName(QStringLiteral("FrmWZCXFKHZ"));
    setWindowTitle(QStringLiteral("付款情况汇总查询结果"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(11400, 6600);
    SpecialFrame1 = new QGroupBox(this);
    placeTwips(SpecialFrame1, 120, 90, 11160, 5730);
    MFG1 = new platform::FlexGrid(SpecialFrame1);
    placeTwips(MFG1, 90, 300, 10980, 5310);
    auto* quit = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(quit, 10125, 5970, 1155, 465);
    auto* print = ImageButton1.add(1, new QPushButton(QStringLiteral("结果打印"), this));
    placeTwips(print, 8850, 5970, 1155, 465);
    print->setVisible(false);
    for (QPushButton* b : {quit, print}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
    });
    // Only Ctrl+Q acts here.
    keys().setCaptionKeys(false);
    keys().bind(u'Q', quit);
    InitPaymentSummaryGrid(*MFG1, PartnerSide::Supplier);
    applySkin(session_.SkinFile);
}

void FrmWZCXFKHZ::showRows(PartnerSide side, const std::vector<PaymentSummaryRow>& rows) {
    InitPaymentSummaryGrid(*MFG1, side);
    const common::GridColours colours = common::gridColours(session_);
    int gridRow = 1;
    for (const PaymentSummaryRow& r : rows) {
        const std::vector<QString> cells = paymentSummaryCells(r);
        MFG1->addRow(QStringList(cells.begin(), cells.end()));
        const std::optional<QColor>& c = colours.colour[gridRow % 3 == 1 ? 0 : gridRow % 3 == 2 ? 1 : 2];
        if (c)
            for (int col = 2; col < 9; ++col) MFG1->setCellBackground(gridRow, col, *c);
        ++gridRow;
    }
}

}  // namespace vurn::queries
