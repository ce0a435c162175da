#pragma once
// The master-data windows (materials, suppliers, warehouses, payment kinds,
// requisitioning units, disabled records) that the menu opens by name.

#include "platform/commands.h"

namespace vurn::masterdata {

void RegisterMasterDataCommands(CommandRegistry& r);

// Each area registers its own windows.
void RegisterCatalogueCommands(CommandRegistry& r);
void RegisterSupplierCommands(CommandRegistry& r);
void RegisterPlaceCommands(CommandRegistry& r);

}  // namespace vurn::masterdata
