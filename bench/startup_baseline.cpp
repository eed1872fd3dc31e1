// Start-up baseline: the least a Qt Widgets program with a Japanese window does (a main window
// with a one-item menu bar and one label in the program's gothic face), ended at its first paint.
// The window has the program's size, 631 x 409 below the menu bar, so that both paint as much.

#include "FirstPaint.h"
#include "WindowFonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint painted;
    WindowFonts::installFontSubstitutions();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("ファイル"));
    auto* label = new QLabel(QStringLiteral("パソコン用語の辞書です。"), &window);
    label->setFont(WindowFonts::font(WindowFonts::kGothic, 14.25));
    label->setFixedSize(631, 409);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}
