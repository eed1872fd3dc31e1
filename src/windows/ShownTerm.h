#pragma once

#include "TermDisplay.h"

#include <QString>

// The term on show in the main window, as the search dialog sees it: it puts a hit on show
// through TermDisplay, empties the fields at every key typed, and reads the explanation back to
// tell a hit from a miss.
class ShownTerm : public dictionary::TermDisplay {
public:
    virtual void clearTerm() = 0;                     // empties Text1, Word and yomi
    virtual QString explanationText() const = 0;      // the text of Text1
};
