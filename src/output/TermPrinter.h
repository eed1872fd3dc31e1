#pragma once

#include <QString>

#include <memory>

class QPrinter;

namespace TermPrinter {

// The printer that the print dialog starts from: high resolution, the document named after the
// program. Qt asks the print server for its default printer while it is made, on this thread and
// without a limit: make it only once PrinterSearch has found the server answering.
std::unique_ptr<QPrinter> makePrinter();

// Prints the term on show as one document to what the print dialog chose in `printer`, laid out
// as PdfLayout does, in the printer's page layout and resolution. A printer with an output file
// name gets a PDF there, written by SafeFileWriter as the text export is; any other goes
// to its CUPS queue with the copies, page size and other settings chosen in the dialog. Returns
// true only when the file is complete or CUPS accepted the whole job; on false nothing of the
// document is left behind: no partial file, no queued job, an old file unchanged.
bool printTerm(const QPrinter& printer, const QString& headword, const QString& reading,
               const QString& explanation);

} // namespace TermPrinter
