/*
 * Opens the shared partner picker on its supplier side; partnerMode turns the request into the
 * mode, the rest is size and wording.
 */
#include "masterdata/pickers/FrmGYSXZ.h"

namespace vurn::masterdata {

FrmGYSXZ::FrmGYSXZ(Session& session, db::Databases& databases, SupplierRequest request, QWidget* parent)
    : PartnerPicker(session, databases, PartnerSide::Supplier, partnerMode(request), parent, 7875, 4245,
                    QStringLiteral("选择供应商"),
                    QStringLiteral("    [关键字可对供方的编码、名称、简称、地区、联系人五项进行检索，请在各项用；进行间隔。]")) {}

}  // namespace vurn::masterdata
