#pragma once
// The payment report dialog of suppliers (FrmBBGYSFK) and the receipt report
// dialog of requisitioning units (FrmBBLLDWFK): one dialog on the report
// frame, told its side. The report kind (summary, detail, ledger) chooses
// the table, the template and the computation; the ledger always runs over
// the business dates and needs a partner code or name.

#include "reports/payment_reports.h"
#include "reports/report_dialog.h"

#include <QRadioButton>

namespace vurn::reports {

class PaymentReportDialog : public ReportDialog {
    Q_OBJECT
public:
    PaymentReportDialog(Session& session, db::Databases& databases, db::PartnerSide side, QWidget* parent,
                        const QDate& today = QDate::currentDate());

    // "汇总报表", "明细报表", and "付款流水报表" or "收款流水报表".
    platform::ControlArray<QRadioButton> Option2;

    enum class Kind { Summary = 0, Detail = 1, Ledger = 2 };
    Kind chosenKind() const;
    // A click on a report kind: the period it allows and empty boxes.
    void chooseKind(Kind kind);

    const PaymentMember& member() const { return member_; }

private:
    std::optional<prints::ReportRun> runFor(const prints::ReportConditions& c);
    void keepLedgerPeriod();
    void pickPartner();
    void pickKind();

    const PaymentMember& member_;
};

}  // namespace vurn::reports
