#include "admin/commands.h"

#include "admin/FrmCZYLOG.h"
#include "admin/FrmCZYMM.h"
#include "admin/FrmQX.h"
#include "admin/FrmSMS.h"
#include "admin/FrmSYSINI.h"
#include "admin/FrmXTCS.h"
#include "admin/frmAbout.h"
#include "common/account_period.h"
#include "db/databases.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "start/menu_commands.h"

namespace vurn::admin {
namespace {

// The windows of "系统管理(&X)" check the session however they are reached:
// the operator's right, and for a set never started the login's rule that
// leaves only the start of the set open, unless the main window's guard
// admitted the command for such a set (its navigator pictures).
bool maySystemAdminister(Program& p, const Opening& o) {
    if (p.session.OperatorRights.XTGL) {
        if (o.admittedBeforeStart) return true;
        try {
            if (common::accountSetStarted(p.session, p.dbs.AccountSetDatabase)) return true;
        } catch (const db::DbError& e) {
            // What failed, never the rights text for a right the operator holds.
            platform::showError(o.parent, e.userText());
            return false;
        }
    }
    platform::information(o.parent, start::kNoRightText);
    return false;
}

common::SystemSettings sessionSettings(const Session& s) {
    common::SystemSettings v;
    v.customBackupPath = s.CustomBackupPath;
    v.backupPath = s.BackupPath;
    v.showZeroRows = s.ShowZeroRows;
    v.gridColor1 = s.GridColor1;
    v.gridColor2 = s.GridColor2;
    v.gridColor3 = s.GridColor3;
    v.autoStart = s.AutoStart;
    v.autoResolution = s.AutoResolution;
    v.customColors = s.CustomColors;
    v.skinFile = s.SkinFile;
    return v;
}

}  // namespace

void RegisterAdminCommands(CommandRegistry& r) {
    // The window writes through a connection of its own on the system file,
    // opened for each save or restore.
    r.add(QStringLiteral("FrmSYSINI"), [](Program& p, const Opening& o) {
        if (!maySystemAdminister(p, o)) return;
        FrmSYSINI w(sessionSettings(p.session), FrmSYSINI::Role::MainProgram,
                    [](const common::SystemSettings& s) {
                        db::Connection file = db::Connection::openSqlite(db::SystemFilePath());
                        common::ReplaceSystemSettings(file, s);
                    },
                    o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("FrmQX"), [](Program& p, const Opening& o) {
        if (!maySystemAdminister(p, o)) return;
        FrmQX w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("FrmCZYLOG"), [](Program& p, const Opening& o) {
        if (!maySystemAdminister(p, o)) return;
        FrmCZYLOG w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("FrmXTCS"), [](Program& p, const Opening& o) {
        if (!maySystemAdminister(p, o)) return;
        FrmXTCS w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("frmAbout"), [](Program& p, const Opening& o) {
        frmAbout w(p.session.SkinFile, o.parent);
        o.showModal(&w);
    });

    r.add(QStringLiteral("FrmSMS"), [](Program& p, const Opening& o) {
        FrmSMS w(p.session.SkinFile, o.parent);
        o.showModal(&w);
    });

    // The own password: every logged-in operator, no right needed.
    addModalWindow<FrmCZYMM>(r, QStringLiteral("FrmCZYMM"));
}

}  // namespace vurn::admin
