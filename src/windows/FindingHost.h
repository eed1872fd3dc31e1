#pragma once

#include "ShownTerm.h"

class QWidget;

// The main window as FindingWindows drives it: the window itself, for stacking and activation,
// its enabled state, and the term on show that the finding windows write and read.
class FindingHost : public ShownTerm {
public:
    virtual QWidget& hostWindow() = 0;
    // Enables or disables the whole main window; the focus it had comes back on enabling.
    virtual void setMainEnabled(bool enabled) = 0;
};
