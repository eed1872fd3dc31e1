// Start-up probe: the program's own start-up, ended as soon as its main window is first painted.

#include "FirstPaint.h"
#include "StartUp.h"
#include "SystemDialogs.h"
#include "Vantrel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint painted;
    SystemDialogs dialogs;
    const StartedProgram program = startVantrel(dialogs);
    return QApplication::exec();
}
