/*
 * Runs one menu command between two counts of the item's DLOGO rows, with the global registry
 * holding just the caller's commands meanwhile.
 */
#include "support/menu_run.h"

#include "start/menu_commands.h"

namespace vurn::test {

MenuRun runMenuItem(const Installation& inst, const std::function<void(CommandRegistry&)>& registerCommands,
                    const QString& item, const std::function<void(Session&)>& adjust, start::CommandSource source) {
    MenuRun run;
    Program program;
    program.session = inst.session;
    // Must come before openDatabases(), which is handed the adjusted session.
    if (adjust) adjust(program.session);
    program.endProgram = [](int) {};
    const QString failure = inst.openDatabases(program.session, program.dbs);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // EXPECT_TRUE does not stop the function; this return leaves the outcome Unavailable and the
    // row count 0.
    if (!failure.isEmpty()) return run;
    const start::MenuEntry* entry = start::findMenuEntry(item);
    EXPECT_NE(entry, nullptr) << item.toStdString();
    const QString logText = entry ? entry->logText : QString();
    const auto logged = [&] {
        return program.dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO WHERE MC = ?"), {logText})
            .toLongLong();
    };
    const qint64 before = logged();
    Commands().clear();
    registerCommands(Commands());
    {
        // The inner block destroys the main window before the registry is emptied and the rows are
        // counted again.
        start::MDIFrmMAIN main(program);
        run.outcome = main.runCommand(item, source);
    }
    Commands().clear();
    // Rows from earlier runs cancel out: 3 before and 4 after give 1.
    run.logRowsAdded = logged() - before;
    return run;
}

}  // namespace vurn::test
