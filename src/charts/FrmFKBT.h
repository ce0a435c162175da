#pragma once
// The payment pie dialog "付款饼图分析 [多样式]": the chart style (one
// supplier split by payment kind, or one payment kind split by supplier),
// the supplier or payment kind picked, and the date limit. "&S 生 成" checks
// the choice and the period, computes the five pies behind the timed
// progress window and shows them in FrmFKBTJG; the dialog keeps its
// conditions for the next chart.

#include "base/session.h"
#include "charts/pie_charts.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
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

namespace vurn::charts {

class FrmFKBT : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmFKBT(Session& session, db::Databases& databases, QWidget* parent = nullptr,
            const QDate& today = QDate::currentDate());

    // Load and "&C 取 消": every default, both choices emptied.
    void load();
    // "&S 生 成"; true when the pies were shown.
    bool generate();
    // The conditions as the controls hold them.
    PaymentPieConditions conditions() const;

    QGroupBox* SpecialFrame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::ControlArray<QRadioButton> Option1;  // 0-2 date limit, 3-4 style
    platform::ControlArray<QLineEdit> TB1;         // 0 supplier code, 1 name, 2 kind code, 3 name
    platform::ControlArray<QPushButton> IB1;       // 0 supplier picker, 1 payment-kind picker
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QComboBox> CB1;   // 1 year, 2 month
    platform::ControlArray<QDateEdit> DTP1;  // 0 first, 1 last date
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 生成

private:
    void chooseStyle(int option);
    void pickSupplier();
    void pickPaymentKind();

    Session& session_;
    db::Databases& dbs_;
    QDate today_;
    std::unique_ptr<prints::PeriodFrame> period_;
};

}  // namespace vurn::charts
