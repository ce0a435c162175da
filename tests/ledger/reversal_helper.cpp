// A child process for the two-workstation reversal tests: on connections of
// its own to the server's account set 12 in 2026-3, it reverses the listed
// vouchers of a kind in one run.
//
//   ledger_reversal_helper <kind number> <operator> <ID>[,<ID>...]
//
// It prints "ready" and waits for a line on stdin, so two helpers start their
// runs together; then "r <ID> <outcome> <counter number or -> <message>" per
// voucher and "end". The server is VURNMAT_TEST_PG, the database prefix
// VURN_REVERSE_PREFIX. A failure ends it with exit code 2 and the reason on
// stderr.

#include "db/databases.h"
#include "ledger/reversal.h"
#include "support/child_process.h"
#include "support/pg_params.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vurn;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) test::exitWithFailure(QStringLiteral("usage: ledger_reversal_helper <kind> <operator> <IDs>"));
    db::setServerDatabasePrefix(qEnvironmentVariable("VURN_REVERSE_PREFIX"));
    std::vector<qint64> ids;
    for (const QString& id : args.at(3).split(u',', Qt::SkipEmptyParts)) ids.push_back(id.toLongLong());

    Session s;
    const auto p = test::pgParamsOf(qEnvironmentVariable("VURNMAT_TEST_PG"));
    s.ServerName = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
    s.ServerUser = p.user;
    s.DbKind = QStringLiteral("1");
    s.CurSetCode = QStringLiteral("12");
    s.CurYear = QStringLiteral("2026");
    s.CurMonth = QStringLiteral("3");
    s.OperatorName = args.at(2);
    db::Databases d;
    QString failure = db::OpenCommonSql(s, d);
    if (failure.isEmpty()) failure = db::OpenAccountSetSql(s, d);
    if (!failure.isEmpty()) test::exitWithFailure(failure);

    test::tellParent("ready");
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) test::exitWithFailure(QStringLiteral("no start line"));
    const auto kind = ledger::VoucherKind(args.at(1).toInt());
    ledger::ReverseVouchersOfKind(s, d, kind, ids, [](const ledger::ReversalResult& r) {
        const QString counter = r.counterNumber.isEmpty() ? QStringLiteral("-") : r.counterNumber;
        test::tellParent(QStringLiteral("r %1 %2 %3 %4").arg(r.id).arg(int(r.outcome)).arg(counter, ledger::messageOf(r)).toUtf8());
    });
    test::tellParent("end");
    return 0;
}
