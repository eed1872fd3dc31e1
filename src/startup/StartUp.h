#pragma once

#include <QString>

#include <memory>
#include <optional>

class Dialogs;
class FindingWindows;
class ModalDialogs;
class OutsideRequests;
class PrinterSearch;
class Vantrel;

// The started program: the program's dialogs, counted, the main window, and the controller of the
// finding windows and the receiver of other programs' requests, which live as child objects of
// the main window and go with it.
struct StartedProgram {
    StartedProgram();
    StartedProgram(StartedProgram&&) noexcept;
    StartedProgram& operator=(StartedProgram&&) noexcept; // the old windows go before their dialogs
    ~StartedProgram();
    std::unique_ptr<ModalDialogs> dialogs; // outlives the windows that use it
    std::unique_ptr<Vantrel> main;
    FindingWindows* finders = nullptr;
    OutsideRequests* requests = nullptr;
};

// The program's start-up: prepares fonts, puts the main window and the finding
// windows' controller together, then opens the main window alone at its place, and says so once
// when no installed font covers Japanese. A `term` from the command line is then looked up as the
// search dialog looks up the same text typed into its box: a hit is put on show, a miss gives the
// search dialog's not-found message over the main window. main() calls it, and so do the start-up
// benchmark and the tests.
// The dialogs and the print server's list of printers are asked through `dialogs` and `printers`;
// the windows reach `dialogs` through the program's ModalDialogs, so that requests from other
// programs wait while one is open.
StartedProgram startVantrel(Dialogs& dialogs, PrinterSearch& printers,
                            const std::optional<QString>& term = std::nullopt);
