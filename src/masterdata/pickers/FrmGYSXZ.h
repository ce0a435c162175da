#pragma once
// The supplier picker "选择供应商": the partner picker over the suppliers.

#include "masterdata/pickers/partner_picker.h"

namespace vurn::masterdata {

class FrmGYSXZ : public PartnerPicker {
    Q_OBJECT
public:
    FrmGYSXZ(Session& session, db::Databases& databases, SupplierRequest request, QWidget* parent = nullptr);
};

}  // namespace vurn::masterdata
