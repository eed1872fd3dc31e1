#pragma once

#include "PrintServerCheck.h"

// The seam through which the print command learns whether the print server offers a printer
// before anything opens the print dialog or makes a QPrinter. The program asks the server, with a
// bounded wait while the windows keep working; tests put in their own answer.
class PrinterSearch {
public:
    virtual ~PrinterSearch() = default;

    virtual PrintServerCheck::Result findPrinters();
};
