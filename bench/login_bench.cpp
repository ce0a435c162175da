// The login to an account set whose catalogue holds 5,000 and 50,000
// materials (with 200 suppliers, 50 units, 10 warehouses and 5 payment
// kinds), on both engines: the whole login after the password (the set
// opened, its year registered, the master data copied from the common
// database, the operator and the period read) as `login_ms` and its first
// run as `first_ms`, and the master data copy alone (`copy_ms`, in one
// transaction) against a hand-written floor that copies the same rows
// (`floor_ms`, `x_of_floor`): on PostgreSQL each table read by
// `COPY (SELECT ...) TO STDOUT` on the common database and its bytes handed
// as they come to `COPY ... FROM STDIN` on the set's, after a DELETE; on
// SQLite the common file attached and each table written by one
// `INSERT ... SELECT`. After every run the set's copies must hold every row
// of the common database's tables in order, or the benchmark stops.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_engines.h"
#include "bench_smoke.h"
#include "bench_timing.h"
#include "db/connection.h"
#include "db/native_handle.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "start/login.h"
#include "start/master_data_copy.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace vurn;
using namespace vurn::db;

namespace {

const char* const kTables[] = {"WZLB", "FKLB", "LLDW", "CK", "GYS"};

// A catalogue of `materials` materials and the other master tables, in the
// common database.
void fillCatalogue(Connection& common, int materials) {
    Transaction tx(common);
    {
        RowInserter m(common, *findTable(DatabaseKind::Common, QStringLiteral("WZLB")),
                      {"WZBM", "WZMC", "WZGG", "JZDW", "CD", "PP", "SJL", "MJ", "SF", "DJ", "DW", "XS", "JB", "MAXSL"});
        for (int i = 0; i < materials; ++i) {
            // Codes written in another order than the IDs.
            const int n = (i * 7919) % materials;
            m.add({QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')), QStringLiteral("螺纹钢%1").arg(n),
                   n % 5 ? QStringLiteral("Φ%1").arg(n % 40) : QString(), QStringLiteral("吨"), QStringLiteral("鞍山"),
                   n % 3 ? QString() : QStringLiteral("鞍钢"), QStringLiteral("LWG"), qint64(1), qint64(n % 2),
                   Money::of("3500.25"), QStringLiteral("吨"), Money::of("1"), qint64(3),
                   n % 4 ? RowValue{} : RowValue{Money::of("100")}});
        }
        m.flush();
    }
    const auto simple = [&](const char* table, int rows, const char* prefix) {
        RowInserter r(common, *findTable(DatabaseKind::Common, QString::fromLatin1(table)), {"BH", "MC"});
        for (int i = 0; i < rows; ++i)
            r.add({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("名称%1").arg(i)});
        r.flush();
    };
    simple("GYS", 200, "G");
    simple("LLDW", 50, "L");
    simple("CK", 10, "K");
    simple("FKLB", 5, "F");
    tx.commit();
}

// The copies hold the common tables' rows: as many, the same first and
// last codes, and the rows numbered in the copy's order (materials by code,
// the others as the common database numbers them, here in code order too).
QString copyFault(const Connection& common, const Connection& set) {
    for (const char* t : kTables) {
        const QString table = QString::fromLatin1(t);
        const QString code = table == "WZLB" ? QStringLiteral("WZBM") : QStringLiteral("BH");
        const auto summary = [&](const Connection& c) {
            Statement st(c, QStringLiteral("SELECT COUNT(*), MIN(%1), MAX(%1) FROM %2").arg(code, table));
            st.exec();
            st.next();
            return QStringList{st.text(0), st.text(1), st.text(2)};
        };
        const QStringList theirs = summary(common);
        QStringList ours = summary(set);
        Statement ends(set, QStringLiteral("SELECT %1 FROM %2 WHERE ID = (SELECT MIN(ID) FROM %2) "
                                           "OR ID = (SELECT MAX(ID) FROM %2) ORDER BY ID")
                                .arg(code, table));
        ends.exec();
        while (ends.next()) ours << ends.text(0);
        if (ours.size() == 4) ours << ours.back();  // one row
        if (ours != theirs + theirs.mid(1, 2))
            return QStringLiteral("%1: the copy holds %2 (by ID: first, last), the common database %3")
                .arg(table, ours.join(u' '), theirs.join(u' '));
    }
    return QString();
}

// The copy written by hand: the engine's own bulk path, table by table.
void floorCopy(const Connection& common, Connection& set, const QString& commonFile) {
    struct T {
        const char* name;
        const char* columns;
        const char* select;
        const char* order;
    };
    const T tables[] = {
        {"WZLB", "WZBM, WZMC, WZGG, JZDW, CD, PP, SJL, FLM, MJ, SF, HG, ZD, DJ, DW, XS, JB, BH, MAXSL, MINSL",
         "COALESCE(WZBM, ''), COALESCE(WZMC, ''), COALESCE(WZGG, ''), COALESCE(JZDW, ''), COALESCE(CD, ''), "
         "COALESCE(PP, ''), COALESCE(SJL, ''), COALESCE(FLM, ''), CASE WHEN MJ <> 0 THEN 1 ELSE 0 END, "
         "CASE WHEN SF <> 0 THEN 1 ELSE 0 END, CASE WHEN HG <> 0 THEN 1 ELSE 0 END, CASE WHEN ZD <> 0 THEN 1 ELSE 0 END, "
         "DJ, COALESCE(DW, ''), XS, JB, COALESCE(BH, ''), MAXSL, MINSL",
         "WZBM, ID"},
        {"FKLB", "BH, MC, BEI, SF",
         "COALESCE(BH, ''), COALESCE(MC, ''), COALESCE(BEI, ''), CASE WHEN SF <> 0 THEN 1 ELSE 0 END", "ID"},
        {"LLDW", "BH, MC, DZ, DH, LXR, JC, DQ, SF, SJL, FLM, MJ, JB, TBH",
         "COALESCE(BH, ''), COALESCE(MC, ''), COALESCE(DZ, ''), COALESCE(DH, ''), COALESCE(LXR, ''), COALESCE(JC, ''), "
         "COALESCE(DQ, ''), CASE WHEN SF <> 0 THEN 1 ELSE 0 END, COALESCE(SJL, ''), COALESCE(FLM, ''), "
         "CASE WHEN MJ <> 0 THEN 1 ELSE 0 END, JB, COALESCE(TBH, '')",
         "ID"},
        {"CK", "BH, MC, BEI, RY, SF",
         "COALESCE(BH, ''), COALESCE(MC, ''), COALESCE(BEI, ''), COALESCE(RY, ''), CASE WHEN SF <> 0 THEN 1 ELSE 0 END",
         "ID"},
        {"GYS", "BH, MC, JC, DQ, ZJ, DZ, YB, DH, LXR, UIL, EMAIL, MO, HG, ZD, XYDJ, BEI, SF",
         "COALESCE(BH, ''), COALESCE(MC, ''), COALESCE(JC, ''), COALESCE(DQ, ''), ZJ, COALESCE(DZ, ''), "
         "COALESCE(YB, ''), COALESCE(DH, ''), COALESCE(LXR, ''), COALESCE(UIL, ''), COALESCE(EMAIL, ''), "
         "COALESCE(MO, ''), CASE WHEN HG <> 0 THEN 1 ELSE 0 END, CASE WHEN ZD <> 0 THEN 1 ELSE 0 END, XYDJ, "
         "COALESCE(BEI, ''), CASE WHEN SF <> 0 THEN 1 ELSE 0 END",
         "ID"},
    };
    if (!set.isPostgres()) {
        set.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {commonFile});
        {
            Transaction tx(set);
            for (const T& t : tables) {
                set.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.name)));
                set.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM src.%1 ORDER BY %4")
                             .arg(QLatin1String(t.name), QLatin1String(t.columns), QLatin1String(t.select),
                                  QLatin1String(t.order)));
            }
            tx.commit();
        }
        set.exec(QStringLiteral("DETACH DATABASE src"));
        return;
    }
    PGconn* from = postgresHandle(common.qt());
    PGconn* to = postgresHandle(set.qt());
    Transaction tx(set);
    for (const T& t : tables) {
        const QByteArray out = QStringLiteral("COPY (SELECT %1 FROM %2 ORDER BY %3) TO STDOUT")
                                   .arg(QLatin1String(t.select), QLatin1String(t.name), QLatin1String(t.order))
                                   .toUtf8();
        const QByteArray in = QStringLiteral("DELETE FROM %1; COPY %1(%2) FROM STDIN")
                                  .arg(QLatin1String(t.name), QLatin1String(t.columns))
                                  .toUtf8();
        PQclear(PQexec(from, out.constData()));
        if (!PQsendQuery(to, in.constData())) throw std::runtime_error(PQerrorMessage(to));
        while (PGresult* r = PQgetResult(to)) {
            const bool copying = PQresultStatus(r) == PGRES_COPY_IN;
            if (!copying && PQresultStatus(r) != PGRES_COMMAND_OK) throw std::runtime_error(PQresultErrorMessage(r));
            PQclear(r);
            if (copying) break;
        }
        char* buffer = nullptr;
        int n;
        while ((n = PQgetCopyData(from, &buffer, 0)) > 0) {
            PQputCopyData(to, buffer, n);
            PQfreemem(buffer);
        }
        while (PGresult* r = PQgetResult(from)) PQclear(r);
        PQputCopyEnd(to, nullptr);
        while (PGresult* r = PQgetResult(to)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) throw std::runtime_error(PQresultErrorMessage(r));
            PQclear(r);
        }
    }
    tx.commit();
}

