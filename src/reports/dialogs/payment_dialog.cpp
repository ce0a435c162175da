/*
 * Serves both partner sides with one dialog; the PaymentMember entry supplies the caption, the
 * guard text and the template prefix. The constructor builds the kind buttons, the filter boxes
 * and their pickers, then registers keepLedgerPeriod and runFor with the frame before it calls
 * load. Switching the kind resets the period mode and empties the boxes, which are then typed in
 * or filled by the pickers. runFor turns the frame's conditions and the checked kind into a
 * ReportRun with a compute callback, or returns nothing when the ledger's conditions are not met.
 */
#include "reports/dialogs/payment_dialog.h"

#include "common/text.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace vurn::reports {

namespace {

ReportDialogSetup paymentSetup(const PaymentMember& m) {
    ReportDialogSetup s;
    s.caption = m.caption;
    s.conditionsCaption = QStringLiteral("生成报表条件");
    s.allVouchersText = QStringLiteral("全部下账凭单");
    s.defaultMode = prints::DateMode::All;
    // At 96 dpi a pixel is 15 twips, so 5940 by 3540 is 396 by 236 pixels.
    s.width = 5940;
    s.height = 3540;
    return s;
}

// The period caption: the unit dialog calls every voucher "全部凭单下账凭单".
prints::PeriodWording paymentWording(const PaymentMember& m) {
    prints::PeriodWording w = prints::PeriodWording::styleA();
    w.allVouchers = m.side == db::PartnerSide::Supplier ? QStringLiteral("全部下账凭单") : QStringLiteral("全部凭单下账凭单");
    w.dateSeparator = QStringLiteral(" 至 ");
    return w;
}

}  // namespace

// The member is looked up separately for the base class because member_ is not bound until
// ReportDialog has been constructed.
PaymentReportDialog::PaymentReportDialog(Session& session, db::Databases& databases, db::PartnerSide side,
                                         QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, paymentSetup(paymentMember(side)), parent, today), member_(paymentMember(side)) {
    const bool supplier = side == db::PartnerSide::Supplier;
    auto* kinds = new QWidget;
    auto* row = new QHBoxLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    const QString kindTexts[3] = {QStringLiteral("汇总报表"), QStringLiteral("明细报表"), member_.ledgerKindText};
    // Button index and Kind value must stay equal: the click handler and chosenKind both cast the
    // index straight to Kind.
    for (int i = 0; i < 3; ++i) row->addWidget(Option2.add(i, new QRadioButton(kindTexts[i], kinds)));
    Option2(0)->setChecked(true);
    Option2.onClicked([this](int i) { chooseKind(Kind(i)); });
    addRow(kinds, 300);

    // The code box is short, the note on matching beside it.
    addNote(addBox(0, supplier ? QStringLiteral("供方编码(&N)：") : QStringLiteral("单位编码(&N)：")),
            QStringLiteral("[编码前包含,名称前后包含]"));
    addBox(1, supplier ? QStringLiteral("供方名称(&A)：") : QStringLiteral("领料单位(&A)："));
    addPicker(TB1(1), [this] { pickPartner(); });
    // Box 2 holds the code of the payment kind and box 3 shows its name. Box 3 is read-only
    // because only the code goes into the conditions; a typed name would not change the filter.
    addHiddenBox(2);
    addBox(3, QStringLiteral("付款形式(&B)："))->setReadOnly(true);
    addPicker(TB1(3), [this] { pickKind(); });

    // The year and month take digits only; an empty box or month 13 the
    // preview refuses.
    const std::pair<int, const char*> digits[] = {{1, "[0-9]{0,4}"}, {2, "[0-9]{0,2}"}};
    for (const auto& [index, pattern] : digits)
        if (QLineEdit* edit = CB1(index)->lineEdit())
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), edit));

    setLoadSteps([this] { keepLedgerPeriod(); });
    setRun([this](const prints::ReportConditions& c) { return runFor(c); });
    load();
}

PaymentReportDialog::Kind PaymentReportDialog::chosenKind() const {
    for (int i : Option2.indexes())
        if (Option2(i)->isChecked()) return Kind(i);
    // With no button checked the report falls back to the summary.
    return Kind::Summary;
}

// Checks the button itself, so a call from code leaves the same state as a click. The ledger locks
// the period options on business dates; either other kind unlocks them and goes back to all
// vouchers.
void PaymentReportDialog::chooseKind(Kind kind) {
    Option2(int(kind))->setChecked(true);
    const bool ledger = kind == Kind::Ledger;
    for (int i : Option1.indexes()) Option1(i)->setEnabled(!ledger);
    choosePeriod(ledger ? prints::DateMode::BusinessDates : prints::DateMode::All);
    // This includes hidden box 2, so no payment kind code stays behind after its name has gone
    // from box 3.
    for (int i : TB1.indexes()) TB1(i)->clear();
}

