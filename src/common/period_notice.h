#pragma once
// The one way a window answers a voucher transaction that found the account
// period moved by another workstation: the session and the main window's
// status bar take the stored period, then the message shows.

#include "base/session.h"
#include "common/account_period.h"

class QWidget;

namespace vurn::common {

void showPeriodMoved(QWidget* window, Session& s, const AccountPeriod& stored);

}  // namespace vurn::common
