// The windows of the materials catalogue.
#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterCatalogueCommands(CommandRegistry& r) {
    // "&A 物资信息设置", its toolbar button and its navigator picture.
    addModalWindow<FrmLB>(r, QStringLiteral("FrmLB"));
}

}  // namespace vurn::masterdata