struct Setup {
    std::unique_ptr<test::Installation> inst;
    int materials = 0;
};

void BM_Login(benchmark::State& state, Engine e, int materials) {
    Setup s;
    s.inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    test::Installation& inst = *s.inst;
    fillCatalogue(inst.dbs.CommonDatabase, materials);
    inst.dbs.CommonDatabase.exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)"),
                                 {1, QStringLiteral("测试账套"), QStringLiteral("人民币"), Money::of("1")});
    const QString commonFile = inst.server() ? QString() : inst.dbs.CommonDatabase.qt().databaseName();
    std::vector<double> logins;
    bench::FloorRatio copy("copy_ms");
    QString fault;
    for (auto _ : state) {
        Session session = inst.session;
        Databases& dbs = inst.dbs;
        const double ms = bench::timeMs([&] {
            const start::LoginResult r =
                start::CompleteLogin(session, dbs, QStringLiteral("SYSTEM"), QStringLiteral("1 测试账套"));
            if (!r.ok) fault = r.message.isEmpty() ? QStringLiteral("the login failed") : r.message;
        });
        if (fault.isEmpty()) fault = copyFault(dbs.CommonDatabase, dbs.AccountSetDatabase);
        if (!fault.isEmpty()) break;
        logins.push_back(ms);
        state.SetIterationTime(ms / 1000.0);

        // The copy alone and its floor, in turns.
        const double ours = bench::timeMs([&] {
            Transaction tx(dbs.AccountSetDatabase);
            start::CopyMasterData(session, dbs.CommonDatabase, dbs.AccountSetDatabase);
            tx.commit();
        });
        if ((fault = copyFault(dbs.CommonDatabase, dbs.AccountSetDatabase)), !fault.isEmpty()) break;
        const double floor = bench::timeMs([&] { floorCopy(dbs.CommonDatabase, dbs.AccountSetDatabase, commonFile); });
        if ((fault = copyFault(dbs.CommonDatabase, dbs.AccountSetDatabase)), !fault.isEmpty()) break;
        copy.add(ours, floor);
    }
    if (!fault.isEmpty()) {
        state.SkipWithError(fault.toStdString().c_str());
        return;
    }
    double sum = 0;
    for (double ms : logins) sum += ms;
    state.counters["login_ms"] = logins.empty() ? 0 : sum / double(logins.size());
    state.counters["first_ms"] = logins.empty() ? 0 : logins.front();
    state.counters["materials"] = materials;
    copy.report(state);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Engine e : bench::benchEngines())
        for (int materials : bench::sizes({5000, 50000}))
            benchmark::RegisterBenchmark(("Login/" + test::engineName(e) + "/" + std::to_string(materials)).c_str(),
                                         BM_Login, e, materials)
                ->Iterations(bench::runs(5))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
