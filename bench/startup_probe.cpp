// Start-up probe: the program's own start-up, ended as soon as its main window is first painted.

#include "FirstPaint.h"
#include "ui/Application.h"
#include "ui/SystemDialogs.h"
#include "ui/Vantrel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint painted;
    SystemDialogs dialogs;
    const auto window = startVantrel(dialogs);
    return QApplication::exec();
}
