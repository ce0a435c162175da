/*
 * Shows stocktake rows in one list and opens the windows that add, edit, query and delete them.
 * The constructor hands the base class the voucher kind and a filled set of texts, then dresses
 * the headings. Rows are addressed by the list's record ID, which deletion passes to
 * stocktake::deleteRow and browsing to the row editor. Each window is announced through
 * windowOpened before it is shown modally, and a signal from it makes the list refill.
 */
#include "vouchers/stocktake/FrmPYKGL.h"

#include "common/period_notice.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "vouchers/entry_window.h"
#include "vouchers/stocktake/FrmPYK.h"
#include "vouchers/stocktake/FrmPYKCXP.h"
#include "vouchers/stocktake/FrmPYKE.h"
#include "vouchers/stocktake/stocktake_rows.h"

namespace vurn::vouchers {

namespace stocktake_list {

QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts stocktakeTexts() {
    ManagementListTexts t;
    t.caption = u("物资盘盈亏管理");
    t.buttons[VoucherManagementList::Post] = u("盘点下账");
    t.setLegend({u("[成功下账]"), u("[尚未下账]"), u("[下账标记]"), u("[盘盈标志]"), u("[盘亏标志]")});
    t.postQuestion = u("您确认要将选中的盘点信息下账改变库存吗？");
    t.unpostQuestion = u("您确认要将选中的盘点信息取消下账改变库存吗？");
    // The places follow lineText: %1 takes the warehouse name and %2 the material code, so a
    // reworded text must keep that numbering.
    t.notPostedRefusal = u("对不起，仓库名称为 [%1] 物资编码为 [%2] 的盘点信息没有经过下账，不得取消下账！");
    t.popupBrowse = u("浏览物资盘点信息详细资料");
    t.popupAdd = u("新增物资盘点信息");
    t.popupDelete = u("删除物资盘点信息");
    t.popupPost = u("物资盘点信息下账");
    t.popupUnpost = u("取消盘点信息下账");
    t.popupQuery = u("物资盘点信息查询");
    t.singleList = true;
    t.postedColumn = FrmPYKGL::PostedMark;
    return t;
}

}  // namespace stocktake_list

FrmPYKGL::FrmPYKGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::Stocktake), stocktake_list::stocktakeTexts(),
                            parent) {
    setObjectName(QStringLiteral("FrmPYKGL"));
    SpecialFrame1->setTitle(stocktake_list::u("物资盘盈亏记录"));
    // The headings of the posted, gain and loss columns wear the legend's pictures 3 to 5.
    platform::ImageList headings;
    // The loop counts from 0, so the legend's pictures 3 to 5 are images 2 to 4 here; all five are
    // added to keep those positions.
    for (int i = 0; i < 5; ++i) headings.add(QIcon(Image1(i)->pixmap()));
    LVL->setHeaderIcons(headings);
}

void FrmPYKGL::showAllPeriods() {
    // A fresh selection lifts the period limit and leaves the other fields at their defaults, so
    // criteria from an earlier query are not carried over.
    common::HeadSelection all;
    all.currentPeriod = false;
    showSelection(all);
}

QString FrmPYKGL::lineText(const QString& message, int line) const {
    // The copy is needed because replace() works in place and the message is const.
    return QString(message)
        .replace(QStringLiteral("%1"), LVL->text(line, WarehouseName))
        .replace(QStringLiteral("%2"), LVL->text(line, MaterialCode));
}

std::unique_ptr<VoucherEntryWindow> FrmPYKGL::newEntryWindow() { return nullptr; }

std::unique_ptr<QueryDialog> FrmPYKGL::newQueryDialog() { return std::make_unique<FrmPYKCXP>(session_, dbs_, this); }

void FrmPYKGL::openQuery() {
    // Print and query open the same dialog, with all its buttons.
    std::unique_ptr<QueryDialog> d = newQueryDialog();
    // Connected before the modal call, because the dialog is destroyed with its unique_ptr when
    // this function returns.
    connect(d.get(), &QueryDialog::queried, this, &FrmPYKGL::showSelection);
    emit windowOpened(d.get());
    platform::showModal(d.get());
}

void FrmPYKGL::print() { openQuery(); }

// Maps the outcome of the delete to the list's three answers: a moved period or a database error
// gives Failed, a posted or vanished row gives Refused after its message.
VoucherManagementList::LineDeletion FrmPYKGL::deleteLine(int line) {
    const VoucherMessages& m = kind().messages;
    try {
        // The stored flag decides: a row posted meanwhile elsewhere stays.
        const stocktake::RowChangeResult r = stocktake::deleteRow(dbs_.AccountSetDatabase, session_, LVL->recordId(line));
        if (r.storedPeriod) {
            common::showPeriodMoved(this, session_, *r.storedPeriod);
            return LineDeletion::Failed;
        }
        // A moved period carries its stored period and has returned above, so the PeriodMoved case
        // mainly completes the switch.
        switch (r.outcome) {
        case stocktake::RowChange::Done: return LineDeletion::Deleted;
        case stocktake::RowChange::PeriodMoved: return LineDeletion::Failed;
        case stocktake::RowChange::Posted: platform::information(this, lineText(m.listPostedNoDelete, line)); break;
        case stocktake::RowChange::Gone: platform::information(this, m.gone); break;
        }
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return LineDeletion::Failed;
    }
    return LineDeletion::Refused;
}

void FrmPYKGL::browse() {
    FrmPYKE editor(session_, dbs_, this);
    // With several rows selected the last one shows; with none, the editor is empty.
    const QList<int> lines = LVL->selectedLines();
    if (!lines.isEmpty()) editor.showRow(LVL->recordId(lines.back()));
    // After a save the list is refilled with all periods, whereas the count sheet in add() only
    // asks for a refresh.
    connect(&editor, &FrmPYKE::saved, this, &FrmPYKGL::showAllPeriods);
    emit windowOpened(&editor);
    platform::showModal(&editor);
}

void FrmPYKGL::add() {
    FrmPYK sheet(session_, dbs_, this);
    connect(&sheet, &FrmPYK::listReloadRequested, this, &FrmPYKGL::refresh);
    emit windowOpened(&sheet);
    platform::showModal(&sheet);
}

}  // namespace vurn::vouchers
