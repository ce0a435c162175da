/*
 * Opens the shared partner picker on its unit side; partnerMode turns the request into the mode,
 * the rest is size and wording.
 */
#include "masterdata/pickers/FrmLLDWXZ.h"

namespace vurn::masterdata {

FrmLLDWXZ::FrmLLDWXZ(Session& session, db::Databases& databases, UnitRequest request, QWidget* parent)
    : PartnerPicker(session, databases, PartnerSide::Unit, partnerMode(request), parent, 7890, 4260,
                    QStringLiteral("选择领料单位"),
                    QStringLiteral("    [关键字可对单位的编码、名称、简称、地区、联系人五项进行检索，请在各项用；进行间隔。]")) {}

}  // namespace vurn::masterdata
