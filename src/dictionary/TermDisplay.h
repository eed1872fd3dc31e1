#pragma once

#include "TermEntry.h"

#include <string_view>

namespace dictionary {

// Where a found term goes on show: the three display fields, and the finding step that found it.
// The windows implement it, which keeps this library free of widget code; tests implement it to
// watch the order of the steps.
class TermDisplay {
public:
    virtual ~TermDisplay() = default;

    virtual void setHeadwordText(std::u16string_view text) = 0;    // the field Word
    virtual void setReadingText(std::u16string_view text) = 0;     // the label yomi
    virtual void setExplanationText(std::u16string_view text) = 0; // the field Text1
    // Ends the finding step: the index window, if shown, is hidden (not destroyed), and the main
    // window takes input again.
    virtual void endFinding() = 0;
};

// Puts a found entry on show, with shownText (the label or the typed headword that found it)
// as the headword, and ends the finding step. Cannot fail.
void showEntry(TermDisplay& display, const TermEntry& entry, std::u16string_view shownText);

} // namespace dictionary
