// A child process for the crash tests: it runs one operation over and over
// (or once) so that its parent can kill it at any moment. It prints "start"
// before the first operation and "done <microseconds>" after each, and ends
// with exit code 2 and the reason on stderr when an operation fails.
//
//   accountsets_crash_helper create|delete|firststart [count]
//
// The program folder is VURNMAT_HOME; the server mode is chosen by
// VURN_CRASH_SERVER=1 with the server of VURNMAT_TEST_PG and the database
// prefix VURN_CRASH_PREFIX. Without a count, create runs until killed, delete
// until no set is left, and firststart once.

#include "accountsets/account_sets.h"
#include "accountsets/creation.h"
#include "accountsets/deletion.h"
#include "accountsets/wizard.h"
#include "db/databases.h"
#include "base/session.h"
#include "start/first_run.h"
#include "start/login.h"
#include "start/server_connection.h"
#include "start/startup.h"
#include "start/system_file.h"
#include "support/child_process.h"
#include "support/pg_params.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>


using namespace vurn;

namespace {

[[noreturn]] void fail(const QString& why) { test::exitWithFailure(why); }

void say(const char* line, qint64 micros = -1) {
    test::tellParent(micros >= 0 ? QByteArray(line) + ' ' + QByteArray::number(micros) : QByteArray(line));
}

bool serverMode() { return qEnvironmentVariable("VURN_CRASH_SERVER") == QLatin1String("1"); }

Session serverSession() {
    Session s;
    const auto p = test::pgParamsOf(qEnvironmentVariable("VURNMAT_TEST_PG"));
    s.ServerName = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
    s.ServerUser = p.user;
    return s;
}

Session openInstallation(db::Databases& d) {
    Session s = serverMode() ? serverSession() : Session{};
    s.DbKind = serverMode() ? QStringLiteral("1") : QStringLiteral("0");
    const QString failure = serverMode() ? db::OpenCommonSql(s, d) : db::OpenCommonJet(s, d);
    if (!failure.isEmpty()) fail(failure);
    return s;
}

void createSets(int count) {
    db::Databases d;
    const Session s = openInstallation(d);
    say("start");
    for (int i = 0; count < 0 || i < count; ++i) {
        QElapsedTimer t;
        t.start();
        accountsets::AccountSetParams p;
        p.code = accountsets::NextAccountSetCode(d.CommonDatabase);
        p.name = QStringLiteral("崩溃测试") + p.code;
        p.password = QStringLiteral("pw");
        p.currency = QStringLiteral("人民币");
        p.exchangeFactor = QStringLiteral("1.000");
        const auto r = accountsets::CreateAccountSet(s, d, p);
        if (r.outcome != accountsets::CreationOutcome::Created) fail(QStringLiteral("create %1: ").arg(p.code) + r.message);
        say("done", t.nsecsElapsed() / 1000);
    }
}

void deleteSets(int count) {
    db::Databases d;
    const Session s = openInstallation(d);
    say("start");
    for (int i = 0; count < 0 || i < count; ++i) {
        const auto sets = accountsets::ListAccountSets(d.CommonDatabase);
        if (sets.empty()) return;
        QElapsedTimer t;
        t.start();
        const QString code = sets.front().code;
        auto r = accountsets::DeleteAccountSet(s, d, code, QStringLiteral("pw"), QStringLiteral("pw"));
        // A connection the parent just closed may linger on the server a moment.
        for (int wait = 0; r.outcome == accountsets::DeletionOutcome::SetConnected && wait < 100; ++wait) {
            QThread::msleep(20);
            r = accountsets::DeleteAccountSet(s, d, code, QStringLiteral("pw"), QStringLiteral("pw"));
        }
        if (r.outcome != accountsets::DeletionOutcome::Deleted) fail(QStringLiteral("delete %1: ").arg(code) + r.message);
        say("done", t.nsecsElapsed() / 1000);
    }
}

// What the first start does, from the splash window to a loaded login window.
void firstStart() {
    QElapsedTimer t;
    t.start();
    say("start");
    Session s = serverMode() ? serverSession() : Session{};
    db::Databases d;
    auto tick = start::StartupTick(s, d);
    if (tick.action == start::StartupAction::ShowFirstRun) {
        try {
            start::WriteFirstRun(s, serverMode() ? start::DatabaseMode::Server : start::DatabaseMode::Embedded);
            if (serverMode()) start::SaveServerData(s.ServerName, s.ServerUser, QString());
        } catch (const db::DbError& e) {
            fail(QStringLiteral("first run: ") + e.message());
        }
        tick = start::StartupTick(s, d);
    }
    if (tick.action != start::StartupAction::ShowLogin) fail(QStringLiteral("start-up: ") + tick.message);
    const auto login = start::PrepareLoginWindow(s, d);
    if (!login.failure.isEmpty()) fail(QStringLiteral("login window: ") + login.failure);
    say("done", t.nsecsElapsed() / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) fail(QStringLiteral("usage: accountsets_crash_helper create|delete|firststart [count]"));
    const int count = args.size() > 2 ? args.at(2).toInt() : -1;
    const QString prefix = qEnvironmentVariable("VURN_CRASH_PREFIX");
    if (!prefix.isEmpty()) db::setServerDatabasePrefix(prefix);
    const QString op = args.at(1);
    if (op == QLatin1String("create")) createSets(count);
    else if (op == QLatin1String("delete")) deleteSets(count);
    else if (op == QLatin1String("firststart")) firstStart();
    else fail(QStringLiteral("unknown operation ") + op);
    return 0;
}
