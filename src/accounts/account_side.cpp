/*
 * Builds the two records that let one set of shared windows serve both suppliers and
 * requisitioning units. Each record carries enum kinds, function pointers and texts; supplierSide
 * fills the first, and unitSide takes a copy and overwrites it. accountSide hands out a constant
 * reference to one of them, whose pointers create the side's own windows and call its pickers.
 * Table and column names are not stored but looked up from the document kinds.
 */
#include "accounts/account_side.h"

#include "accounts/FrmGYSFKGLA.h"
#include "accounts/FrmGYSFKGLCX.h"
#include "accounts/FrmGYSYF.h"
#include "accounts/FrmGYSYFCX.h"
#include "accounts/FrmLLDWFKGLA.h"
#include "accounts/FrmLLDWFKGLCX.h"
#include "accounts/FrmLLDWYF.h"
#include "accounts/FrmLLDWYFCX.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBLLDWFK.h"

namespace vurn::accounts {

namespace {

using masterdata::PaymentKindRequest;
using masterdata::SupplierRequest;
using masterdata::UnitRequest;

// Each side's subclass of a shared window, made where the side is chosen.
template <class Window, class Base, class Owner>
std::unique_ptr<Base> sideWindow(Session& s, db::Databases& d, Owner owner) {
    // Window is built but returned as Base, so both sides' functions share one signature and fit
    // the same pointer in AccountSide. That conversion needs the full class definitions, hence the
    // window headers included above.
    return std::make_unique<Window>(s, d, owner);
}

// The request is a template argument because PickPartner is a plain function pointer with no room
// for a fourth value; each request thus gives its own function of the same signature.
template <SupplierRequest request>
std::optional<masterdata::PickedPartner> supplierPicker(QWidget* parent, Session& s, db::Databases& d) {
    return masterdata::pickSupplier(parent, s, d, request);
}

template <UnitRequest request>
std::optional<masterdata::PickedPartner> unitPicker(QWidget* parent, Session& s, db::Databases& d) {
    return masterdata::pickUnit(parent, s, d, request);
}

AccountSide supplierSide() {
    AccountSide s;  // the defaults are the supplier side's
    s.pickOpeningPartner = supplierPicker<SupplierRequest::OpeningPayable>;
    s.pickInstalmentPartner = supplierPicker<SupplierRequest::Instalment>;
    s.pickQueryPartner = supplierPicker<SupplierRequest::InstalmentQuery>;
    // The last template argument must match the owner parameter of the pointer: queries take the
    // list by reference and so need one, while entries take a pointer that may be null.
    s.openingQuery = sideWindow<FrmGYSYFCX, platform::WorkingWindow, OpeningList&>;
    s.openingEntry = sideWindow<FrmGYSYF, OpeningEntryWindow, OpeningList*>;
    s.report = sideWindow<reports::FrmBBGYSFK, QDialog, QWidget*>;
    s.instalmentQuery = sideWindow<FrmGYSFKGLCX, platform::WorkingWindow, InstalmentList&>;
    s.instalmentEntry = sideWindow<FrmGYSFKGLA, InstalmentEntryWindow, InstalmentList*>;
    s.openingListCaption = QStringLiteral("应付款项管理");
    s.openingListFrame = QStringLiteral("应付未付供应商款项初始化");
    s.openingDeleteQuestion = QStringLiteral("您确认要将选择的应付供应商款项删除吗？");
    s.openingAuditQuestion = QStringLiteral("您确认要将选择的应付供应商款项进行审核吗？");
    s.openingCancelAuditQuestion = QStringLiteral("您确认要将选择的应付供应商款项取消审核吗？");
    s.reportName = QStringLiteral("供方付款情况报表分析");
    s.openingEntryCaption = QStringLiteral("初始应付供应商款项");
    s.openingEntryFrame = QStringLiteral("初试应付供应商款项");
    // In Qt "&M" marks M as the shortcut letter. Both sides use the same letter for the same
    // label, so keep them equal when the wording changes.
    s.openingNameLabel = QStringLiteral("供应商名称(&M)：");
    s.openingAmountLabel = QStringLiteral("未付金额(&W)：");
    s.openingZeroHint = QStringLiteral("[系统会自动删除未付金额为零资料]");
    // Ends in "[" while saveQuestionEnd and changeQuestionEnd begin with "]", so a partner name
    // fits between: start, X and end give 您确认要将供方名称为 [X] 的应付款项进行保存吗？
    s.saveQuestionStart = QStringLiteral("您确认要将供方名称为 [");
    s.saveQuestionEnd = QStringLiteral("] 的应付款项进行保存吗？");
    s.changeQuestionEnd = QStringLiteral("] 的应付款项进行修改保存吗？");
    s.noPartner = QStringLiteral("对不起，请选择未付金额的供应商名称！");
    s.noAmount = QStringLiteral("对不起，请输入未付金额！");
    s.secondEntryEnd = QStringLiteral("] 的供应商的未付款项已经登记，是否再次登记？");
    // Quotes the state as [浏览状态], the same text as kBrowseState; change the two together or the
    // message names a state that the label does not show.
    s.deleteOnlyBrowsing = QStringLiteral("对不起，只有在[浏览状态]下才可以删除应付款项资料！");
    s.deleteAudited = QStringLiteral("对不起，当前应付款项资料已经经过审核，不得删除！");
    s.changeAudited = QStringLiteral("对不起，当前应付款项资料已经经过审核，不得修改！");
    s.instalmentListCaption = QStringLiteral("分期支付供方款项");
    // Tells the user that payments made while a voucher was being drawn up are not in this list;
    // the wording holds only while the list's rows leave them out.
    s.instalmentListFrame = QStringLiteral("付款明细条目【不包含添制凭单时支付的款项】");
    s.instalmentEntryCaption = QStringLiteral("支付供方欠款");
    s.instalmentEntryFrame = QStringLiteral("分期支付拖欠款项");
    s.instalmentNameLabel = QStringLiteral("供方名称(&B)：");
    s.totalLabel = QStringLiteral("未付总金额(&G)：");
    s.paidLabel = QStringLiteral("已付款金额(&H)：");
    s.outstandingLabel = QStringLiteral("未付金额(&R)：");
    s.thisAmountLabel = QStringLiteral("本次付款(&J)：");
    s.instalmentZeroHint = QStringLiteral("[系统会自动删除付款金额为零资料]");
    s.choosePartner = QStringLiteral("对不起，请选择供方名称！");
    s.chooseKind = QStringLiteral("对不起，请选择付款形式！");
    s.overBound = QStringLiteral("对不起，付款金额大于未付金额，请您重新输入！");
    s.instalmentQueryCaption = QStringLiteral("付款情况查询");
    return s;
}

AccountSide unitSide() {
    // Starting from the supplier record keeps every pointer set, but a field not overwritten below
    // keeps its supplier value without any error. A new text or kind in AccountSide therefore
    // needs a line here as well.
    AccountSide s = supplierSide();
    s.side = PartnerSide::Unit;
    // The side alone does not switch tables: openingTable, instalmentTable and partnerColumn go by
    // these kinds, so side and both kinds must change together.
    s.openingKind = db::DocumentKind::OpeningReceivable;
    s.instalmentKind = db::DocumentKind::UnitInstalment;
    s.openingList = common::ListKind::OpeningReceivable;
    s.instalmentList = common::ListKind::UnitReceipt;
    s.pickOpeningPartner = unitPicker<UnitRequest::OpeningReceivable>;
    s.pickInstalmentPartner = unitPicker<UnitRequest::Instalment>;
    s.pickQueryPartner = unitPicker<UnitRequest::InstalmentQuery>;
    s.openingQuery = sideWindow<FrmLLDWYFCX, platform::WorkingWindow, OpeningList&>;
    s.openingEntry = sideWindow<FrmLLDWYF, OpeningEntryWindow, OpeningList*>;
    s.report = sideWindow<reports::FrmBBLLDWFK, QDialog, QWidget*>;
    s.instalmentQuery = sideWindow<FrmLLDWFKGLCX, platform::WorkingWindow, InstalmentList&>;
    s.instalmentEntry = sideWindow<FrmLLDWFKGLA, InstalmentEntryWindow, InstalmentList*>;
    s.kindInstalment = PaymentKindRequest::UnitInstalment;
    s.kindQuery = PaymentKindRequest::UnitInstalmentQuery;
    s.openingListCaption = QStringLiteral("应收款项管理");
    s.openingListFrame = QStringLiteral("应收未收领料单位款项初始化");
    s.openingDeleteQuestion = QStringLiteral("您确认要将选择的应收领料单位款项删除吗？");
    s.openingAuditQuestion = QStringLiteral("您确认要将选择的应收领料单位款项进行审核吗？");
    s.openingCancelAuditQuestion = QStringLiteral("您确认要将选择的应收领料单位款项取消审核吗？");
    s.reportName = QStringLiteral("领料单位收款情况报表分析");
    s.openingEntryCaption = QStringLiteral("初始应收领料单位款项");
    s.openingEntryFrame = QStringLiteral("初始应收领料单位款项");
    s.openingNameLabel = QStringLiteral("领料单位(&M)：");
    s.openingAmountLabel = QStringLiteral("未收金额(&W)：");
    s.openingZeroHint = QStringLiteral("[系统会自动删除未收金额为零资料]");
    s.saveQuestionStart = QStringLiteral("您确认要将领料单位名称为 [");
    s.saveQuestionEnd = QStringLiteral("] 的应收款项进行保存吗？");
    s.changeQuestionEnd = QStringLiteral("] 的应收款项进行修改保存吗？");
    s.noPartner = QStringLiteral("对不起，请选择未收金额的领料单位名称！");
    s.noAmount = QStringLiteral("对不起，请输入未收金额！");
    s.secondEntryEnd = QStringLiteral("] 的领料单位的未收款项已经登记，是否再次登记？");
    s.deleteOnlyBrowsing = QStringLiteral("对不起，只有在[浏览状态]下才可以删除应收款项资料！");
    s.deleteAudited = QStringLiteral("对不起，当前应收款项资料已经经过审核，不得删除！");
    s.changeAudited = QStringLiteral("对不起，当前应收款项资料已经经过审核，不得修改！");
    s.instalmentListCaption = QStringLiteral("分期回收领料单位款项");
    s.instalmentListFrame = QStringLiteral("收款明细条目【不包含添制凭单时支付的款项】");
    s.instalmentEntryCaption = QStringLiteral("回收领料单位欠款");
    s.instalmentEntryFrame = QStringLiteral("分期回收拖欠款项");
    s.instalmentNameLabel = QStringLiteral("领料单位(&B)：");
    s.totalLabel = QStringLiteral("未收总金额(&G)：");
    s.paidLabel = QStringLiteral("已收款金额(&H)：");
    s.outstandingLabel = QStringLiteral("未收金额(&R)：");
    s.thisAmountLabel = QStringLiteral("本次收款(&J)：");
    s.instalmentZeroHint = QStringLiteral("[系统会自动删除收款金额为零资料]");
    s.choosePartner = QStringLiteral("对不起，请选择领料单位名称！");
    s.chooseKind = QStringLiteral("对不起，请选择收款形式！");
    s.overBound = QStringLiteral("对不起，收款金额大于未收金额，请您重新输入！");
    s.instalmentQueryCaption = QStringLiteral("收款情况查询");
    return s;
}

}  // namespace

QString AccountSide::openingTable() const { return db::documentKind(openingKind).headTable; }
QString AccountSide::instalmentTable() const { return db::documentKind(instalmentKind).headTable; }
// Asks the opening kind only, so the name suits the instalment table only if both kinds use the
// same partner column.
QString AccountSide::partnerColumn() const { return db::documentKind(openingKind).partnerColumn; }

const AccountSide& accountSide(PartnerSide side) {
    // Both records are built at the first call, whichever side is asked for, and live until the
    // program ends, so callers may keep the reference.
    static const AccountSide supplier = supplierSide();
    static const AccountSide unit = unitSide();
    return side == PartnerSide::Unit ? unit : supplier;
}

}  // namespace vurn::accounts
