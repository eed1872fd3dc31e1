#include "ui/Application.h"
#include "ui/SystemDialogs.h"
#include "ui/Vantrel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SystemDialogs dialogs;
    const auto window = startVantrel(dialogs);
    return QApplication::exec();
}
