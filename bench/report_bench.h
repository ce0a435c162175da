#pragma once
// One measurement of a report against its floor, as the report benchmarks
// take it: the report fills its private table the way a preview does (it
// reads on the account set's connection and writes, in one transaction on the
// common connection that empties the table first, the computation's rows),
// and the floor does the same work by hand in SQL on the account set's
// connection (in one transaction that empties that connection's table of the
// same name, runs the hand-written statements and commits; on PostgreSQL the
// faster of that and the same with each INSERT ... SELECT selecting into a
// scratch table first, which may run in parallel; in a serial run, the
// benchmark's "/serial" twin, neither has workers, so the program's serial
// plan meets a serial floor). Each runs once untimed before the timed runs.
// Afterwards the rows actually in the two tables are counted and must be
// equal, and so must the sums of the columns a benchmark names over the rows
// it names (the amounts, which the rules leave unchanged at an exchange
// factor of 1). Both
// times, their ratio, the rows in the table and the process's peak
// anonymous memory during the report (what it holds, without the database
// file SQLite maps into memory), and that peak less the figure before the
// report (what the report itself took), go into the benchmark's counters.

#include "bench_read.h"
#include "bench_timing.h"

#include "db/row_reader.h"
#include "prints/report_run.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace vurn::bench {

// A hand-written statement of a floor: read bare when it is a SELECT, run
// when it writes.
struct FloorStatement {
    QString sql;
    std::vector<db::Value> values;
};

inline FloorStatement floorStatement(const char* sql, std::vector<db::Value> values = {}) {
    return {QString::fromUtf8(sql), std::move(values)};
}

// Empties the report's table and the tables it also writes.
inline void emptyTables(db::Connection& c, const QString& table, const QStringList& alsoEmptied) {
    c.exec(QStringLiteral("DELETE FROM ") + table);
    for (const QString& t : alsoEmptied) c.exec(QStringLiteral("DELETE FROM ") + t);
}

// Runs one INSERT ... SELECT (or WITH ... INSERT ... SELECT) of a floor.
// On PostgreSQL a statement that writes is planned without parallel workers,
// but CREATE TABLE AS is not: `viaScratch` selects the rows into a scratch
// table (in parallel where the server sees fit) and copies them from it.
inline void runInsertSelect(const db::Connection& c, const FloorStatement& s, bool viaScratch) {
    static const QRegularExpression insertSelect(
        QStringLiteral("^(WITH .*? )?INSERT INTO (\\w+) ?\\(([^)]*)\\) (SELECT .*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = insertSelect.match(s.sql);
    if (!viaScratch || !c.isPostgres() || !m.hasMatch()) {
        c.exec(s.sql, s.values);
        return;
    }
    const QString columns = m.captured(3);
    db::RowReader(c, QStringLiteral("CREATE TEMP TABLE floor_rows (%1) AS %2%3").arg(columns, m.captured(1), m.captured(4)))
        .exec(s.values);
    c.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM floor_rows").arg(m.captured(2), columns));
    c.exec(QStringLiteral("DROP TABLE floor_rows"));
}

// Runs the floor's statements in one transaction that first empties the
// report's tables; a SELECT is read bare, anything else (an INSERT, or a
// WITH ... INSERT) run, through a scratch table when `viaScratch`.
inline void runFloor(db::Connection& c, const QString& table, const std::vector<FloorStatement>& statements,
                     const QStringList& alsoEmptied = {}, bool viaScratch = false) {
    db::Transaction tx(c);
    emptyTables(c, table, alsoEmptied);
    for (const FloorStatement& s : statements) {
        if (s.sql.startsWith(QLatin1String("SELECT"))) readBare(c, s.sql, s.values, 0);
        else runInsertSelect(c, s, viaScratch);
    }
    tx.commit();
}

// The floor's time: on PostgreSQL the faster of the statements as they are
// and through a scratch table (a small report does not pay for the scratch
// table; a large one gains the parallel plan where the run allows workers).
// On PostgreSQL the floor's tables are vacuumed, untimed, before each run,
// and so are the report's (measureReport): a DELETE leaves the rows it
// empties dead in the table, and neither side should scan what an earlier
// run has shed (the report still empties by TRUNCATE as often as the
// program does).
inline double timeFloor(db::Connection& c, const QString& table, const std::vector<FloorStatement>& statements,
                        const QStringList& alsoEmptied) {
    if (!c.isPostgres()) return timeMs([&] { runFloor(c, table, statements, alsoEmptied); });
    auto vacuumed = [&] {
        for (const QString& t : QStringList{table} + alsoEmptied) c.exec(QStringLiteral("VACUUM ") + t);
    };
    vacuumed();
    const double direct = timeMs([&] { runFloor(c, table, statements, alsoEmptied); });
    vacuumed();
    return std::min(direct, timeMs([&] { runFloor(c, table, statements, alsoEmptied, true); }));
}

// What must be equal in the report's table and the floor's after a run,
// besides the number of rows: the sums of `sums` over the rows `where`
// selects (a condition on the table's own columns; empty: every row), and
// every row's values in the columns `rows` names (empty: none compared).
struct TableCheck {
    QStringList sums;
    QString where;
    QStringList rows = {};
};

// Every row of a table in the given columns, in the order of those columns.
inline QStringList tableRows(const db::Connection& c, const QString& table, const QStringList& columns) {
    QStringList order;
    for (int i = 1; i <= columns.size(); ++i) order << QString::number(i);
    QSqlQuery q(c.qt());
    q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(u','), table, order.join(u',')));
    QStringList out;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) values << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        out << values.join(u'|');
    }
    return out;
}

