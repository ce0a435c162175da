// The windows of the suppliers.
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterSupplierCommands(CommandRegistry& r) {
    (void)r;
}

}  // namespace vurn::masterdata
