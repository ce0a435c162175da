#pragma once
// The reversal window's query dialog: a part of the voucher number, a part of
// the manual number and a span of business dates narrow the list of the kind
// the window shows, which keeps every condition of its own list. The dialog
// stays open after a query, its boxes as they are; "&C 取 消" empties the
// boxes and puts the dates back to the last 30 days, leaving the list alone.

#include "base/session.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::ledger {

class FrmCZGL;

class FrmCZCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `today` ends the dates' default span, which starts 30 days before it.
    FrmCZCX(Session& session, FrmCZGL& owner, const QDate& today = QDate::currentDate());

    QGroupBox* Frame1 = nullptr;
    platform::ControlArray<QLineEdit> TB1;   // 0 voucher number, 1 manual number
    platform::ControlArray<QDateEdit> DTP1;  // 0 first day, 1 last day
    platform::ControlArray<QLabel> Label1;   // the four fields' labels
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 clear, 2 query

    // Narrows the list of the kind the window shows.
    void query();
    // Applies the skin again, empties the boxes and sets the default dates.
    void resetFields();

private:
    Session& session_;
    FrmCZGL& owner_;
    QDate today_;
};

}  // namespace vurn::ledger
