// A master write of many codes, on both engines: a category branch of 2,000,
// 20,000 and 50,000 materials (in a catalogue that holds 10,000 more in
// another branch) disabled from the catalogue window (`disable_ms`) and
// restored from the disabled-records window with every row of the branch
// checked (`restore_ms`), each the whole write: the common database, then
// the set's copy. `copy_ms` is the copy alone, from the common database's
// commit to the write's end: the time the set's copy lock is held, which
// other workstations' logins and master writes wait out. The floor
// (`floor_ms`, `x_of_floor`) is one statement per database, as a hand-written
// write of the same rows would be: an UPDATE of the branch's code range in the
// common database in one transaction, then the same UPDATE of the copy in
// another. After every run, the program's and the floor's, the branch's
// rows must be disabled (restored) in both databases and every other row
// left as it was, or the benchmark stops with an error. Every run is
// preceded, untimed, by a VACUUM of both tables on PostgreSQL, so no run
// pays for the dead rows of the one before; on PostgreSQL each size runs
// twice, with the server's default and as its `/serial` twin with
// `max_parallel_workers_per_gather = 0` on every connection.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_engines.h"
#include "bench_timing.h"
#include "common/master_copy.h"
#include "db/connection.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_store.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::db;

namespace {

// The branch disabled and restored, and the code range of its rows.
const QString kBranch = QStringLiteral("01");
const QString kBranchEnd = QStringLiteral("02");
constexpr int kOtherMaterials = 10000;
constexpr int kPerCategory = 100;  // materials of a lowest category
constexpr int kPerMiddle = 50;     // lowest categories of a middle one

QString code(int n, int digits) { return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')); }

// A three-level branch under the top category `top` holding `materials`
// materials, written by the bulk writer. Gives the rows it wrote.
int fillBranch(RowInserter& out, const QString& top, int materials) {
    int rows = 0;
    const auto category = [&](const QString& full, const QString& local, const QString& parentKey, int level) {
        out.add({full, local, QStringLiteral("类别%1").arg(full), QString(), QString(), QString(), QString(), parentKey,
                 full, qint64(0), qint64(0), qint64(1), qint64(1), Money(), QString(), Money(), qint64(level),
                 Money(), Money()});
        ++rows;
    };
    category(top, top, QStringLiteral("root"), 1);
    const int lowest = (materials + kPerCategory - 1) / kPerCategory;
    for (int c = 0; c < lowest; ++c) {
        const QString middle = top + code(c / kPerMiddle + 1, 2);
        if (c % kPerMiddle == 0) category(middle, middle.right(2), QStringLiteral("J") + top, 2);
        const QString leaf = middle + code(c % kPerMiddle + 1, 2);
        category(leaf, leaf.right(2), QStringLiteral("J") + middle, 3);
        for (int m = 0; m < kPerCategory && c * kPerCategory + m < materials; ++m) {
            const QString item = leaf + code(m + 1, 4);
            out.add({item, item.right(4), QStringLiteral("螺纹钢%1").arg(item),
                     m % 5 ? QStringLiteral("Φ%1").arg(m % 40) : QString(), QStringLiteral("吨"),
                     QStringLiteral("鞍山"), m % 3 ? QString() : QStringLiteral("鞍钢"), QStringLiteral("J") + leaf,
                     item, qint64(1), qint64(0), qint64(m % 2), qint64(0), Money::of("3500.25"),
                     QStringLiteral("吨"), Money::of("1"), qint64(4), m % 4 ? RowValue{} : RowValue{Money::of("100")},
                     Money()});
            ++rows;
        }
    }
    return rows;
}

struct Catalogue {
    int branchRows = 0;
    int rows = 0;
};

Catalogue fillCatalogue(Connection& common, int materials) {
    Transaction tx(common);
    RowInserter out(common, *findTable(DatabaseKind::Common, QStringLiteral("WZLB")),
                    {"WZBM", "BH", "WZMC", "WZGG", "JZDW", "CD", "PP", "SJL", "FLM", "MJ", "SF", "HG", "ZD", "DJ", "DW",
                     "XS", "JB", "MAXSL", "MINSL"});
    Catalogue c;
    c.branchRows = fillBranch(out, kBranch, materials);
    c.rows = c.branchRows + fillBranch(out, kBranchEnd, kOtherMaterials);
    out.flush();
    tx.commit();
    return c;
}

qint64 count(const Connection& c, const QString& sql) { return c.scalar(sql).toLongLong(); }

// What a disabling (on) or a restoring left, against what it should have,
// in one database: empty when the branch's rows, and they alone, hold the flag.
QString flagFault(const Connection& c, const char* which, const Catalogue& cat, bool on) {
    const qint64 rows = count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB"));
    const qint64 flagged = count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0"));
    const qint64 inBranch =
        count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0 AND WZBM >= '01' AND WZBM < '02'"));
    const qint64 want = on ? cat.branchRows : 0;
    if (rows == cat.rows && flagged == want && inBranch == want) return QString();
    return QStringLiteral("%1: %2 rows, %3 disabled, %4 of them in the branch; wanted %5 rows, %6 disabled")
        .arg(QLatin1String(which))
        .arg(rows)
        .arg(flagged)
        .arg(inBranch)
        .arg(cat.rows)
        .arg(want);
}

QString fault(const Databases& dbs, const Catalogue& cat, bool on) {
    QString f = flagFault(dbs.CommonDatabase, "common database", cat, on);
    if (f.isEmpty()) f = flagFault(dbs.AccountSetDatabase, "account set", cat, on);
    return f;
}

void vacuum(const Databases& dbs) {
    if (!dbs.CommonDatabase.isPostgres()) return;
    dbs.CommonDatabase.exec(QStringLiteral("VACUUM WZLB"));
    dbs.AccountSetDatabase.exec(QStringLiteral("VACUUM WZLB"));
}

// The floor: one UPDATE of the branch's range in each database.
void floorWrite(Databases& dbs, bool on) {
    for (Connection* c : {&dbs.CommonDatabase, &dbs.AccountSetDatabase}) {
        Transaction tx(*c);
        c->exec(QStringLiteral("UPDATE WZLB SET SF = ? WHERE WZBM >= ? AND WZBM < ?"),
                {Flag{on}, kBranch, kBranchEnd});
        tx.commit();
    }
}

// The program's write, timed whole and from its copy's start.
struct Timed {
    double ms = 0;
    double copyMs = 0;
};
Timed programWrite(Databases& dbs, bool on) {
    QElapsedTimer copy;
    masterdata::beforeNextCopy([&] { copy.start(); });
    Timed t;
    if (on) {
        t.ms = bench::timeMs([&] { masterdata::disableCategoryBranch(dbs, kBranch); });
    } else {
        // Every row of the window's list checked, as it lists them.
        std::vector<masterdata::DisabledRecord> records;
        Statement s(dbs.CommonDatabase, QStringLiteral("SELECT ID, WZBM FROM WZLB WHERE SF <> 0 ORDER BY WZBM"));
        s.exec();
        while (s.next()) records.push_back({s.integer(0), s.text(1)});
        std::vector<size_t> missed;
        t.ms = bench::timeMs([&] {
            masterdata::restoreDisabled(dbs, masterdata::DisabledKind::Material, records, &missed);
        });
        if (!missed.empty()) throw DbError(QStringLiteral("the restore missed records"));
    }
    t.copyMs = copy.isValid() ? double(copy.nsecsElapsed()) / 1e6 : 0;
    return t;
}

void BM_Branch(benchmark::State& state, Engine e, int materials, bool serial) {
    auto inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    inst->enter(QStringLiteral("1"));
    Databases& dbs = inst->dbs;
    if (serial)
        for (const Connection* c : {&dbs.CommonDatabase, &dbs.AccountSetDatabase})
            c->exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    const Catalogue cat = fillCatalogue(dbs.CommonDatabase, materials);
    {
        Transaction tx(dbs.AccountSetDatabase);
        common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
        tx.commit();
    }
    // The indexes the main window builds after a login.
    ensureAccountSetIndexes(dbs.AccountSetDatabase);
    if (e == Engine::Postgres) {
        dbs.CommonDatabase.exec(QStringLiteral("VACUUM ANALYZE WZLB"));
        dbs.AccountSetDatabase.exec(QStringLiteral("VACUUM ANALYZE WZLB"));
    } else {
        refreshPlannerStatistics(dbs.CommonDatabase);
        refreshPlannerStatistics(dbs.AccountSetDatabase);
    }

    bench::FloorRatio disable, restore;
    bench::FloorRatio disableCopy, restoreCopy;
    QString why;
    try {
        // One round untimed: neither side pays alone for a fresh session.
        for (bool on : {true, false}) {
            programWrite(dbs, on);
            floorWrite(dbs, on);
        }
        for (auto _ : state) {
            double total = 0;
            for (bool on : {true, false}) {
                vacuum(dbs);
                const Timed ours = programWrite(dbs, on);
                if ((why = fault(dbs, cat, on)), !why.isEmpty()) break;
                vacuum(dbs);
                const double floor = bench::timeMs([&] { floorWrite(dbs, on); });
                if ((why = fault(dbs, cat, on)), !why.isEmpty()) break;
                (on ? disable : restore).add(ours.ms, floor);
                (on ? disableCopy : restoreCopy).add(ours.copyMs, floor);
                total += ours.ms;
            }
            if (!why.isEmpty()) break;
            state.SetIterationTime(total / 1000.0);
        }
    } catch (const DbError& e) {
        why = e.reason();
    }
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    disable.report(state, "disable_");
    restore.report(state, "restore_");
    state.counters["disable_copy_ms"] = disableCopy.oursMs();
    state.counters["restore_copy_ms"] = restoreCopy.oursMs();
    state.counters["materials"] = materials;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Engine e : bench::benchEngines())
        for (bool serial : e == Engine::Postgres ? std::vector<bool>{false, true} : std::vector<bool>{false})
            for (int materials : {2000, 20000, 50000})
                benchmark::RegisterBenchmark(("Branch/" + test::engineName(e) + "/" + std::to_string(materials) +
                                              (serial ? "/serial" : ""))
                                                 .c_str(),
                                             BM_Branch, e, materials, serial)
                    ->Iterations(3)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
