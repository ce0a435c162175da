#include "start/command_registry.h"

#include "accountsets/FrmMJCL.h"
#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTBG.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "accountsets/backup_command.h"
#include "platform/dialogs.h"
#include "start/FrmZT.h"
#include "start/MDIFrmMAIN.h"
#include "start/command_modes.h"
#include "start/menu_rights.h"
#include "start/operation_log.h"

namespace vurn::start {
namespace {

// After a start or a month-end the menus and the period panel are as after
// a login to a started set.
void showStartedSet(Program& p) {
    if (!p.mainWindow) return;
    p.mainWindow->applyMenuStates(MenuStatesAfterLogin(p.session.OperatorRights, true, p.mainWindow->menuStates()));
    p.mainWindow->refreshStatusBar();
}

// The entry chosen in the login window's list of account sets.
QString chosenSetEntry(QWidget* parent) {
    const auto* login = qobject_cast<const FrmZT*>(parent);
    return login ? login->accountSetEntry() : QString();
}

}  // namespace

void RegisterAccountSetCommands(CommandRegistry& r) {
    // The login window's "新增账套": the new set's database and ZT row; the
    // login window refills its list when the wizard has closed.
    r.add(QStringLiteral("FrmZTADD"), [](Program& p, QWidget* parent) {
        accountsets::FrmZTADD w(p.session, p.dbs, parent);
        platform::showModal(&w);
    });

    // The login window's deletion of the set chosen in its list.
    r.add(QStringLiteral("FrmZTDEL"), [](Program& p, QWidget* parent) {
        accountsets::FrmZTDEL w(p.session, p.dbs, chosenSetEntry(parent), parent);
        platform::showModal(&w);
    });

    r.add(QStringLiteral("FrmZTBG"), [](Program& p, QWidget* parent) {
        accountsets::FrmZTBG w(p.session, p.dbs, parent);
        w.started = [&p] { showStartedSet(p); };
        platform::showModal(&w);
    });

    // Shown after the month-end question and the log row.
    r.add(QStringLiteral("FrmMJCL"), [](Program& p, QWidget* parent) {
        accountsets::FrmMJCL w(p.session, p.dbs, parent);
        w.periodChanged = [&p] { showStartedSet(p); };
        platform::showModal(&w);
    });

    // Renaming or a new password: the command sets the frames and caption
    // the menu table gives, through the pending window setup.
    r.add(QStringLiteral("FrmZTMC"), [](Program& p, QWidget* parent) {
        accountsets::FrmZTMC w(p.session, p.dbs, parent);
        ApplyPendingWindowSetup(QStringLiteral("FrmZTMC"), &w);
        w.renamed = [&p] {
            if (p.mainWindow) p.mainWindow->refreshStatusBar();
        };
        platform::showModal(&w);
    });

    // The backup opens no window: "数据备份" runs this whole command, its
    // question and its log row included.
    r.add(QStringLiteral("SJBF"), [](Program& p, QWidget* parent) {
        accountsets::RunBackupCommand(parent, p.session,
                                      [&p] { WriteOperationLog(p.session, p.dbs, QStringLiteral("数据备份")); });
    });
}

}  // namespace vurn::start
