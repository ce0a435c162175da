/*
 * Supplies what the transfer list adds to the shared management list. The constructor hands the
 * base class the transfer kind's record with the texts and sizes from texts(). The overrides then
 * create the entry window and query dialog, and build a print head from a list row.
 */
#include "vouchers/transfer/FrmCKDGL.h"

#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDCXP.h"

namespace vurn::vouchers {

namespace transfer_list {

ManagementListTexts texts() {
    ManagementListTexts t =
        voucherListTexts(QStringLiteral("调库"), QStringLiteral("您确认要将选中的调库凭单下账改变库存吗？"),
                         QStringLiteral("您确认要将选中的调库凭单取消下账改变库存吗？"),
                         QStringLiteral("TransferListMode"), QStringLiteral("调库双击"));
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();
    ManagementListGeometry& g = t.geometry;
    g.setFrameWidth(10185);
    g.splitter.design = {7845, 7860, 7950, 2145};
    g.splitter.maxBarLeft = 9000;
    g.splitter.leftExtra = 70;
    g.splitter.rightMargin = 100;
    return t;
}

}  // namespace transfer_list

FrmCKDGL::FrmCKDGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::Transfer), transfer_list::texts(), parent) {
    setObjectName(QStringLiteral("FrmCKDGL"));
}

// The window is owned by the returned pointer and is also a Qt child of this list, so the pointer
// must release it before the list is destroyed.
std::unique_ptr<VoucherEntryWindow> FrmCKDGL::newEntryWindow() { return std::make_unique<FrmCKD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmCKDGL::newQueryDialog() { return std::make_unique<FrmCKDCXP>(session_, dbs_, this); }

// Reads the texts shown in LVL, not the database, so the column numbers must follow the list's
// layout.
prints::VoucherPrintHead FrmCKDGL::printHead(int line) const {
    prints::VoucherPrintHead h;
    h.manualNumber = LVL->text(line, 3);
    // Text in another format gives an invalid QDate.
    h.date = QDate::fromString(LVL->text(line, 4), QStringLiteral("yyyy-MM-dd"));
    h.partyName = LVL->text(line, 5);      // from-warehouse
    h.warehouseName = LVL->text(line, 6);  // to-warehouse
    h.maker = LVL->text(line, 7);
    h.auditor = LVL->text(line, 8);
    h.totalText = LVL->text(line, 9);
    return h;
}

}  // namespace vurn::vouchers
