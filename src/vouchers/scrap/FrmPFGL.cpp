/*
 * Sets up the scrap voucher list: texts() adapts the shared voucher list texts and geometry, the
 * constructor hands them to VoucherManagementList, and the factories supply the scrap entry window
 * and query dialog. printHead() builds a print head straight from a list row, without opening the
 * voucher.
 */
#include "vouchers/scrap/FrmPFGL.h"

#include "vouchers/scrap/FrmPFCXDY.h"
#include "vouchers/scrap/FrmPFD.h"

namespace vurn::vouchers {

namespace scrap_list {

ManagementListTexts texts() {
    ManagementListTexts t =
        voucherListTexts(QStringLiteral("报废"), QStringLiteral("您确认要将选中的报废凭单下账减少库存吗？"),
                         QStringLiteral("您确认要将选中的报废凭单取消下账增加库存吗？"), QStringLiteral("ScrapListMode"),
                         QStringLiteral("报废双击"));
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();
    // A reference into t, so the changes below reach the returned texts.
    ManagementListGeometry& g = t.geometry;
    g.setFrameWidth(9495);
    g.splitter.design = {7125, 7170, 7260, 2145};
    g.splitter.maxBarLeft = 9000;
    g.splitter.leftExtra = 50;
    g.splitter.rightMargin = 110;
    return t;
}

}  // namespace scrap_list

FrmPFGL::FrmPFGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::Scrap), scrap_list::texts(), parent) {
    setObjectName(QStringLiteral("FrmPFGL"));
}

std::unique_ptr<VoucherEntryWindow> FrmPFGL::newEntryWindow() { return std::make_unique<FrmPFD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmPFGL::newQueryDialog() { return std::make_unique<FrmPFCXDY>(session_, dbs_, this); }

// The fixed column numbers have to follow the list's column order.
prints::VoucherPrintHead FrmPFGL::printHead(int line) const {
    prints::VoucherPrintHead h;
    h.manualNumber = LVL->text(line, 3);
    // Text that does not match the pattern, an empty cell included, gives an invalid QDate rather
    // than an error.
    h.date = QDate::fromString(LVL->text(line, 4), QStringLiteral("yyyy-MM-dd"));
    h.warehouseName = LVL->text(line, 6);
    h.partyName = LVL->text(line, 7);  // the remark
    h.maker = LVL->text(line, 8);
    h.auditor = LVL->text(line, 9);
    h.totalText = LVL->text(line, 10);
    return h;
}

}  // namespace vurn::vouchers
