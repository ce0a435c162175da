// A child process for the kill test of the index builds: a workstation
// building the indexes an account set lacks, on the server VURNMAT_TEST_PG
// names, the way a login's builds do, to be killed in the middle.
//
//   start_index_build_helper <database>
//
// It prints "building" once connected and then builds. A failure ends it
// with exit code 2 and the reason on stderr.

#include "db/schema.h"
#include "support/child_process.h"
#include "support/pg_params.h"

#include <QCoreApplication>

using namespace vurn;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) test::exitWithFailure(QStringLiteral("usage: start_index_build_helper <database>"));
    db::PgParams p = test::pgParamsOf(qEnvironmentVariable("VURNMAT_TEST_PG"));
    p.database = args.at(1);
    try {
        const db::Connection c = db::Connection::openPostgres(p);
        test::tellParent("building");
        db::ensureAccountSetIndexes(c);
    } catch (const db::DbError& e) {
        test::exitWithFailure(e.message());
    }
    return 0;
}
