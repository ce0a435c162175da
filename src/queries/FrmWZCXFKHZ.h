#pragma once
// The summary window "付款情况汇总查询结果" of the payment and the receipt
// query: the frame SpecialFrame1 (its caption names the partners and the
// period) around the grid MFG1, one row per partner, and "&Q 退 出";
// "结果打印" stays hidden.

#include "base/session.h"
#include "platform/control_array.h"
#include "platform/flex_grid.h"
#include "platform/working_window.h"
#include "queries/payment_queries.h"

#include <QGroupBox>
#include <QPushButton>

#include <vector>

namespace vurn::queries {

class FrmWZCXFKHZ : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmWZCXFKHZ(Session& session, QWidget* parent = nullptr);

    // Lays the grid out for the side and fills one coloured row per partner.
    void showRows(PartnerSide side, const std::vector<PaymentSummaryRow>& rows);

    QGroupBox* SpecialFrame1 = nullptr;
    platform::FlexGrid* MFG1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 结果打印 (hidden)

private:
    Session& session_;
};

// The grid's nine columns of the side, heading row alone.
void InitPaymentSummaryGrid(platform::FlexGrid& grid, PartnerSide side);

}  // namespace vurn::queries
