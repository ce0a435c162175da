// The stock engine on both engines, each figure next to a hand-written floor
// over the same rows, as ratios:
//   - posting 100,000 stock-in and stock-out lines (20,000 vouchers of five
//     lines, one transaction each, against the set's period as a session
//     posts), against the set-based floor (no period or negative-stock
//     check): on PostgreSQL one statement per voucher in
//     autocommit, one round trip, the flag update and the grouped upsert of
//     its stock rows in one WITH; on SQLite, which has no round trips and no
//     UPDATE inside WITH, the same two statements in a transaction per voucher.
//     The floor posts twins of the same vouchers; the two sides take turns of
//     100 vouchers over one run, so both meet the same load of the machine
//     (a server's commits wait on the disk, whose speed swings by half from
//     minute to minute). Three runs, each from every voucher un-posted (on
//     PostgreSQL vacuumed and checkpointed first), the ratio of their sums;
//   - the stock book's invariant check over 1,000,000 posted lines of every
//     kind, against one grouped statement over the same lines;
//   - filling the stock-in management list from 10,000 vouchers of the
//     period, against a bare read of the same statement.
// The account set gets a realistic catalogue first: 5,000 materials in a
// three-level tree, 200 suppliers, 50 units and 10 warehouses.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_engines.h"
#include "bench_smoke.h"
#include "bench_timing.h"
#include "ledger/posting.h"
#include "ledger_generator.h"
#include "support/stock_invariant.h"
#include "support/test_support.h"

#include "common/list_fill.h"
#include "common/list_queries.h"
#include "db/schema.h"
#include "platform/list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace vurn;
using namespace vurn::ledger;

namespace {

const int kVouchers = bench::sized(10000, 100);  // of each of the two kinds
constexpr int kLinesPerVoucher = 5;
constexpr std::size_t kTurn = 100;  // vouchers a side posts in one turn
const int kCheckedLines = bench::sized(1000000, 5000);
const int kListVouchers = bench::sized(10000, 100);

using bench::timeMs;

struct Set {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;
    bench::Catalogue catalogue;
};

std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    s->scratch = std::make_unique<test::ScratchDatabase>(e);
    s->c = s->scratch->connect();
    db::createAccountSetSchema(s->c);
    s->catalogue = bench::fillCatalogue(s->c);
    return s;
}

// Un-posts every voucher. On PostgreSQL the rows left dead are vacuumed away
// and a checkpoint made, so every run starts from the same state of the
// server.
void unpostAll(db::Connection& c) {
    c.exec(QStringLiteral("DELETE FROM KC"));
    c.exec(QStringLiteral("UPDATE RKDT SET XZ = 0"));
    c.exec(QStringLiteral("UPDATE LLDT SET XZ = 0"));
    if (c.isPostgres()) {
        c.exec(QStringLiteral("VACUUM ANALYZE KC, RKDT, LLDT"));
        c.exec(QStringLiteral("CHECKPOINT"));
    }
}

// The floor's way of posting one voucher of a kind: each voucher on its own,
// its flag set and its lines added to the stock book by one grouped upsert.
class FloorPosting {
public:
    FloorPosting(db::Connection& c, const char* head, const char* lines, const char* sign) : c_(c), q_(c.qt()), add_(c.qt()) {
        const QString h = QLatin1String(head), l = QLatin1String(lines), sg = QLatin1String(sign);
        // The voucher's lines grouped by stock row (from H, its head) and
        // added to the stock book.
        const QString upsert = QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) SELECT L.WZBM, H.CBH, %1SUM(L.SL), "
                                              "%1SUM(L.JE) FROM %3 JOIN %2 L ON L.BH = H.BH %4GROUP BY L.WZBM, H.CBH "
                                              "ON CONFLICT (WZBM, CKBH) DO UPDATE SET KSL = KC.KSL + excluded.KSL, "
                                              "KJE = KC.KJE + excluded.KJE")
                                   .arg(sg, l);
        if (c.isPostgres()) {
            // One statement, one round trip: the flag, then the rows from
            // the head it returns.
            q_.prepare(QStringLiteral("WITH H AS (UPDATE %1 SET XZ = 1 WHERE ID = ? RETURNING BH, CBH) ").arg(h) +
                       upsert.arg(QStringLiteral("H"), QString()));
            return;
        }
        add_.prepare(upsert.arg(h + QStringLiteral(" H"), QStringLiteral("WHERE H.ID = ? ")));
        q_.prepare(QStringLiteral("UPDATE %1 SET XZ = 1 WHERE ID = ?").arg(h));
    }

    // An empty text, or what failed.
    QString post(qint64 id) {
        if (c_.isPostgres()) {
            q_.bindValue(0, id);
            return q_.exec() ? QString() : q_.lastError().text();
        }
        db::Transaction tx(c_);
        add_.bindValue(0, id);
        if (!add_.exec()) return add_.lastError().text();
        q_.bindValue(0, id);
        if (!q_.exec()) return q_.lastError().text();
        tx.commit();
        return QString();
    }

