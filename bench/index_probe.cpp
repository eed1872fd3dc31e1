// Index window probe: starts the program and waits for its main window's first paint, then times
// the first opening of a window until it is painted, and prints that time in milliseconds.
//   index_probe index   the index window SAKUIN, opened as its menu item opens it
//   index_probe list    the baseline: a bare QListWidget of the same 447 labels in the same font,
//                       at the size of the index window's list

#include "FindingWindows.h"
#include "FirstPaint.h"
#include "PrinterSearch.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "TermTable.h"
#include "Twips.h"
#include "Vantrel.h"
#include "WindowFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <cstdio>
#include <cstring>

namespace {

const QString kBareListName = QStringLiteral("BareList");

std::unique_ptr<QListWidget> showBareList()
{
    auto list = std::make_unique<QListWidget>();
    list->setObjectName(kBareListName);
    list->setFont(WindowFonts::font(WindowFonts::kGothic, 12));
    list->resize(twipsRect(0, 0, 4968, 2700).size());
    QStringList labels;
    for (const dictionary::TermEntry& entry : dictionary::termTable())
        labels.append(
            QStringView(entry.indexLabel.data(), static_cast<qsizetype>(entry.indexLabel.size()))
                .toString());
    list->addItems(labels);
    list->show();
    return list;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[argc - 1], "list") == 0;

    SystemDialogs dialogs;
    PrinterSearch printers;
    StartedProgram program;
    {
        FirstPaint painted;
        program = startVantrel(dialogs, printers);
        if (QApplication::exec() != 0)
            return 1;
    }

    FirstPaint painted(bare ? kBareListName : QStringLiteral("SAKUIN"));
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QListWidget> list;
    if (bare)
        list = showBareList();
    else
        program.finders->openIndex();
    if (QApplication::exec() != 0)
        return 1;
    std::printf("%.4f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
}
