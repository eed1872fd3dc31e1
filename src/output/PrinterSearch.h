#pragma once

#include "PrintServerCheck.h"

// The seam through which the print command learns what the print server offers before the print
// dialog opens: the program asks the server, with a bounded wait while the windows keep working;
// tests put in their own answer.
class PrinterSearch {
public:
    virtual ~PrinterSearch() = default;

    virtual PrintServerCheck::Printers findPrinters();
};
