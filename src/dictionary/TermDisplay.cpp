#include "TermDisplay.h"

namespace dictionary {

void showEntry(TermDisplay& display, const TermEntry& entry, std::u16string_view shownText)
{
    display.setHeadwordText(shownText);
    display.setReadingText(entry.reading); // an empty reading blanks the field
    display.setExplanationText(entry.explanation);
    display.endFinding();
}

} // namespace dictionary
