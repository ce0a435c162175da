#pragma once
// Vurnset: the settings window over the system file of its own program
// folder, without a login or a database mode. It reads the SYSINI row itself
// (the highest ID, texts as stored) on one connection that its save or
// restore writes through; each ends the tool.

#include "common/system_settings.h"
#include "db/connection.h"

#include <QString>

#include <memory>

namespace vurn::settingstool {

struct SettingsToolStart {
    // Empty when the system file and its SYSINI table were opened and read.
    QString failure;
    std::shared_ptr<db::Connection> systemFile;
    // An empty table reads as every flag unset and every text empty.
    common::SystemSettings values;
};

// Opens DATA/SYSTEM/LOGO.vzd under the program folder (never creating it)
// and reads SYSINI.
SettingsToolStart OpenSettingsTool();

// Shows the tool's window and runs until it ends; the program's exit code.
// A failure to start is shown as a message and ends the tool.
int RunSettingsTool();

}  // namespace vurn::settingstool
