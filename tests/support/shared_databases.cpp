/*
 * Keeps one common database and one account set per engine in a static map and makes each on the
 * first request for it. Later tests of the suite get the same databases back, rows included, so a
 * test has to empty the tables it depends on. The map is cleared when the suite ends.
 */
#include "support/shared_databases.h"

#include "db/schema.h"

#include <map>
#include <memory>

namespace vurn::test {

namespace {

struct EngineDatabases {
    std::unique_ptr<ScratchDatabase> common, accountSet;
};

std::map<db::Engine, EngineDatabases>& sharedDatabases() {
    static std::map<db::Engine, EngineDatabases> dbs;
    return dbs;
}

const ScratchDatabase& madeOnce(std::unique_ptr<ScratchDatabase>& d, db::Engine e,
                                void (*createTables)(db::Connection&)) {
    // An empty pointer means "not made yet", so the tables are created only on the first call for
    // an engine; the connection used for it closes at the end of this block.
    if (!d) {
        d = std::make_unique<ScratchDatabase>(e);
        db::Connection c = d->connect();
        createTables(c);
    }
    return *d;
}

}  // namespace

// Clearing here destroys the databases while main is still running and the application object
// exists. Left to the static map's own destruction, that would come after main has returned.
void SharedDatabasesTest::TearDownTestSuite() { sharedDatabases().clear(); }

const ScratchDatabase& SharedDatabasesTest::sharedCommon() {
    return madeOnce(sharedDatabases()[GetParam()].common, GetParam(), [](db::Connection& c) { createCommonSchema(c); });
}

const ScratchDatabase& SharedDatabasesTest::sharedAccountSet() {
    return madeOnce(sharedDatabases()[GetParam()].accountSet, GetParam(),
                    [](db::Connection& c) { db::createAccountSetSchema(c); });
}

void SharedDatabasesTest::emptyTables(db::Connection& c, std::initializer_list<const char*> tables) {
    db::Transaction tx(c);
    // The table names are the tests' own fixed texts.
    for (const char* t : tables) c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    tx.commit();
}

}  // namespace vurn::test
