// The windows of the warehouses, payment kinds, requisitioning units and disabled records.
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterPlaceCommands(CommandRegistry& r) {
    (void)r;
}

}  // namespace vurn::masterdata
