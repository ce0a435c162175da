/*
 * Lists arrivals and serves two purposes, chosen by the mode value read in browse(): opening the
 * selected arrivals in entry windows, or handing one of them to the stock-in side. The shared
 * VoucherManagementList gets its texts and geometry from arrivalTexts and its entry and query
 * windows from the two factory methods. In the hand-over, takeOver checks the selection against
 * the database, fills an ArrivalForStockIn and passes it to stockIn_, closing the list once the
 * receiver agrees.
 */
#include "vouchers/arrival/FrmDHGL.h"

#include "common/text.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "vouchers/arrival/FrmDHCX.h"
#include "vouchers/arrival/FrmDHD.h"

namespace vurn::vouchers {

namespace {

QString arrivalText(const char* s) { return QString::fromUtf8(s); }

const QString kModeName = QStringLiteral("ArrivalListMode");

// Columns of a head line.
enum Col { Number = 0, Audited = 1, Provisional = 2, Manual = 3, Date = 4, Supplier = 5, Warehouse = 6,
           Contract = 7, Invoice = 8, Maker = 9, Auditor = 10, Total = 11 };

ManagementListTexts arrivalTexts() {
    ManagementListTexts t;
    t.caption = arrivalText("到货单据管理");
    t.buttons[VoucherManagementList::Post] = arrivalText("到货审核");
    t.buttons[VoucherManagementList::Unpost] = arrivalText("取消审核");
    t.setButtonTops({6360, 5880, 4260, 3780, 3300, 2700, 2130, 4830, 5310});
    t.setLegend({arrivalText("[通过审核]"), arrivalText("[尚未通过]"), arrivalText("[通过审核]"), arrivalText("[暂估到货]")});
    t.popupBrowse = arrivalText("浏览到货单据详细资料");
    t.popupAdd = arrivalText("新增物资到货凭单");
    t.popupDelete = arrivalText("删除物资到货凭单");
    t.popupPost = arrivalText("物资到货凭单审核");
    t.popupUnpost = arrivalText("取消物资到货凭单审核");
    t.popupQuery = arrivalText("物资到货凭单信息查询");
    t.modeName = kModeName;
    // The same text that browse() compares with to open entry windows; changing one without the
    // other would leave browse() doing nothing in this mode.
    t.modeValue = arrivalText("到货双击");
    t.flagQuestion = arrivalText("您确认要审核编号为 [%1] 的凭单吗？");
    t.unflagQuestion = arrivalText("您确认要取消编号为 [%1] 的凭单的审核吗？");
    t.flagAlreadySet = arrivalText("对不起，编号为 [%1] 的凭单已经经过审核，不得再次审核！");
    t.flagNotSet = arrivalText("对不起，编号为 [%1] 的凭单没有经过审核，不得取消审核！");
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();
    ManagementListGeometry& g = t.geometry;
    g.width = 11715;
    g.height = 6900;
    g.frameLeft = 120;
    g.frameTop = 150;
    g.splitter.frameWidth = 10215;
    g.frameHeight = 6675;
    g.listHeight = 6375;
    g.splitter.design = {7845, 7890, 7980, 2145};
    g.splitter.maxBarLeft = 9000;
    g.buttonLeft = 10395;
    g.legendLeft = 10395;
    // Five rows spaced 270 apart, at 240, 510, 780, 1050 and 1320.
    for (int i = 0; i < 5; ++i) g.legendTops[i] = 240 + i * 270;
    return t;
}

}  // namespace

// The receiver is kept as a plain pointer and is not deleted here, so it has to outlive the list.
// It may be null, in which case takeOver does nothing.
FrmDHGL::FrmDHGL(Session& session, db::Databases& databases, QWidget* parent, ArrivalReceiver* stockIn)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::Arrival), arrivalTexts(), parent),
      stockIn_(stockIn) {
    setObjectName(QStringLiteral("FrmDHGL"));
    // Four legend rows: the two row pictures, then the two mark columns' pictures.
    Image1(3)->setPixmap(platform::markIcon(platform::Mark::Star).pixmap(16, 16));
}

QMenu* FrmDHGL::DHSH() { return popupMenu(true); }
QMenu* FrmDHGL::DHNOSH() { return popupMenu(false); }

