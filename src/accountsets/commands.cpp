#include "accountsets/commands.h"

#include "accountsets/backup_command.h"
#include "accountsets/FrmMJCL.h"
#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTBG.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "common/operation_log.h"

namespace vurn::accountsets {
namespace {

// After a start or a month-end the menus and the period panel are as after
// a login to a started set.
void showStartedSet(Program& p) {
    if (p.mainWindow) p.mainWindow->showStartedSet();
}

}  // namespace

void RegisterAccountSetCommands(CommandRegistry& r) {
    // The login window's "新增账套": the new set's database and ZT row; the
    // login window refills its list when the wizard has closed.
    addModalWindow<FrmZTADD>(r, QStringLiteral("FrmZTADD"));

    // The login window's deletion of the set chosen in its list.
    r.add(QStringLiteral("FrmZTDEL"), [](Program& p, const Opening& o) {
        FrmZTDEL w(p.session, p.dbs, o.subject, o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("FrmZTBG"), [](Program& p, const Opening& o) {
        FrmZTBG w(p.session, p.dbs, o.parent);
        w.started = [&p] { showStartedSet(p); };
        o.showModal(&w);
    });

    // Shown after the month-end question and the log row.
    r.add(QStringLiteral("FrmMJCL"), [](Program& p, const Opening& o) {
        FrmMJCL w(p.session, p.dbs, o.parent);
        w.periodChanged = [&p] { showStartedSet(p); };
        o.showModal(&w);
    });

    // Renaming or a new password: the command's caption and frames say which.
    r.add(QStringLiteral("FrmZTMC"), [](Program& p, const Opening& o) {
        FrmZTMC w(p.session, p.dbs, o.parent);
        w.renamed = [&p] {
            if (p.mainWindow) p.mainWindow->refreshStatusBar();
        };
        o.showModal(&w);
    });

    // The backup opens no window: "数据备份" runs this whole command, its
    // question and its log row included.
    r.add(QStringLiteral("SJBF"), [](Program& p, const Opening& o) {
        RunBackupCommand(o.parent, p.session,
                         [&p] { WriteOperationLog(p.session, p.dbs, QStringLiteral("数据备份")); });
    });
}

}  // namespace vurn::accountsets
