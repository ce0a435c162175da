#pragma once
// The floor a report or query is measured against: one hand-written
// statement read bare, every row fetched and some of its values touched so
// that nothing is left unread.

#include "db/connection.h"
#include "db/row_reader.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace vurn::bench {

// A hand-written grouping by a line table's column as each engine runs it
// best: on SQLite the unary plus keeps the line table's material index out
// of the grouping (else the planner walks every line in code order and looks
// its head up at random, many times slower over a wide span than scanning
// and sorting); PostgreSQL takes the column bare.
inline QString groupedForEngine(db::Engine e, QString sql) {
    if (e == db::Engine::Sqlite) sql.replace(QStringLiteral("GROUP BY L."), QStringLiteral("GROUP BY +L."));
    return sql;
}

// Reads the statement with its values bound and returns the rows read. The
// last `lastNumbers` columns are read as numbers; 0 reads every column as text.
inline qint64 readBare(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values = {},
                       int lastNumbers = 2) {
    QSqlQuery q(c.qt());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i].toVariant(c.engine()));
    q.exec();
    const int columns = q.record().count();
    qint64 rows = 0, touched = 0;
    while (q.next()) {
        ++rows;
        if (lastNumbers == 0) {
            for (int i = 0; i < columns; ++i) touched += q.value(i).toString().size();
        } else {
            for (int i = columns - lastNumbers; i < columns; ++i) touched += q.value(i).toLongLong();
        }
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

// Reads the statement whole through the database's own client interface, as
// the program reads its grouped results (the fastest read either engine
// offers), each of the first `columns` cells of every row touched; returns
// the rows read.
inline qint64 readWhole(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values, int columns) {
    db::RowReader r(c, sql);
    r.exec(values);
    qint64 rows = 0, touched = 0;
    while (r.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i) touched += r.isNull(i) ? 0 : 1;
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

// Steps through a streaming statement already run: every row fetched, every
// column's value fetched and dropped (the floor of the result model).
inline qint64 streamBare(db::Statement& s) {
    const int columns = s.columnCount();
    qint64 rows = 0, touched = 0;
    while (s.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i) touched += s.value(i).isNull() ? 0 : 1;
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

// Resident and peak resident memory of the process, from /proc.
inline qint64 procStatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts a new peak for procStatusKb("VmHWM:").
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The process's anonymous resident memory in kB (RssAnon): what the program
// holds itself, heap and caches. A file mapped into memory (SQLite's memory
// map of the database) is resident too but is not the program's to hold, and
// VmRSS and VmHWM count it. Read with plain stdio, so a sampling thread costs
// little.
inline qint64 anonKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    qint64 kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssAnon:", 8) == 0) {
            kb = std::strtoll(line + 8, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

// The peak of anonKb() from construction to stop(), sampled every
// millisecond on a thread of its own (the kernel keeps no peak of the
// anonymous part alone).
class AnonPeak {
public:
    AnonPeak() : start_(anonKb()), peak_(start_), sampler_([this] {
        while (!done_.load(std::memory_order_relaxed)) {
            note(anonKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    ~AnonPeak() { stop(); }
    AnonPeak(const AnonPeak&) = delete;
    AnonPeak& operator=(const AnonPeak&) = delete;

    // Ends the sampling (the last figure counted) and gives the peak in kB.
    qint64 stop() {
        if (!done_.exchange(true)) {
            sampler_.join();
            note(anonKb());
        }
        return peak_.load();
    }
    // The figure when the sampling began.
    qint64 startKb() const { return start_; }

private:
    void note(qint64 kb) {
        qint64 was = peak_.load();
        while (kb > was && !peak_.compare_exchange_weak(was, kb)) {
        }
    }
    const qint64 start_;
    std::atomic<qint64> peak_;
    std::atomic<bool> done_{false};
    std::thread sampler_;
};

}  // namespace vurn::bench
