#pragma once
// Searches the instalments of one side by number, partner, payment kind and
// period and puts the rows found in the instalment list. The dialog stays
// open after a search.

#include "accounts/account_side.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vurn::accounts {

class InstalmentList;

class InstalmentQueryDialog : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Reset, Search };

    void search();
    // Every control as on opening.
    void reset();

    QGroupBox* Frame1 = nullptr;  // "查询条件"
    QGroupBox* Frame2 = nullptr;  // "日期限定"
    // 0 number, 1 partner code (hidden), 2 partner name, 3 kind code (hidden), 4 kind name
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QRadioButton> Option1;  // 0 全部凭单, 1 按账套年月, 2 按业务日期
    platform::ControlArray<QComboBox> CB1;         // 1 year, 2 month
    platform::ControlArray<QDateEdit> DTP1;
    QPushButton* IB1 = nullptr;  // payment kind
    QPushButton* IB2 = nullptr;  // partner
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    InstalmentQueryDialog(PartnerSide side, Session& session, db::Databases& databases, InstalmentList& list);

private:
    void pickPartner();
    void pickKind();

    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
    InstalmentList& list_;
    std::unique_ptr<prints::PeriodFrame> period_;
};

}  // namespace vurn::accounts