private:
    db::Connection& c_;
    QSqlQuery q_, add_;
};

void BM_Post100kLines(benchmark::State& state, db::Engine e) {
    auto set = newSet(e);
    db::Connection& c = set->c;
    std::mt19937 rng(17);
    // Stock-out vouchers issue part of what the stock-in vouchers received,
    // so the set can forbid negative stock and every voucher passes.
    const auto ins = bench::planVouchers(set->catalogue, VoucherKind::StockIn, kVouchers, kLinesPerVoucher,
                                         QStringLiteral("C"), rng);
    auto outs = ins;
    for (std::size_t i = 0; i < outs.size(); ++i) {
        outs[i].number = QStringLiteral("L") + ins[i].number.mid(1);
        outs[i].partner = set->catalogue.units.at(int(i) % set->catalogue.units.size());
        for (auto& l : outs[i].lines) {
            l.quantity = Money::fromInt(1);
            l.amount = Money::of("12.5");
        }
    }
    // The floor posts twins of the same vouchers under other numbers, so the
    // two sides take turns over the same run.
    auto twins = [](std::vector<bench::GeneratedVoucher> vouchers, const QString& prefix) {
        for (auto& v : vouchers) v.number = prefix + v.number.mid(1);
        return vouchers;
    };
    // The set's period, which the program posts against as a workstation's
    // session does.
    const Period working{2026, 12};
    c.exec(QStringLiteral("INSERT INTO ZN(N) VALUES ('2026')"));
    c.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES ('12')"));
    const auto inIds = bench::writeVouchers(c, VoucherKind::StockIn, ins);
    const auto outIds = bench::writeVouchers(c, VoucherKind::StockOut, outs);
    const auto floorInIds = bench::writeVouchers(c, VoucherKind::StockIn, twins(ins, QStringLiteral("D")));
    const auto floorOutIds = bench::writeVouchers(c, VoucherKind::StockOut, twins(outs, QStringLiteral("M")));
    const int lines = 2 * kVouchers * kLinesPerVoucher;

    bench::FloorRatio ratio("post_ms");
    for (auto _ : state) {
        unpostAll(c);
        int posted = 0;
        QString floorError;
        double ours = 0, floor = 0;
        StockEngine engine(c, NegativeStock::Forbidden, working);
        FloorPosting floorIn(c, "RKDT", "RKDM", ""), floorOut(c, "LLDT", "LLDM", "-");
        // Turn by turn, a chunk each, the first turn of a chunk alternating:
        // both sides meet the same load of the machine, and each as often
        // makes the stock rows the other then adds to.
        auto run = [&](VoucherKind kind, const std::vector<qint64>& ids, FloorPosting& floorPosting,
                       const std::vector<qint64>& floorIds) {
            for (std::size_t from = 0; from < ids.size(); from += kTurn) {
                const std::size_t to = std::min(ids.size(), from + kTurn);
                auto oursTurn = [&] {
                    ours += timeMs([&] {
                        for (std::size_t i = from; i < to; ++i) posted += engine.post(kind, ids[i]).done();
                    });
                };
                auto floorTurn = [&] {
                    floor += timeMs([&] {
                        for (std::size_t i = from; i < to; ++i)
                            if (const QString e = floorPosting.post(floorIds[i]); !e.isEmpty()) floorError = e;
                    });
                };
                if ((from / kTurn) % 2 == 0) {
                    oursTurn();
                    floorTurn();
                } else {
                    floorTurn();
                    oursTurn();
                }
            }
        };
        run(VoucherKind::StockIn, inIds, floorIn, floorInIds);
        run(VoucherKind::StockOut, outIds, floorOut, floorOutIds);
        if (posted != 2 * kVouchers) state.SkipWithError("a voucher was not posted");
        if (!floorError.isEmpty()) state.SkipWithError(floorError.toStdString().c_str());
        // The stock book must be the effect of both sides' vouchers, each
        // posted once.
        if (!test::stockDifferences(c).empty()) state.SkipWithError("the stock book differs");
        db::Statement flagged(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM RKDT WHERE XZ = 1) + "
                                                "(SELECT COUNT(*) FROM LLDT WHERE XZ = 1)"));
        flagged.exec();
        if (!flagged.next() || flagged.integer(0) != 4 * kVouchers) state.SkipWithError("a voucher's flag was not set");
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    // Every run posts the same lines, so the mean times give the rates.
    ratio.report(state);
    state.counters["lines"] = lines;
    state.counters["lines_per_s"] = lines / (ratio.oursMs() / 1000);
    state.counters["floor_lines_per_s"] = lines / (ratio.floorMs() / 1000);
}

