/*
 * Sets up the management list for opening-balance vouchers: its texts and geometry go to the base
 * constructor, and the overrides create the matching entry window and query dialog. Commands bound
 * to the start period are turned down through refusalOf, with the same period test and message as
 * the entry window. Printing rebuilds each voucher's head from the cells of its list line and
 * hands it to PrintOpeningVoucher.
 */
#include "vouchers/opening/FrmBEIFGL.h"

#include "vouchers/opening/FrmBEICX.h"
#include "vouchers/opening/FrmBEIF.h"
#include "vouchers/opening/opening_print.h"

namespace vurn::vouchers {

namespace opening_list {

// The literals must reach this as UTF-8 bytes, or the Chinese captions come out garbled.
QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts openingTexts() {
    ManagementListTexts t;
    t.caption = opening_list::u("账面库存初始化");
    t.buttons[VoucherManagementList::Post] = u("凭单下账");
    t.setLegend({u("[下账完毕]"), u("[尚未下账]"), u("[下账标记]")});
    t.postQuestion = opening_list::u("您确认要将选中的凭单进行下账处理增加库存吗？");
    t.unpostQuestion = opening_list::u("您确认要将选中的凭单进行取消下账处理减少库存吗？");
    t.notPostedRefusal = opening_list::u("对不起，凭单已经取消下账，不得重复取消下账！");
    t.popupBrowse = opening_list::u("浏览初始化详细资料");
    t.popupAdd = opening_list::u("新增初始化凭单");
    t.popupDelete = opening_list::u("删除初始化凭单");
    t.popupPost = opening_list::u("初始化凭单下账");
    t.popupUnpost = opening_list::u("取消初始化凭单下账");
    t.popupQuery = opening_list::u("初始化凭单信息查询");
    // Browsing needs no mode: the list is the only opener of its entry window.
    ManagementListGeometry& g = t.geometry;
    g.setFrameWidth(9435);
    g.frameHeight = 6105;
    g.listHeight = 5805;
    g.splitter.design = {7845, 7875, 7965, 1395};
    g.splitter.maxBarLeft = 9000;
    g.splitter.leftExtra = 50;
    g.splitter.rightMargin = 130;
    return t;
}

// Columns of a list line.
enum Column { DateColumn = 2, MakerColumn = 3, AuditorColumn = 4, WarehouseColumn = 5, TotalColumn = 6 };

}  // namespace opening_list

FrmBEIFGL::FrmBEIFGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::OpeningBalance), opening_list::openingTexts(), parent) {
    setObjectName(QStringLiteral("FrmBEIFGL"));
    SpecialFrame1->setTitle(opening_list::u("期初余额管理"));
}

// The caller owns the window through the pointer, yet this list is also its Qt parent, so the
// pointer must be gone before the list is destroyed.
std::unique_ptr<VoucherEntryWindow> FrmBEIFGL::newEntryWindow() { return std::make_unique<FrmBEIF>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmBEIFGL::newQueryDialog() { return std::make_unique<FrmBEICX>(session_, dbs_, this); }

// An empty string means no objection. Add, Post and Unpost are tied to the start period; other
// commands, such as a query, pass in any period.
QString FrmBEIFGL::refusalOf(Command command) const {
    const bool periodBound = command == Add || command == Post || command == Unpost;
    return periodBound && !InStartPeriod(session_) ? StartPeriodOnlyText() : QString();
}

prints::VoucherPrintHead FrmBEIFGL::printHead(int line) const {
    prints::VoucherPrintHead h;
    // The cell must read like 2024-01-31; any other form gives an invalid date, which
    // FillOpeningPrintTables writes as null.
    h.date = QDate::fromString(LVL->text(line, opening_list::DateColumn), QStringLiteral("yyyy-MM-dd"));
    h.maker = LVL->text(line, opening_list::MakerColumn);
    h.auditor = LVL->text(line, opening_list::AuditorColumn);
    h.warehouseName = LVL->text(line, opening_list::WarehouseColumn);
    h.totalText = LVL->text(line, opening_list::TotalColumn);
    return h;
}

// Prints the selected vouchers one after another. The head comes from the list's cells, so it
// shows what the list shows, while the stored lines are read afresh by number.
void FrmBEIFGL::print() {
    for (int line : LVL->selectedLines()) {
        const prints::VoucherPrintHead row = printHead(line);
        OpeningPrintHead h;
        // printHead does not set a number, so it is read here from column 0.
        h.number = LVL->text(line, 0);
        h.date = row.date;
        h.maker = row.maker;
        h.auditor = row.auditor;
        h.totalText = row.totalText;
        h.warehouseName = row.warehouseName;
        // A refusal goes on with the next voucher; a failure ends the command.
        if (PrintOpeningVoucher(this, session_, dbs_, h) == prints::PrintOutcome::Failed) return;
    }
}

}  // namespace vurn::vouchers
