// Time of one text export of the entry "SIMM" as the save command writes it: the entry's texts
// as QStrings, converted to code page 932 and written by TextExport::writeTerm to a file in a
// tmpfs folder, so the figure is the program's work and not the disk's.

#include "PrinterSearch.h"
#include "SystemDialogs.h"
#include "TermLookup.h"
#include "TextExport.h"
#include "Vantrel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

void exportSimm(benchmark::State& state)
{
    const dictionary::TermEntry* entry = dictionary::findByHeadword(u"SIMM");
    QTemporaryDir folder(
        QDir(QStringLiteral("/dev/shm")).filePath(QStringLiteral("vantrel-bench-XXXXXX")));
    if (!entry || !folder.isValid()) {
        state.SkipWithError("no SIMM entry or no folder in /dev/shm");
        return;
    }
    SystemDialogs dialogs;
    PrinterSearch printers;
    const QString banner = Vantrel(dialogs, printers).bannerText(); // the program's own banner
    const QString path = folder.filePath(QStringLiteral("SIMM.txt"));
    for (auto _ : state) {
        const std::optional<QString> error =
            TextExport::writeTerm(path, banner, toQString(entry->headword),
                                  toQString(entry->reading), toQString(entry->explanation));
        if (error) {
            state.SkipWithError(error->toLocal8Bit().constData());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

BENCHMARK(exportSimm)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv); // the banner comes from a main window
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
