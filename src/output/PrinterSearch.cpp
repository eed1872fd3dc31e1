/*
 * The program asks the print server through PrintServerCheck; tests override this.
 */
#include "PrinterSearch.h"

PrintServerCheck::Printers PrinterSearch::findPrinters()
{
    return PrintServerCheck::findPrinters();
}
