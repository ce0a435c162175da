#pragma once
// The stock status query's progress window: no caption, a bar, and the one
// computation it runs 1,500 ms after it shows: the current stock (KCDQ) or
// the stock at a period (KCSJD), its rows into the result grid. It closes
// itself; a failure closes it too and shows its reason over the dialog.

#include "base/session.h"
#include "db/databases.h"
#include "platform/progress_window.h"
#include "queries/FrmKCCXJG.h"
#include "queries/stock_status.h"

#include <QElapsedTimer>

namespace vurn::queries {

class FRMKCCXGC : public platform::TimedProgressWindow {
    Q_OBJECT
public:
    FRMKCCXGC(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The two computations, run inside compute(): rows appended to the
    // result's grid, the bar moving.
    void KCSJD(const StockPeriod& period, const StockStatusFilter& filter, FrmKCCXJG& result);
    void KCDQ(const StockStatusFilter& filter, FrmKCCXJG& result);

private:
    void showProgress(int value, int maximum);

    Session& session_;
    db::Databases& dbs_;
    QElapsedTimer painted_;
    int rows_ = 0;
};

}  // namespace vurn::queries
