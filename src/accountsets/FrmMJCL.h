#pragma once
// Month-end: a small progress window that, in the first tick of its timer,
// checks that every voucher is posted and moves the logged-in set to its
// next month, then shows the outcome and closes.

#include "accountsets/month_end.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/progress_window.h"

#include <functional>

namespace vurn::accountsets {

class FrmMJCL : public platform::ProgressWindow {
    Q_OBJECT
public:
    FrmMJCL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Called when the period has moved on, before the closing message: the
    // caller shows the new period.
    std::function<void()> periodChanged;

    bool closed() const { return hasRun() && result_.outcome == MonthEndOutcome::Closed; }
    const MonthEndResult& result() const { return result_; }

private:
    bool closeMonth();

    Session& session_;
    db::Databases& dbs_;
    MonthEndResult result_;
};

}  // namespace vurn::accountsets
