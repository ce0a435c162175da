/*
 * Runs the two stock status queries and passes each row to the result window as it arrives, while
 * a frameless window shows progress. Both methods end by painting the final count and then telling
 * the result window to show its rows.
 */
#include "queries/FRMKCCXGC.h"

#include <algorithm>

namespace vurn::queries {

FRMKCCXGC::FRMKCCXGC(Session& session, db::Databases& databases, QWidget* parent)
    : platform::TimedProgressWindow(parent), session_(session), dbs_(databases) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setCursor(Qt::WaitCursor);
}

// An invalid timer lets a call through at once, which the queries use for their first and last
// paint.
void FRMKCCXGC::showProgress(int value, int maximum) {
    // Many thousand pairs: the bar repaints a few times a second, not per row.
    if (painted_.isValid() && painted_.elapsed() < 50) return;
    painted_.start();
    setMaximum(maximum);
    setValue(value);
}

void FRMKCCXGC::KCSJD(const StockPeriod& period, const StockStatusFilter& filter, FrmKCCXJG& result) {
    painted_.invalidate();
    rows_ = queries::KCSJD(
        dbs_.AccountSetDatabase, session_.ExchangeFactor, period, filter,
        [&](const StockStatusRow& r) { result.appendRow(r); }, [this](int v, int m) { showProgress(v, m); });
    // Without this the closing figures could fall within the 50 ms and be dropped. No rows shows 0
    // of 1, keeping the maximum above 0.
    painted_.invalidate();
    showProgress(rows_, std::max(rows_, 1));
    result.showRows();
}

void FRMKCCXGC::KCDQ(const StockStatusFilter& filter, FrmKCCXJG& result) {
    painted_.invalidate();
    rows_ = 0;
    queries::KCDQ(
        dbs_.AccountSetDatabase, filter, [&](const StockStatusRow& r) {
            result.appendRow(r);
            ++rows_;
        },
        [this](int v, int m) { showProgress(v, m); });
    painted_.invalidate();
    showProgress(rows_, std::max(rows_, 1));
    result.showRows();
}

}  // namespace vurn::queries
