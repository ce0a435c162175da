// A message box of many lines, from the call to the box standing on the
// screen: built, shown and rendered once (grab()), offscreen, in the
// program's font, on the platform's screen. The text is a delete refusal of
// the disabled-records window at 60, 2,400 and 24,000 lines (a heading and
// a line per record in use, each after a "\r"):
//   - `Old`: Qt's message box with the whole text, the seam's box before;
//   - `New`: the box the seam shows now (Qt's box while the text fits the
//     screen, else the scrolling box);
//   - `View`: a bare read-only text view with the same text, the least a
//     box that scrolls the text can cost (its floor).
// Counters: `height_px` the box's height against the screen's available
// height (`screen_px`), `lines` the lines the box holds. A run whose box
// does not hold every line, or whose `New` box does not fit the available
// area, stops the benchmark with an error.
#include "bench_smoke.h"
#include "bench_timing.h"
#include "platform/geometry.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vurn;

QString refusal(int records) {
    QString text = QStringLiteral("对不起，选中的仓库不能删除：");
    for (int r = 1; r <= records; ++r)
        text += QStringLiteral("\r[%1 三号仓库] 仍被账套 [001 华东项目部] 的入库凭单、出库凭单使用")
                    .arg(r, 5, 10, QLatin1Char('0'));
    return text;
}

enum class Form { Old, New, View };

// The lines the box holds, from its label or its view.
int linesHeld(QWidget* box) {
    if (auto* view = qobject_cast<QPlainTextEdit*>(box)) return view->document()->blockCount();
    if (auto* qt = qobject_cast<QMessageBox*>(box)) return int(qt->text().count(u'\n')) + 1;
    if (auto* view = box->findChild<QPlainTextEdit*>()) return view->document()->blockCount();
    return 0;
}

void MessageBoxShown(benchmark::State& state, Form form) {
    const int records = int(state.range(0));
    const QString text = refusal(records);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    int height = 0, lines = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> box;
        const double ms = bench::timeMs([&] {
            switch (form) {
            case Form::Old:
                box = platform::plainMessageBox(nullptr, text, platform::Icon::Information, platform::Buttons::Ok, {});
                break;
            case Form::New:
                box = platform::messageBox(nullptr, text, platform::Icon::Information, platform::Buttons::Ok, {});
                break;
            case Form::View: {
                auto view = std::make_unique<QPlainTextEdit>();
                view->setReadOnly(true);
                view->setPlainText(QString(text).replace(u'\r', u'\n'));
                view->resize(area.width() / 2, area.height() - 60);
                box = std::move(view);
                break;
            }
            }
            box->show();
            benchmark::DoNotOptimize(box->grab());
        });
        state.SetIterationTime(ms / 1e3);
        height = box->frameGeometry().height();
        lines = linesHeld(box.get());
        if (lines != records + 1) {
            state.SkipWithError("the box does not hold every line");
            break;
        }
        if (form == Form::New && !area.contains(box->frameGeometry())) {
            state.SkipWithError("the box does not fit the screen");
            break;
        }
    }
    state.counters["height_px"] = height;
    state.counters["screen_px"] = area.height();
    state.counters["lines"] = lines;
}

// The boxes' lines; a smoke run shows once a text taller than the screen,
// so the scrolling box is built too.
void boxLines(benchmark::internal::Benchmark* b) {
    for (int lines : vurn::bench::sized(std::vector<int>{60, 2400, 24000}, std::vector<int>{2400})) b->Arg(lines);
    if (vurn::bench::smokeRun()) b->Iterations(1);
}

BENCHMARK_CAPTURE(MessageBoxShown, Old, Form::Old)->Apply(boxLines)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MessageBoxShown, New, Form::New)->Apply(boxLines)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MessageBoxShown, View, Form::View)->Apply(boxLines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(vurn::platform::programFont());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
