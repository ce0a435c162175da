// The windows of the materials catalogue.
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterCatalogueCommands(CommandRegistry& r) {
    (void)r;
}

}  // namespace vurn::masterdata
