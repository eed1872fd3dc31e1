#include "PrinterSearch.h"

PrintServerCheck::Result PrinterSearch::findPrinters()
{
    return PrintServerCheck::findPrinters();
}
