#pragma once
// "任意条件组合查询": voucher lines by any combination of head conditions
// (number, manual number, warehouse, supplier, contract, invoice, unit,
// building, block), material conditions, one kind and one of three date
// restrictions, shown in the result window. The "…" buttons pick a
// supplier, a unit or a warehouse into their boxes; a picked warehouse is
// matched by its code exactly.

#include "queries/material_query_window.h"

namespace vurn::queries {

class FrmWZCXTJ : public MaterialQueryWindow {
    Q_OBJECT
public:
    FrmWZCXTJ(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    platform::ControlArray<QPushButton> IB1;  // 0 supplier, 1 unit, 2 warehouse

    // The "…" buttons: the picker in the mode "条件查询"; the pick is written
    // over the box, nothing changes when none is made.
    void pick(int index);

protected:
    platform::ResultFill dispatch(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                  const QueryConditions& conditions) override;

private:
    bool warehousePicked_ = false;  // TB1(7) holds the picked warehouse's code
};

}  // namespace vurn::queries
