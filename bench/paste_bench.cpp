// Time from a paste of ten million characters into the search box until the box is idle again:
// the paste itself (the clipboard's text cut at the box's bound and folded) and one repaint of the
// box, which lays the whole line out as every repaint does, the caret's blink included. Each
// iteration empties the box first, so every paste arrives in an empty box, as in the dialog.

#include "SearchBox.h"

#include <QApplication>
#include <QClipboard>

#include <benchmark/benchmark.h>

namespace {

void pasteTenMillion(benchmark::State& state)
{
    SearchBox box(nullptr);
    box.resize(400, 30);
    box.show();
    QApplication::clipboard()->setText(QString(10'000'000, u'x'));
    for (auto _ : state) {
        box.clear();
        box.paste();
        box.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["kept"] = static_cast<double>(box.text().size());
}

BENCHMARK(pasteTenMillion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
