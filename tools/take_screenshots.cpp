// Takes the README's screenshots: the main window with a term on show, and the index window
// scrolled to a kana group with its first label selected. tools/screenshots.sh runs it on a
// private X display; the PNG files go to the folder given as the only argument.

#include "FindingWindows.h"
#include "PrinterSearch.h"
#include "SAKUIN.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "TermDisplay.h"
#include "TermLookup.h"
#include "Vantrel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QWindow>

#include <cstdio>

namespace {

const std::u16string_view kShownTerm = u"キャッシュメモリ";
const QString kIndexGroup = QStringLiteral("カーソル"); // the first label of the か row

// Lets the window system map and paint the window before it is grabbed.
bool waitUntilShown(QWidget* window)
{
    QDeadlineTimer deadline(10000);
    while (!(window->windowHandle() && window->windowHandle()->isExposed())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (int i = 0; i < 20; ++i) // any repaint still queued after the expose
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return true;
}

bool save(QWidget* window, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (!waitUntilShown(window) || !window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "take_screenshots: could not take %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers);
    Vantrel* window = program.main.get();

    dictionary::showEntry(*program.finders, *dictionary::findByLabel(kShownTerm), kShownTerm);
    if (!save(window, folder, QStringLiteral("main-window.png")))
        return 1;

    program.finders->openIndex();
    SAKUIN* index = program.finders->indexWindow();
    index->jumpTo(kIndexGroup);
    if (!save(index, folder, QStringLiteral("index-window.png")))
        return 1;

    window->exitProgram();
    return 0;
}
