// A child process for the two-workstation and kill tests: it posts, on
// connections of its own, the vouchers listed in a file, one "<kind text>
// <ID>" per line.
//
//   ledger_posting_helper <file> post          each voucher once, printing "r <kind> <ID> <outcome>"
//   ledger_posting_helper <file> unpost        likewise un-posts each voucher once, in 2026-12
//   ledger_posting_helper <file> cycle [count]  post all, then un-post all in reverse, again
//                                               and again (count times, or until killed),
//                                               printing "done <microseconds>" after each round
//
// It prints "start" first. The program folder is VURNMAT_HOME; VURN_POST_SERVER=1
// chooses the server of VURNMAT_TEST_PG with the database prefix
// VURN_POST_PREFIX. The account set is 1, in 2026-12. A failure ends it with
// exit code 2 and the reason on stderr.

#include "db/databases.h"
#include "ledger/posting.h"
#include "support/child_process.h"
#include "support/pg_params.h"
#include "support/posting_rule_of_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <optional>
#include <utility>
#include <vector>

using namespace vurn;

namespace {

[[noreturn]] void fail(const QString& why) { test::exitWithFailure(why); }
void say(const QByteArray& line) { test::tellParent(line); }

bool serverMode() { return qEnvironmentVariable("VURN_POST_SERVER") == QLatin1String("1"); }

std::vector<std::pair<ledger::VoucherKind, qint64>> readList(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    std::vector<std::pair<ledger::VoucherKind, qint64>> list;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2) continue;
        const ledger::PostingRule* rule = test::postingRuleOfText(QString::fromUtf8(parts[0]));
        if (!rule) fail(QStringLiteral("unknown kind ") + QString::fromUtf8(parts[0]));
        list.emplace_back(rule->kind, parts[1].toLongLong());
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) fail(QStringLiteral("usage: ledger_posting_helper <file> post|unpost|cycle [count]"));
    const QString prefix = qEnvironmentVariable("VURN_POST_PREFIX");
    if (!prefix.isEmpty()) db::setServerDatabasePrefix(prefix);
    const auto list = readList(args.at(1));

    Session s;
    if (serverMode()) {
        const auto p = test::pgParamsOf(qEnvironmentVariable("VURNMAT_TEST_PG"));
        s.ServerName = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
        s.ServerUser = p.user;
    }
    s.DbKind = serverMode() ? QStringLiteral("1") : QStringLiteral("0");
    s.CurSetCode = QStringLiteral("1");
    s.CurYear = QStringLiteral("2026");
    s.CurMonth = QStringLiteral("12");
    db::Databases d;
    QString failure = serverMode() ? db::OpenCommonSql(s, d) : db::OpenCommonJet(s, d);
    if (failure.isEmpty()) failure = serverMode() ? db::OpenAccountSetSql(s, d) : db::OpenAccountSetJet(s, d);
    if (!failure.isEmpty()) fail(failure);

    std::optional<ledger::StockEngine> engine;
    try {
        engine.emplace(d.AccountSetDatabase, ledger::readNegativeStockRule(d.CommonDatabase, s.CurSetCode));
    } catch (const db::DbError& e) {
        fail(e.message());
    }
    auto check = [](const ledger::PostingResult& r) {
        if (r.outcome == ledger::PostingOutcome::Failed) fail(QStringLiteral("voucher %1: ").arg(r.id) + r.error);
        return r;
    };
    const ledger::Period period{2026, 12};
    say("start");
    const bool unpost = args.at(2) == QLatin1String("unpost");
    if (args.at(2) == QLatin1String("post") || unpost) {
        for (const auto& [kind, id] : list) {
            const auto once = [&, kind = kind, id = id] {
                return unpost ? engine->unpost(kind, id, period) : engine->post(kind, id);
            };
            // Rows held by the other workstation past the wait limit: the
            // user would try again, and so does this one.
            auto r = once();
            for (int tries = 0; r.outcome == ledger::PostingOutcome::Failed && r.error == db::dataInUseText() && tries < 20;
                 ++tries) {
                say("retry " + QByteArray::number(id));
                r = once();
            }
            check(r);
            say("r " + QByteArray::number(int(kind)) + ' ' + QByteArray::number(id) + ' ' +
                QByteArray::number(int(r.outcome)));
        }
        return 0;
    }
    if (args.at(2) != QLatin1String("cycle")) fail(QStringLiteral("unknown operation ") + args.at(2));
    const int count = args.size() > 3 ? args.at(3).toInt() : -1;
    for (int round = 0; count < 0 || round < count; ++round) {
        QElapsedTimer t;
        t.start();
        for (const auto& [kind, id] : list) check(engine->post(kind, id));
        for (auto it = list.rbegin(); it != list.rend(); ++it) check(engine->unpost(it->first, it->second, period));
        say("done " + QByteArray::number(t.nsecsElapsed() / 1000));
    }
    return 0;
}
