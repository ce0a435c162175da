// The windows of the suppliers.
#include "masterdata/commands.h"

#include "masterdata/suppliers/FrmGYS.h"

namespace vurn::masterdata {

void RegisterSupplierCommands(CommandRegistry& r) {
    // "&C 合格分供方信息", its toolbar button and navigator picture.
    addModalWindow<FrmGYS>(r, QStringLiteral("FrmGYS"));
}

}  // namespace vurn::masterdata
