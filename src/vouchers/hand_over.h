#pragma once
// Hand-overs between kinds: a window of one kind asks for a window of another
// through this interface, so no kind's window includes another kind's. The
// windows are opened in vouchers/commands.cpp, which knows every kind.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

class QWidget;

namespace vurn::vouchers {

// The head of an audited arrival that a stock-in takes over.
struct ArrivalForStockIn {
    QString number;
    QString supplierCode;
    QString supplierName;
    QString warehouseCode;
    QString warehouseName;
    QString contract;
    QString invoice;
    bool provisional = false;  // 暂估到货: the stock-in can only be 暂估入库
};

// A window that takes over the arrival chosen in the arrival list.
class ArrivalReceiver {
public:
    // False, and the receiver unchanged, when the arrival cannot be taken.
    virtual bool takeOverArrival(const ArrivalForStockIn& arrival) = 0;

protected:
    ~ArrivalReceiver() = default;
};

// Shows the arrival list modally in its choosing mode; the arrival chosen
// there goes to the receiver.
void ChooseArrival(Session& session, db::Databases& databases, QWidget* parent, ArrivalReceiver& receiver);

}  // namespace vurn::vouchers
