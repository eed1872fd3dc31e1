#pragma once

#include <QString>

#include <string_view>

class QWidget;

// The main window as the finding windows' controller drives it: the window itself, for stacking
// and activation, its enabled state, and its display fields, the one record of the term on show.
class FindingHost {
public:
    virtual ~FindingHost() = default;

    virtual QWidget& hostWindow() = 0;
    // Enables or disables the whole main window; the focus it had comes back on enabling.
    virtual void setMainEnabled(bool enabled) = 0;

    virtual void setHeadwordText(std::u16string_view text) = 0;    // Word
    virtual void setReadingText(std::u16string_view text) = 0;     // yomi
    virtual void setExplanationText(std::u16string_view text) = 0; // Text1
    virtual void clearTerm() = 0;                                  // empties Text1, Word and yomi
    virtual QString explanationText() const = 0;                   // the text of Text1
    // Tells a screen reader the term on show, whose explanation has the focus after a hit.
    virtual void announceTerm() = 0;
};
