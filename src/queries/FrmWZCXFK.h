#pragma once
// The payment status query "付款情况查询 [汇总/明细]" (suppliers) and its twin
// the receipt status query "收款情况查询 [汇总/明细]" (FrmWZCXSK, units): one
// class by side. The summary frame HZ and the detail frame MX lie on one
// spot, each keeping its own conditions and date choice. "&F 查 询" checks
// the period and runs the summary into FrmWZCXFKHZ or the detail into the
// result window FrmWZCXJG; "&C 取 消" resets the visible frame.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "queries/payment_queries.h"
#include "prints/period_frame.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vurn::queries {

class FrmWZCXFK : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmWZCXFK(Session& session, db::Databases& databases, PartnerSide side, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    PartnerSide side() const { return side_; }
    // Option1(0) summary, Option1(1) detail.
    void chooseQuery(int option);
    void cancel();
    // "&F 查 询"; true when a result window was shown.
    bool query();

    PaymentSummaryConditions summaryConditions() const;
    PaymentDetailConditions detailConditions() const;

    QGroupBox* HZ = nullptr;
    QGroupBox* MX = nullptr;
    platform::ControlArray<QRadioButton> Option1;  // 0 summary, 1 detail, 2-4 HZ dates, 5-7 MX dates
    platform::ControlArray<QLineEdit> TB1;          // 0-2 summary, 3-10 detail
    platform::ControlArray<QComboBox> CB1;          // 0 kind, 1-2 HZ period, 3-4 MX period, 5 payment kind
    platform::ControlArray<QDateEdit> DTP1;         // 0-1 HZ, 2-3 MX
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QPushButton> IB1;        // 0 partner picker
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 查询

private:
    void load();
    void pickPartner();
    void focusIf(QGroupBox* frame, QWidget* box);
    bool runSummary();
    bool runDetail();

    Session& session_;
    db::Databases& dbs_;
    PartnerSide side_;
    QDate today_;
    std::unique_ptr<prints::PeriodFrame> summaryPeriod_;
    std::unique_ptr<prints::PeriodFrame> detailPeriod_;
};

}  // namespace vurn::queries
