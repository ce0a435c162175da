#include "start/index_builds.h"

#include "db/databases.h"
#include "db/schema.h"

#include <functional>

namespace vurn::start {

AccountSetIndexBuilds::AccountSetIndexBuilds() : state_(std::make_shared<State>()) {}

AccountSetIndexBuilds::~AccountSetIndexBuilds() {
    state_->stop = true;
    const qint64 process = state_->serverProcess;
    if (server_ && process > 0) {
        try {
            db::Connection c = db::Connection::openPostgres(*server_);
            c.scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {process});
        } catch (const db::DbError&) {
            // The build then ends by itself.
        }
    }
    wait();
}

void AccountSetIndexBuilds::start(const Session& s) {
    // Where the set lives is settled here, on the window's thread; the run
    // opens its own connection there.
    std::function<db::Connection()> open;
    if (s.isServerMode()) {
        const db::PgParams params = db::serverParams(s, db::AccountSetDatabaseName(s.CurSetCode));
        open = [params] { return db::Connection::openPostgres(params); };
        server_ = params;
    } else {
        const QString path = db::AccountSetFilePath(s.CurSetCode);
        open = [path] { return db::Connection::openSqlite(path); };
        server_.reset();
    }
    ++state_->unfinished;
    thread_ = std::thread([previous = std::move(thread_), state = state_, open = std::move(open)]() mutable {
        if (previous.joinable()) previous.join();
        if (!state->stop) {
            try {
                db::Connection c = open();
                if (c.isPostgres())
                    state->serverProcess = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                const int built = db::ensureAccountSetIndexes(c, db::kDefaultLockWaitMs, [&] { return state->stop.load(); });
                // SQLite's planner learns of a new index only from statistics.
                if (built > 0 && !c.isPostgres()) db::refreshPlannerStatistics(c);
            } catch (const db::DbError&) {
                // The set opens without them; a later login tries again.
            }
            state->serverProcess = 0;
        }
        --state->unfinished;
    });
}

bool AccountSetIndexBuilds::running() const { return state_->unfinished > 0; }

void AccountSetIndexBuilds::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace vurn::start
