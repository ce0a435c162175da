#pragma once
// The one working session of the main program: the installation's database
// mode, the server, the operator logged in to an account set with its period,
// book currency and exchange factor, and the run-time settings. Every window
// and procedure reads these values here; the status bar (platform/status_bar.h)
// only displays them.

#include "base/money.h"

#include <QString>

namespace vurn {

// The logged-in operator's rights, one per governed top menu (XTUSER's flags).
struct Rights {
    bool JBXX = false;   // 基本信息
    bool FGFGL = false;  // 账务处理 (menu ZWCL)
    bool JHGL = false;   // 计划管理
    bool WZRK = false;   // 物资入库
    bool WOUT = false;   // 物资出库
    bool XXCX = false;   // 信息查询及图表
    bool TJBB = false;   // 统计报表
    bool XTGL = false;   // 系统管理

    static Rights all() { return Rights{true, true, true, true, true, true, true, true}; }
    bool operator==(const Rights&) const = default;
};

struct Session {
    // Database mode: "1" server (PostgreSQL), anything else the embedded files.
    QString DbKind;
    bool isServerMode() const { return DbKind == QLatin1String("1"); }

    // Server mode: host (optionally "host:port", "(local)" for the local server)
    // and login. The password is never kept here: it lives in PostgreSQL's own
    // password file, read by the client library.
    QString ServerName;
    QString ServerUser;

    QString OperatorName;  // XTUSER.MC of the operator logged in
    qint64 OperatorId = 0; // XTUSER.ID of that operator's row
    QString OperatorCode;  // XTUSER.BH
    bool OperatorIsAdministrator = false;  // recognised by the operator record (built-in 999)
    // Commands check these, not only a menu's enabled state.
    Rights OperatorRights;

    QString CurSetCode;  // ZT.BH as decimal digits
    QString CurSetName;
    QString CurYear;     // decimal digits
    QString CurMonth;    // 1 to 12, no leading zero
    QString StartYear;
    QString StartMonth;
    QString BaseCurrency;
    Money ExchangeFactor = Money::fromInt(1);

    int PasswordFailures = 0;
    int RelogPending = 0;

    // Run-time settings (SYSINI).
    bool CustomBackupPath = false;
    QString BackupPath;
    bool ShowZeroRows = false;
    bool CustomColors = false;
    QString GridColor1;
    QString GridColor2;
    QString GridColor3;
    bool AutoStart = false;
    bool AutoResolution = false;
    QString SkinFile;

    // The statement of the data operation under way (shown in error reports).
    QString SqlText;

    // Clock text for panel 7, kept by the main window's timer.
    QString ClockText;

    // "2003-8": the period as the period panel shows it.
    QString periodText() const;
    // The period year and month as numbers (0 when not set).
    int periodYear() const { return CurYear.toInt(); }
    int periodMonth() const { return CurMonth.toInt(); }
};

}  // namespace vurn