// The first row in which two tables' rows differ, or nothing.
inline std::optional<QString> firstDifference(const QStringList& ours, const QStringList& floor) {
    for (qsizetype i = 0; i < std::max(ours.size(), floor.size()); ++i) {
        const QString a = i < ours.size() ? ours[i] : QStringLiteral("(none)");
        const QString b = i < floor.size() ? floor[i] : QStringLiteral("(none)");
        if (a != b) return QStringLiteral("row %1: report %2, floor %3").arg(i + 1).arg(a, b);
    }
    return std::nullopt;
}

// The rows in a table, and the sums of the checked columns, as text.
inline QString tableContent(const db::Connection& c, const QString& table, const TableCheck& check) {
    QString out = QString::number(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong());
    if (check.sums.isEmpty()) return out;
    QStringList sums;
    for (const QString& column : check.sums) sums << QStringLiteral("COALESCE(SUM(%1), 0)").arg(column);
    QSqlQuery q(c.qt());
    q.exec(QStringLiteral("SELECT ") + sums.join(u',') + QStringLiteral(" FROM ") + table +
           (check.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + check.where));
    if (!q.next()) return out + QStringLiteral(" (sums unreadable)");
    for (int i = 0; i < check.sums.size(); ++i) out += u' ' + check.sums[i] + u'=' + QString::number(q.value(i).toLongLong());
    return out;
}

// The condition of TableCheck that picks a catalogue's material rows by the
// table's code column.
inline QString materialRows(const char* codeColumn) {
    return QStringLiteral("%1 IN (SELECT WZBM FROM WZLB WHERE MJ = 1)").arg(QLatin1String(codeColumn));
}

// Pieces of a floor's SQL that write a figure as the reports print it, over
// whole numbers (money and quantities in ten-thousandths; PostgreSQL sums
// them as numeric, so a floor casts its sums to BIGINT first).

// x ÷ d in whole numbers, rounded half to even; d > 0.
inline QString halfEvenSql(const QString& x, const QString& d) {
    return QStringLiteral("(%1 / %2 + CASE WHEN 2 * ABS(%1 % %2) > %2 OR (2 * ABS(%1 % %2) = %2 AND (%1 / %2) % 2 <> 0) "
                          "THEN CASE WHEN %1 < 0 THEN -1 ELSE 1 END ELSE 0 END)")
        .arg(x, d);
}

// A stored quantity q in the accounting unit of a material of factor xs;
// most are 0, and skip the rounding.
inline QString accountingQuantitySql(const QString& q, const QString& xs) {
    return QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE %2 END")
        .arg(q, halfEvenSql(QStringLiteral("(%1 * %2)").arg(q, xs), QStringLiteral("10000")));
}

// The average price of amount a over stored quantity q at factor xs (a ×
// 10^8 ÷ (q × xs), divided in two steps so no product leaves 64 bits),
// rounded half to even; 0 without a quantity.
inline QString averagePriceSql(const QString& q, const QString& a, const QString& xs) {
    const QString d0 = QStringLiteral("(%1 * %2)").arg(q, xs);
    const QString x = QStringLiteral("(CASE WHEN %1 < 0 THEN -(%2) ELSE %2 END * 10000)").arg(d0, a);
    const QString d = QStringLiteral("ABS(%1)").arg(d0);
    return QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE (%2 / %3) * 10000 + %4 END")
        .arg(d0, x, d, halfEvenSql(QStringLiteral("((%1 % %2) * 10000)").arg(x, d), d));
}

