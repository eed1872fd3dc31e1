#pragma once

#include <memory>

class Dialogs;
class Vantrel;

// The program's start-up: prepares fonts and the icon, then opens the main window alone at its
// place, and says so once when no installed font covers Japanese. main() calls it, and so do the
// start-up benchmark and the tests.
std::unique_ptr<Vantrel> startVantrel(Dialogs& dialogs);
