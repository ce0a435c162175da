#pragma once
// The stocktake gain and loss list: one list of the stocktake rows of the current
// period across the frame, each row its own voucher, read and changed by its
// ID. It opens the count sheet, the row editor and the query and print
// dialog; posting and cancelling go through the stock engine row by row.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmPYKGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmPYKGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Column positions of the list.
    enum Column {
        MaterialCode = 0,
        PostedMark = 2,
        GainMark = 3,
        WarehouseName = 6,
    };

    // Refills the list with the rows of every period (after the editor saves).
    void showAllPeriods();

signals:
    // A window of the list (sheet, editor, query) before it shows.
    void windowOpened(QDialog* window);

protected:
    // The sheet and the editor are windows of their own (add, browse).
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int) const override { return {}; }
    std::unique_ptr<QueryDialog> newQueryDialog() override;
    // A row is named by its warehouse ("%1") and material ("%2") and deleted by its ID.
    QString lineText(const QString& message, int line) const override;
    LineDeletion deleteLine(int line) override;

private:
    void print() override;
    void browse() override;
    void add() override;
    void openQuery() override;

};

}  // namespace vurn::vouchers