// Cancel keeps the chosen ledger with the dates it always runs over.
void PaymentReportDialog::keepLedgerPeriod() {
    // Unlike chooseKind this leaves the text boxes alone, and for the summary and detail kinds it
    // changes nothing.
    if (chosenKind() == Kind::Ledger) {
        for (int i : Option1.indexes()) Option1(i)->setEnabled(false);
        choosePeriod(prints::DateMode::BusinessDates);
    }
}

// The conditions are copied into pc and captured by value, so later edits in the boxes do not
// reach a run already built. The compute callbacks also capture this for member_ and the
// databases, so the dialog must still exist when they run.
std::optional<prints::ReportRun> PaymentReportDialog::runFor(const prints::ReportConditions& c) {
    const Kind kind = chosenKind();
    PaymentConditions pc;
    pc.period = c.period;
    pc.partnerCode = c.text(0);
    pc.partnerName = c.text(1);
    pc.kindCode = c.text(2);
    pc.exchangeFactor = session().ExchangeFactor;

    prints::ReportRun r;
    // Set before the switch because all three kinds print the period caption.
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, paymentWording(member_)));
    const PaymentMember& m = member_;
    switch (kind) {
    case Kind::Summary:
        r.table = paymentSummaryTable();
        r.templateName = m.reportPrefix + QStringLiteral("_hz.rpt");
        r.compute = [this, pc](prints::ReportRows& rows) {
            FillPaymentSummary(member_, databases().AccountSetDatabase, pc, rows);
        };
        break;
    case Kind::Detail:
        r.table = paymentDetailTable();
        r.templateName = m.reportPrefix + QStringLiteral("_mx.rpt");
        r.compute = [this, pc](prints::ReportRows& rows) {
            FillPaymentDetail(member_, databases().AccountSetDatabase, pc, rows);
        };
        break;
    case Kind::Ledger:
        // A ledger asked for in any other period mode ends here without a message; the later
        // checks and the computation rely on business dates.
        if (c.period.mode != prints::DateMode::BusinessDates) return std::nullopt;
        // Either one is enough: a code with an empty name passes, while two boxes holding only
        // blanks are refused with the member's own text.
        if (common::trimBlanks(pc.partnerCode).isEmpty() && common::trimBlanks(pc.partnerName).isEmpty()) {
            platform::information(this, m.ledgerGuard);
            return std::nullopt;
        }
        // The ledger walks its range day by day: it needs a range.
        if (const auto refusal = prints::refuseReversedDates(c.period)) {
            platform::information(this, *refusal);
            return std::nullopt;
        }
        r.table = paymentLedgerTable();
        r.templateName = m.reportPrefix + QStringLiteral("_ls.rpt");
        // Only the ledger prints the partner, taken from the conditions as they stand, so a name
        // given without a code leaves GYSBH empty.
        r.formulas.insert(QStringLiteral("GYSBH"), pc.partnerCode);
        r.formulas.insert(QStringLiteral("GYSMC"), pc.partnerName);
        r.compute = [this, pc](prints::ReportRows& rows) {
            FillPaymentLedger(member_, databases().AccountSetDatabase, pc, rows);
        };
        break;
    }
    return r;
}

void PaymentReportDialog::pickPartner() {
    using namespace masterdata;
    const std::optional<PickedPartner> p =
        member_.side == db::PartnerSide::Supplier
            ? pickSupplier(this, session(), databases(), SupplierRequest::PaymentReport)
            : pickUnit(this, session(), databases(), UnitRequest::ReceiptReport);
    // A picker that returns nothing leaves both boxes as they were; otherwise code and name are
    // replaced together.
    if (!p) return;
    TB1(0)->setText(p->code);
    TB1(1)->setText(p->name);
}

void PaymentReportDialog::pickKind() {
    using namespace masterdata;
    // Both sides use the same picker and differ only in the request passed to it.
    const std::optional<PickedPlace> k =
        pickPaymentKind(this, session(), databases(),
                        member_.side == db::PartnerSide::Supplier ? PaymentKindRequest::PaymentReport
                                                              : PaymentKindRequest::ReceiptReport);
    if (!k) return;
    TB1(2)->setText(k->code);
    TB1(3)->setText(k->name);
}

}  // namespace vurn::reports