std::unique_ptr<VoucherEntryWindow> FrmDHGL::newEntryWindow() { return std::make_unique<FrmDHD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmDHGL::newQueryDialog() { return std::make_unique<FrmDHCX>(session_, dbs_, this); }

prints::VoucherPrintHead FrmDHGL::printHead(int line) const {
    prints::VoucherPrintHead h;
    h.manualNumber = LVL->text(line, Manual);
    // Relies on the list showing dates as yyyy-MM-dd: "2024-03-05" gives 5 March 2024, and text in
    // another form gives an invalid date.
    h.date = QDate::fromString(LVL->text(line, Date), QStringLiteral("yyyy-MM-dd"));
    h.partyName = LVL->text(line, Supplier);
    h.warehouseName = LVL->text(line, Warehouse);
    h.contractNumber = LVL->text(line, Contract);
    h.invoiceNumber = LVL->text(line, Invoice);
    h.maker = LVL->text(line, Maker);
    h.auditor = LVL->text(line, Auditor);
    h.totalText = LVL->text(line, Total);
    return h;
}

// The mode is read afresh on each call, and a value other than these two does nothing.
void FrmDHGL::browse() {
    const QString mode = ModeValue(kModeName);
    if (mode == arrivalText("入库选择"))
        takeOver();
    else if (mode == arrivalText("到货双击"))
        openEach();
}

void FrmDHGL::openEach() {
    for (int line : LVL->selectedLines()) {
        const QString number = LVL->text(line, Number);
        // Every selected line gets a window of its own, destroyed at the end of its pass. An
        // arrival that cannot be opened is reported and skipped, and the rest still follow.
        std::unique_ptr<VoucherEntryWindow> w = newEntryWindow();
        // An arrival deleted meanwhile elsewhere is said to be gone.
        if (!w->openStored(number)) {
            platform::information(this, withNumber(kind().messages.gone, number));
            continue;
        }
        showEntry(*w);
    }
}

void FrmDHGL::takeOver() {
    const QList<int> lines = LVL->selectedLines();
    // Nothing chosen: nothing is taken over and the list stays open.
    if (lines.isEmpty() || !stockIn_) return;
    const QString notAudited = arrivalText("对不起，入库选择的到货单据必须经过审核！");
    // Every chosen arrival must be audited, by its mark and by its stored flag;
    // the last one is taken over.
    std::optional<StoredVoucher> stored;
    for (int line : lines) {
        const QString number = LVL->text(line, Number);
        // The mark in the list is tested first because it costs no database read. It may be out of
        // date, so the stored flag is tested as well further down.
        if (common::trimBlanks(LVL->text(line, Audited)).isEmpty()) {
            platform::information(this, notAudited);
            return;
        }
        try {
            stored = LoadVoucher(dbs_.AccountSetDatabase, kind(), number);
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
        // An empty result means the arrival is no longer stored; a single failing line ends the
        // whole hand-over, even if the others are audited.
        if (!stored) {
            platform::information(this, withNumber(kind().messages.gone, number));
            return;
        }
        if (!stored->posted) {
            platform::information(this, notAudited);
            return;
        }
    }
    const int line = lines.back();
    ArrivalForStockIn a;
    a.number = stored->number;
    a.supplierCode = textOf(stored->head, QStringLiteral("GBH"));
    // The names come from the list row and the codes from the freshly loaded head.
    a.supplierName = LVL->text(line, Supplier);
    a.warehouseCode = textOf(stored->head, QStringLiteral("CBH"));
    a.warehouseName = LVL->text(line, Warehouse);
    a.contract = textOf(stored->head, QStringLiteral("HTH"));
    a.invoice = textOf(stored->head, QStringLiteral("FPH"));
    const auto zg = stored->head.find(QStringLiteral("ZG"));
    a.provisional = zg != stored->head.end() && std::holds_alternative<qint64>(zg->second) &&
                    std::get<qint64>(zg->second) != 0;
    // When the receiver declines, the list stays open with its selection, so another arrival can
    // be chosen.
    if (!stockIn_->takeOverArrival(a)) return;
    accept();
}

}  // namespace vurn::vouchers
