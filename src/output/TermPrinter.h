#pragma once

#include "PrintSettings.h"

#include <QString>

// The term on show printed as what the print dialog chose: a PDF file, or a job on a CUPS queue.
// Nothing here asks the print server on the calling thread: the page is drawn with QPdfWriter,
// and the job goes to CUPS through CupsSubmission, on a thread of its own.
namespace TermPrinter {

// The resolution the page is drawn at, in dots per inch.
inline constexpr int kResolution = 1200;

// The page the settings ask for: their paper (A4 when they name none that is known), their
// orientation, and margins of 10 points, as Qt's PDF output has them.
QPageLayout pageLayout(const PrintSettings& settings);

// The settings as CUPS job options: paper, copies and collation, sides, orientation and colour
// mode. What the settings leave open is not sent, so the destination's own options (a queue's
// defaults, an instance's saved options) apply to it.
PrintOptions jobOptions(const PrintSettings& settings);

// Prints the term on show as one document, laid out as PdfLayout does. A PDF file is written by
// SafeFileWriter as the text export is; a queue gets the job with jobOptions(). Returns true only
// when the file is complete or CUPS accepted the whole job; on false nothing of the document is
// left behind: no partial file, no queued job, an old file unchanged.
bool printTerm(const PrintSettings& settings, const QString& headword, const QString& reading,
               const QString& explanation);

} // namespace TermPrinter
