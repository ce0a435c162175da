/*
 * Registers the windows of three master-data areas through one call.
 */
#include "masterdata/commands.h"

namespace vurn::masterdata {

void RegisterMasterDataCommands(CommandRegistry& r) {
    RegisterCatalogueCommands(r);
    RegisterSupplierCommands(r);
    RegisterPlaceCommands(r);
}

}  // namespace vurn::masterdata
