// The program font's preparation at start: what programFamilies() costs the
// first window of each of the three programs. Every run is a fresh process
// (this program started again with --start), as a start is: its font
// database is read first, untimed, since the first window reads it anyway;
// then programFamilies() is timed, with the process's anonymous memory it
// added and held afterwards (`held_mb`) and its peak above the figure before
// (`peak_mb`, sampled every millisecond; the font file the copy is
// registered from is mapped, not held). `Cold` starts with an empty cache
// folder (the first start after installing, or after Micro Hei changed),
// `Warm` with the copy an earlier start kept (every later start). A run that
// does not end with the copy registered, its family available and Micro
// Hei's empty glyphs mapped away stops the benchmark with an error.
#include "bench_read.h"
#include "bench_smoke.h"
#include "bench_timing.h"
#include "platform/program_font.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Characters Micro Hei maps to glyphs without contours, and two it draws.
const QString kEmptyInMicroHei = QStringLiteral("ⅤⅩ℃℉ǎǐǒǔǘǚǜˊˋ‾∼");
const QString kInkedInMicroHei = QStringLiteral("物Ⅳ");

// What is wrong with the fonts after the preparation; empty when the copy
// is registered, its family is available and it maps no empty glyph.
QString faultAfterPreparation(const QStringList& families) {
    const QString inked = QString::fromUtf16(vurn::platform::kProgramFamily);
    if (families != QStringList({inked, QStringLiteral("DejaVu Sans")}))
        return QStringLiteral("families: ") + families.join(QStringLiteral(", "));
    if (!QFontDatabase::hasFamily(inked)) return QStringLiteral("the copy's family is not available");
    QFont copy(inked), microHei(QStringLiteral("WenQuanYi Micro Hei"));
    copy.setStyleStrategy(QFont::NoFontMerging);
    microHei.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(copy), original = QRawFont::fromFont(microHei);
    if (raw.familyName() != inked) return QStringLiteral("the copy draws as ") + raw.familyName();
    for (char32_t c : kEmptyInMicroHei.toUcs4())
        if (!original.supportsCharacter(c) || raw.supportsCharacter(c))
            return QStringLiteral("U+%1 not mapped away").arg(uint(c), 4, 16, QLatin1Char('0'));
    for (char32_t c : kInkedInMicroHei.toUcs4())
        if (!raw.supportsCharacter(c)) return QStringLiteral("U+%1 lost").arg(uint(c), 4, 16, QLatin1Char('0'));
    return {};
}

// One start: prints "ms held_kb peak_kb", or the fault on stderr.
int start(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFontDatabase::families();
    const qint64 before = vurn::bench::anonKb();
    vurn::bench::AnonPeak peak;
    QStringList families;
    const double ms = vurn::bench::timeMs([&] { families = vurn::platform::programFamilies(); });
    const qint64 peakKb = peak.stop() - before, heldKb = vurn::bench::anonKb() - before;
    if (const QString fault = faultAfterPreparation(families); !fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    std::printf("%.3f %lld %lld\n", ms, static_cast<long long>(heldKb), static_cast<long long>(peakKb));
    return 0;
}

struct StartFigures {
    double ms = 0, heldKb = 0, peakKb = 0;
    QString fault;
};

// Starts this program with --start and `cache` as the user's cache folder.
StartFigures runStart(const QString& cache) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
    StartFigures f;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        f.fault = QStringLiteral("the start failed: ") + QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        return f;
    }
    const QStringList out = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (out.size() != 3) {
        f.fault = QStringLiteral("no figures from the start");
        return f;
    }
    f.ms = out[0].toDouble(), f.heldKb = out[1].toDouble(), f.peakKb = out[2].toDouble();
    return f;
}

// The copy's file the start kept in `cache`, and when it was written.
QFileInfo keptCopy(const QString& cache) {
    const QDir folder(QDir(cache).filePath(QStringLiteral("Vurnmat")));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    return files.size() == 1 ? QFileInfo(folder.filePath(files.front())) : QFileInfo();
}

void FontAtStart(benchmark::State& state, bool warm) {
    QTemporaryDir warmCache;
    if (warm) {
        if (const StartFigures first = runStart(warmCache.path()); !first.fault.isEmpty())
            return state.SkipWithError(qPrintable(first.fault));
    }
    const QFileInfo kept = keptCopy(warmCache.path());
    double ms = 0, maxMs = 0, heldKb = 0, peakKb = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir coldCache;
        const QString cache = warm ? warmCache.path() : coldCache.path();
        const StartFigures f = runStart(cache);
        if (!f.fault.isEmpty()) return state.SkipWithError(qPrintable(f.fault));
        // Cold, the start keeps a copy; warm, it takes the kept one as it is.
        const QFileInfo now = keptCopy(cache);
        if (!now.exists()) return state.SkipWithError("no copy kept in the cache folder");
        if (warm && (now.lastModified() != kept.lastModified() || now.size() != kept.size()))
            return state.SkipWithError("the kept copy was made again");
        state.SetIterationTime(f.ms / 1000);
        ms += f.ms, maxMs = std::max(maxMs, f.ms), heldKb += f.heldKb, peakKb += f.peakKb, ++runs;
    }
    if (runs == 0) return;
    state.counters["ms"] = ms / runs;
    state.counters["max_ms"] = maxMs;
    state.counters["held_mb"] = heldKb / runs / 1024;
    state.counters["peak_mb"] = peakKb / runs / 1024;
}

BENCHMARK_CAPTURE(FontAtStart, Cold, false)->UseManualTime()->Iterations(vurn::bench::runs(10))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FontAtStart, Warm, true)->UseManualTime()->Iterations(vurn::bench::runs(10))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--start") == 0) return start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
