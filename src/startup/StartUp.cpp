#include "StartUp.h"

#include "AfterFirstPaint.h"
#include "DrawnFrame.h"
#include "FindingWindows.h"
#include "FocusRing.h"
#include "JapaneseFontCheck.h"
#include "KeyActivation.h"
#include "ModalDialogs.h"
#include "OutsideRequests.h"
#include "UserLanguage.h"
#include "Vantrel.h"
#include "WindowFonts.h"
#include "WindowHints.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

StartedProgram::StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram::~StartedProgram() = default;

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept
{
    main = std::move(other.main);
    dialogs = std::move(other.dialogs);
    finders = std::exchange(other.finders, nullptr);
    requests = std::exchange(other.requests, nullptr);
    return *this;
}

namespace {

// The program's icon. Windows need only the small sizes; launchers take the large ones from the
// installed icon theme.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/vantrel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

StartedProgram startVantrel(Dialogs& systemDialogs, PrinterSearch& printers,
                            const std::optional<QString>& term)
{
    WindowFonts::installFontSubstitutions();
    FocusRing::install();
    if (WindowHints::onWayland())
        KeyActivation::install();
    QApplication::setApplicationName(QStringLiteral("Vantrel用語"));
    // The launcher's name: lets desktops match the windows to its name and icon.
    QApplication::setDesktopFileName(QStringLiteral(VANTREL_APP_ID));

    // Qt's own dialogs and context menus speak Japanese, like the rest of the program.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);

    StartedProgram program;
    program.dialogs = std::make_unique<ModalDialogs>(systemDialogs);
    Dialogs& dialogs = *program.dialogs;
    program.main = std::make_unique<Vantrel>(dialogs, printers);
    Vantrel* window = program.main.get();
    // The main window only reports what the user asked; FindingWindows answers it.
    auto* finders = new FindingWindows(*window, dialogs);
    QObject::connect(window, &Vantrel::indexRequested, finders, &FindingWindows::openIndex);
    QObject::connect(window, &Vantrel::searchRequested, finders, &FindingWindows::openSearch);
    QObject::connect(window, &Vantrel::exiting, finders, &FindingWindows::closeAll);
    // A main window taken away from outside ends the program as Exit does; whether a finding
    // window holds it disabled does not matter, since no window would be left to go back to.
    QObject::connect(finders, &FindingWindows::mainWindowTakenAway, window, &Vantrel::exitProgram);
    program.finders = finders;
    // Other programs' requests: nothing more is done once the program ends.
    program.requests = new OutsideRequests(*finders, *window, *program.dialogs);
    QObject::connect(window, &Vantrel::exiting, program.requests, &OutsideRequests::stop);

    DrawnFrame::adopt(window); // on Wayland, the frame the window system leaves to the program
    window->show();
    // The same icon on every window of the program, given once the main window is drawn: QIcon
    // decodes every file it is given at once, and the window system shows the icon when it comes.
    AfterFirstPaint::call(*window, [] { QApplication::setWindowIcon(programIcon()); });
    JapaneseFontCheck::warnIfMissing(dialogs, window, UserLanguage::isJapanese());
    if (term)
        finders->showTerm(*term);
    return program;
}
