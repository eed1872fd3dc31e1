#pragma once

#include "TermDisplay.h"

#include <QString>

// The term on show, as the finding windows see it: a hit is put on show through TermDisplay, the
// search box empties the fields at every key typed, and the search reads the explanation back to
// tell a hit from a miss.
class ShownTerm : public dictionary::TermDisplay {
public:
    virtual void clearTerm() = 0;                // empties Text1, Word and yomi
    virtual QString explanationText() const = 0; // the text of Text1
};