// A name behind one blank for each level below the first (levels 1 to 4;
// any other level as the fourth).
inline QString indentedNameSql(const QString& name, const QString& level) {
    return QStringLiteral("SUBSTR('   ', 1, CASE WHEN %2 BETWEEN 1 AND 4 THEN %2 - 1 ELSE 3 END) || %1").arg(name, level);
}

// The catalogue's categories rolled up from a grouping `grouped` by
// material code (column M): each category code's sums of `columns` over the
// materials whose codes begin with it, keyed M, the grouping re-keyed once
// for each category code length.
inline QString categoryRollUpSql(const QString& grouped, const QStringList& columns) {
    QStringList sums;
    for (const QString& c : columns) sums << QStringLiteral("CAST(SUM(G.%1) AS BIGINT) AS %1").arg(c);
    return QStringLiteral("SELECT SUBSTR(G.M, 1, N.N) AS M, %1 FROM %2 G JOIN (SELECT DISTINCT LENGTH(WZBM) AS N FROM WZLB "
                          "WHERE MJ IS NULL OR MJ = 0) N ON LENGTH(G.M) >= N.N GROUP BY SUBSTR(G.M, 1, N.N)")
        .arg(sums.join(QStringLiteral(", ")), grouped);
}

// Runs the report and its floor; the report's time is the benchmark's.
// `fill` reads on the account set's connection and writes into the rows it
// gets (on the common connection); `alsoEmptied` names the other tables a
// report writes besides its own.
inline void measureReport(benchmark::State& state, db::Connection& accountSet, db::Connection& common,
                          const prints::ReportTable& table, const std::function<void(prints::ReportRows&)>& fill,
                          const std::vector<FloorStatement>& floor, const TableCheck& check = {},
                          const QStringList& alsoEmptied = {}) {
    FloorRatio ratio;
    double peakMb = 0, addedMb = 0;
    qint64 rows = 0;
    auto runOurs = [&] {
        // As prints::FillReport empties and fills them (the emptying by
        // TRUNCATE now and then included).
        db::Transaction tx(common);
        for (const QString& t : alsoEmptied) common.exec(QStringLiteral("DELETE FROM ") + t);
        prints::ReportRows out(common, table.name, table.columns, {});
        out.emptyFirst();
        fill(out);
        out.flush();
        tx.commit();
    };
    // Both run once untimed first: the floor runs on the connection the
    // report reads on, after it, so it would otherwise never pay for the
    // first statements of a fresh session (the server's catalogue look-ups,
    // the first touch of the period's pages) and the report's first run
    // always would.
    runOurs();
    timeFloor(accountSet, table.name, floor, alsoEmptied);
    for (auto _ : state) {
        // As the floor's: the rows the last run emptied are not carried.
        if (common.isPostgres())
            for (const QString& t : QStringList{table.name} + alsoEmptied) common.exec(QStringLiteral("VACUUM ") + t);
        AnonPeak held;
        const double ours = timeMs(runOurs);
        peakMb = std::max(peakMb, double(held.stop()) / 1024);
        addedMb = std::max(addedMb, double(held.stop() - held.startKb()) / 1024);
        const double floorMs = timeFloor(accountSet, table.name, floor, alsoEmptied);
        // What is in the tables, not what the report says it wrote.
        rows = common.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table.name).toLongLong();
        const QString ourContent = tableContent(common, table.name, check);
        const QString floorContent = tableContent(accountSet, table.name, check);
        if (ourContent != floorContent) {
            std::printf("%s: report table %s, floor %s\n", qPrintable(table.name), qPrintable(ourContent),
                        qPrintable(floorContent));
            state.SkipWithError("the report's table holds other rows than the floor's");
        } else if (!check.rows.isEmpty()) {
            if (const auto d = firstDifference(tableRows(common, table.name, check.rows),
                                               tableRows(accountSet, table.name, check.rows))) {
                std::printf("%s: %s\n", qPrintable(table.name), qPrintable(*d));
                state.SkipWithError("the report's table holds other rows than the floor's");
            }
        }
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floorMs);
    }
    ratio.report(state);
    state.counters["rows"] = double(rows);
    state.counters["peak_mb"] = peakMb;
    state.counters["added_mb"] = addedMb;
}

}  // namespace vurn::bench
