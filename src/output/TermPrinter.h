#pragma once

#include <QString>

class QPrinter;

namespace TermPrinter {

// Prints the term on show as one document on `printer`: the headword, the reading and the
// explanation, one line each from the top left of the printable area. A line wider than the page
// wraps and goes on onto further pages if it must. Returns false when the printer fails; a job
// that fails after it began is aborted, so no half document reaches the printer.
bool printTerm(QPrinter& printer, const QString& headword, const QString& reading,
               const QString& explanation);

} // namespace TermPrinter
