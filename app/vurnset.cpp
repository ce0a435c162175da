// Vurnset: edits the run-time settings of the system file in its own program
// folder, outside the main program.
#include "db/connection.h"
#include "platform/chinese_texts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "tools/settings/settings_tool.h"

int main(int argc, char** argv) {
    // An exception that reaches the event loop is shown, and the program goes on.
    vurn::platform::GuardedApplication app(argc, argv);
    vurn::platform::refuseDialogsWhile(vurn::db::writeTransactionOpen);
    app.setFont(vurn::platform::programFont());
    vurn::platform::installChineseTexts();
    return vurn::settingstool::RunSettingsTool();
}
