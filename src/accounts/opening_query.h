#pragma once
// Narrows an opening list by partner code and name, audit mark and dates.
// The dialog stays open after a search; the list keeps the rows found.

#include "accounts/account_side.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vurn::accounts {

class OpeningList;

class OpeningQueryDialog : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Search = 2, Reset = 3 };

    void search();
    void reset();

    QGroupBox* Frame1 = nullptr;
    platform::ControlArray<QLineEdit> TB1;      // 0 code, 1 name
    platform::ControlArray<QRadioButton> Ot1;   // 0 是, 1 否, 2 全部
    platform::ControlArray<QDateEdit> DTP1;     // 0 first day, 1 last day
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    OpeningQueryDialog(PartnerSide side, Session& session, db::Databases& databases, OpeningList& list);

private:
    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
    OpeningList& list_;
};

}  // namespace vurn::accounts
