/*
 * Shows the payment or receipt summary as a coloured grid, one row per partner. The caller sets
 * the frame's title, hands all rows to showRows() and then opens the window. Column layout and
 * cell texts both come from the shared payment query code, so this window only joins them.
 */
#include "queries/FrmWZCXFKHZ.h"

#include "common/result_grid.h"
#include "platform/geometry.h"

namespace vurn::queries {

using platform::placeTwips;

void InitPaymentSummaryGrid(platform::FlexGrid& grid, PartnerSide side) {
    common::layOutResultGrid(grid, paymentSummaryColumns(side));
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
    // A first layout so the grid has headings from the start; showRows() replaces it with the
    // layout of the real side.
    InitPaymentSummaryGrid(*MFG1, PartnerSide::Supplier);
    applySkin(session_.SkinFile);
}

void FrmWZCXFKHZ::showRows(PartnerSide side, const std::vector<PaymentSummaryRow>& rows) {
    // The layout leaves only the heading row, so a second call replaces the earlier rows instead
    // of adding to them.
    InitPaymentSummaryGrid(*MFG1, side);
    const common::GridColours colours = common::gridColours(session_);
    for (const PaymentSummaryRow& r : rows) {
        // The cells go in by position, so paymentSummaryCells() must keep the order of
        // paymentSummaryColumns().
        const std::vector<QString> cells = paymentSummaryCells(r);
        common::appendColouredRow(*MFG1, QStringList(cells.begin(), cells.end()), colours);
    }
}

}  // namespace vurn::queries
