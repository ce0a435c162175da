#pragma once
// The stock status query "库存情况查询": a warehouse (picked), the start of a
// material code, a part of a material name, and the time basis: the stock
// book now ("当前库存"), an account year and month, or a range of business
// dates. "&P 预 览" (Ctrl+F; Ctrl+P does nothing here) checks the year and
// month, shows the progress window, which computes the rows, and then the
// result window. The dialog keeps its boxes for the next query.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"
#include "queries/stock_status.h"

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

class FrmKCCXJG;

class FrmKCCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `today` ends the default date range, which starts 30 days before it.
    FrmKCCX(Session& session, db::Databases& databases, QWidget* parent = nullptr,
            const QDate& today = QDate::currentDate());
    ~FrmKCCX() override;

    QGroupBox* SpecialFrame1 = nullptr;
    QGroupBox* Frame2 = nullptr;                   // "日期限定"
    platform::ControlArray<QLineEdit> TB1;         // 0 warehouse code (hidden), 1 its name, 2 code, 3 name
    platform::ControlArray<QComboBox> CB1;         // 1 year, 2 month
    platform::ControlArray<QRadioButton> Option1;  // 0 now, 1 account period, 2 dates
    platform::ControlArray<QDateEdit> DTP1;        // 0 first, 1 last date
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 cancel, 2 preview
    QPushButton* IB1 = nullptr;                    // the warehouse picker

    // Load, also the cancel button.
    void load();
    // The preview button: true when the result window was shown.
    bool preview();
    // The result window of the last query (empty before the first).
    FrmKCCXJG* result() const { return result_.get(); }

private:
    void pickWarehouse();

    Session& session_;
    db::Databases& dbs_;
    QDate today_;
    std::unique_ptr<prints::PeriodFrame> period_;
    std::unique_ptr<FrmKCCXJG> result_;
};

}  // namespace vurn::queries
