// Vurnmat: the main program. The splash window starts everything: the main
// window, the first run or the login.
#include "accounts/commands.h"
#include "accountsets/commands.h"
#include "admin/commands.h"
#include "charts/commands.h"
#include "db/connection.h"
#include "ledger/commands.h"
#include "masterdata/commands.h"
#include "platform/chinese_texts.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "platform/program.h"
#include "plans/commands.h"
#include "queries/commands.h"
#include "queries/payment_query_commands.h"
#include "queries/stock_commands.h"
#include "reports/dialogs/commands.h"
#include "reports/dialogs/payreport_commands.h"
#include "start/commands.h"
#include "start/FrmAA.h"
#include "start/startup.h"
#include "vouchers/commands.h"

#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // An exception that reaches the event loop is shown, and the program goes on.
    vurn::platform::GuardedApplication app(argc, argv);
    // No window asks a question while it holds rows other workstations wait for.
    vurn::platform::refuseDialogsWhile(vurn::db::writeTransactionOpen);
    app.setFont(vurn::platform::programFont());
    vurn::platform::installChineseTexts();

    vurn::Program program;
    program.endProgram = QCoreApplication::exit;
    // Each subsystem registers the windows and commands it has built.
    vurn::start::RegisterStartCommands(vurn::Commands());
    vurn::accountsets::RegisterAccountSetCommands(vurn::Commands());
    vurn::masterdata::RegisterMasterDataCommands(vurn::Commands());
    vurn::ledger::RegisterLedgerCommands(vurn::Commands());
    vurn::vouchers::RegisterVoucherCommands(vurn::Commands());
    vurn::admin::RegisterAdminCommands(vurn::Commands());
    vurn::plans::RegisterPlanCommands(vurn::Commands());
    vurn::accounts::RegisterAccountsCommands(vurn::Commands());
    vurn::queries::RegisterQueryCommands(vurn::Commands());
    vurn::queries::RegisterPaymentQueryCommands(vurn::Commands());
    vurn::charts::RegisterChartCommands(vurn::Commands());
    vurn::queries::RegisterStockCommands(vurn::Commands());
    vurn::reports::RegisterReportCommands(vurn::Commands());
    vurn::reports::RegisterPaymentAndComparisonReportCommands(vurn::Commands());
    // Held for the whole run: it is what makes a second start refuse.
    vurn::start::SingleInstanceLock lock;

    // The splash loads inside the event loop, so that ending the program
    // during its load (a second copy) ends the loop.
    QTimer::singleShot(0, [&] { new vurn::start::FrmAA(program, lock); });
    const int code = app.exec();

    // The program ends at once: open windows and connections end with the
    // process. What the session wrote is committed already; the lock file of
    // a process that is gone counts as stale at the next start.
    std::fflush(nullptr);
    std::_Exit(code);
}
