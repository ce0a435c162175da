#pragma once
// The requisitioning-unit picker "选择领料单位": the partner picker over the units.

#include "masterdata/pickers/partner_picker.h"

namespace vurn::masterdata {

class FrmLLDWXZ : public PartnerPicker {
    Q_OBJECT
public:
    FrmLLDWXZ(Session& session, db::Databases& databases, UnitRequest request, QWidget* parent = nullptr);
};

}  // namespace vurn::masterdata