void BM_InvariantCheck1M(benchmark::State& state, db::Engine e) {
    auto set = newSet(e);
    db::Connection& c = set->c;
    std::mt19937 rng(23);
    // Posted vouchers of the eight kinds with lines, five lines each, and
    // posted stocktake rows: a million lines in all.
    const VoucherKind kinds[] = {VoucherKind::OpeningBalance, VoucherKind::StockIn,  VoucherKind::PurchaseReturn,
                                 VoucherKind::Transfer,       VoucherKind::SpecAdjust, VoucherKind::StockOut,
                                 VoucherKind::ReturnToStock,  VoucherKind::Scrap};
    const int stocktakeRows = kCheckedLines / 25;
    const int perKind = (kCheckedLines - stocktakeRows) / int(std::size(kinds)) / kLinesPerVoucher;
    int n = 0;
    for (VoucherKind k : kinds)
        bench::writeVouchers(c, k,
                             bench::planVouchers(set->catalogue, k, perKind, kLinesPerVoucher,
                                                 QStringLiteral("V%1-").arg(n++), rng),
                             true);
    bench::writeVouchers(c, VoucherKind::Stocktake,
                         bench::planVouchers(set->catalogue, VoucherKind::Stocktake, stocktakeRows, 1, QString(), rng),
                         true);
    // The stock book as the posted vouchers make it.
    {
        db::Transaction tx(c);
        db::Statement add(c, QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?, ?, ?, ?)"));
        for (const auto& d : test::stockDifferences(c))
            add.exec({d.row.material, d.row.warehouse, d.expected.quantity, d.expected.amount});
        tx.commit();
    }
    if (c.isPostgres()) c.exec(QStringLiteral("ANALYZE"));
    // The floor: the one grouped statement over the same lines, read bare.
    const test::PostedEffectQuery effect = test::postedEffectQuery();
    bench::FloorRatio ratio("check_ms");
    for (auto _ : state) {
        std::size_t differ = 1;
        const double ours = timeMs([&] { differ = test::stockDifferences(c).size(); });
        if (differ != 0) state.SkipWithError("the stock book differs");
        qint64 rows = 0;
        const double floor = timeMs([&] {
            QSqlQuery q(c.qt());
            q.setForwardOnly(true);
            q.prepare(effect.sql);
            for (std::size_t i = 0; i < effect.values.size(); ++i) q.bindValue(int(i), effect.values[i].toVariant(e));
            q.exec();
            while (q.next()) rows += q.value(2).toLongLong() != 0;
        });
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["lines"] = kCheckedLines;
}

void BM_StockInList10k(benchmark::State& state, db::Engine e) {
    auto set = newSet(e);
    std::mt19937 rng(29);
    auto vouchers = bench::planVouchers(set->catalogue, VoucherKind::StockIn, kListVouchers, kLinesPerVoucher,
                                        QStringLiteral("C"), rng);
    for (auto& v : vouchers) v.month = 12;
    bench::writeVouchers(set->c, VoucherKind::StockIn, vouchers);
    Session s;
    s.CurYear = QStringLiteral("2026");
    s.CurMonth = QStringLiteral("12");
    db::Databases dbs;
    dbs.AccountSetDatabase = std::move(set->c);
    const common::BoundQuery query = common::voucherListQuery(common::VoucherKind::StockIn, s);
    bench::FloorRatio ratio("fill_ms");
    int lines = 0;
    for (auto _ : state) {
        platform::ListView list;
        common::layOutList(list, common::ListKind::StockIn);
        lines = 0;
        const double ours = timeMs([&] {
            const auto r = common::fillList(list, common::ListKind::StockIn, dbs, query);
            if (!r) state.SkipWithError(r.error.toStdString().c_str());
            lines = r.lines;
        });
        if (lines != kListVouchers) state.SkipWithError("the list is short");
        int rows = 0;
        const double floor = timeMs([&] {
            QSqlQuery q(dbs.AccountSetDatabase.qt());
            q.setForwardOnly(true);
            q.prepare(query.sql);
            for (std::size_t i = 0; i < query.values.size(); ++i) q.bindValue(int(i), query.values[i].toVariant(e));
            q.exec();
            const int columns = q.record().count();
            while (q.next()) {
                for (int c = 0; c < columns; ++c) q.value(c).toString();
                ++rows;
            }
        });
        if (rows != kListVouchers) state.SkipWithError("the floor read a different number of rows");
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["vouchers"] = lines;
    set->c = std::move(dbs.AccountSetDatabase);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (db::Engine e : bench::benchEngines()) {
        const std::string name = test::engineName(e);
        benchmark::RegisterBenchmark(("Post100kLines/" + name).c_str(), BM_Post100kLines, e)
            ->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("InvariantCheck1M/" + name).c_str(), BM_InvariantCheck1M, e)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StockInList10k/" + name).c_str(), BM_StockInList10k, e)
            ->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
