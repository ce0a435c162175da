#include "accountsets/FrmMJCL.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"

namespace vurn::accountsets {

// Each passed check moves the bar by this much; the bar holds all nine.
constexpr int kStepsPerCheck = 10;

FrmMJCL::FrmMJCL(Session& session, db::Databases& databases, QWidget* parent)
    : platform::ProgressWindow(parent, 1500), session_(session), dbs_(databases) {
    setFixedSize(platform::twipsSize(4245, 1275));
    setMaximum(kStepsPerCheck * kMonthEndChecks);
    setWork([this](ProgressWindow&) { return closeMonth(); });
}

bool FrmMJCL::closeMonth() {
    result_ = CloseMonth(session_, dbs_, [this](int, int) { advance(kStepsPerCheck); });
    const bool ok = result_.outcome == MonthEndOutcome::Closed;
    // A period moved by another workstation shows as it now stands.
    if ((ok || result_.outcome == MonthEndOutcome::PeriodMoved) && periodChanged) periodChanged();
    platform::information(this, result_.message);
    return ok;
}

}  // namespace vurn::accountsets
