#pragma once

#include <QString>

class QIODevice;
class QPageLayout;

namespace PdfLayout {

// Writes the term on show to `out` as a PDF document with the given page layout and resolution:
// the headword, the reading and the explanation, one line each from the top left of the printable
// area. A line wider than the page wraps and goes on onto further pages if it must. Returns false
// when the document could not be drawn; whether its bytes reached `out` is for the caller to check.
bool write(QIODevice& out, const QPageLayout& pageLayout, int resolution, const QString& title,
           const QString& headword, const QString& reading, const QString& explanation);

} // namespace PdfLayout
