#pragma once
// The opening-balance entry window: the shared entry window with the
// opening head (warehouse, maker, auditor) and the fifteen-column grid of
// balance and cumulative figures. New vouchers start only in the account
// set's start period; every save stamps the month before the current one.

#include "vouchers/entry_window.h"

namespace vurn::vouchers {

// Whether the current period is the account set's start period, in which
// alone opening balances are added, posted and cancelled.
bool InStartPeriod(const Session& s);
// "对不起，期初余额只可以在账套启用的年月里进行处理，现在已经不能登记期初余额项目了！"
QString StartPeriodOnlyText();

class FrmBEIF : public VoucherEntryWindow {
    Q_OBJECT
public:
    FrmBEIF(Session& session, db::Databases& databases, QWidget* parent = nullptr);


protected:
    Fields headFields() const override;
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::OpeningBalance; }
    prints::VoucherPrintHead printHead() const override { return {}; }
    bool addAllowed() override;
    void print() override;

private:
    void pickWarehouse();
};

}  // namespace vurn::vouchers
