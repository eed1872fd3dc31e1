// Start-up probe: the program's own start-up, ended as soon as its main window is first painted.

#include "FirstPaint.h"
#include "PrinterSearch.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "Vantrel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint painted;
    SystemDialogs dialogs;
    PrinterSearch printers;
    const StartedProgram program = startVantrel(dialogs, printers);
    return QApplication::exec();
}
