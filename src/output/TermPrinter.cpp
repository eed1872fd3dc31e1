#include "TermPrinter.h"

#include "CupsSubmission.h"
#include "PdfLayout.h"
#include "SafeFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>

namespace TermPrinter {

namespace {

const QString kDocumentName = QStringLiteral("Vantrel用語");

bool layOut(QFileDevice& out, const QPageLayout& layout, const QString& headword,
            const QString& reading, const QString& explanation)
{
    // Written bytes may wait in the device's buffer: only the flush shows a full disk.
    return PdfLayout::write(out, layout, kResolution, kDocumentName, headword, reading,
                            explanation) &&
           out.flush() && out.error() == QFileDevice::NoError;
}

// The document is made in memory (some tens of kilobytes) and written by the same writer as the
// text export, so that an existing file keeps its owner, group, mode, attributes and hard links,
// a special file is refused, and a failure leaves the old file as it was.
bool printToFile(const PrintSettings& settings, const QString& headword, const QString& reading,
                 const QString& explanation)
{
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly) ||
        !PdfLayout::write(pdf, pageLayout(settings), kResolution, kDocumentName, headword, reading,
                          explanation))
        return false;
    return !SafeFileWriter::write(settings.pdfFile, pdf.data());
}

bool printToQueue(const PrintSettings& settings, const QString& headword, const QString& reading,
                  const QString& explanation)
{
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/vantrel-print-XXXXXX.pdf"));
    if (!pdf.open() || !layOut(pdf, pageLayout(settings), headword, reading, explanation))
        return false;
    return CupsSubmission::submit(settings.destination(), pdf, kDocumentName, jobOptions(settings));
}

} // namespace

QPageLayout pageLayout(const PrintSettings& settings)
{
    QPageSize paper = PaperSize::fromKeyword(settings.media);
    if (!paper.isValid())
        paper = QPageSize(QPageSize::A4);
    return QPageLayout(paper, settings.orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

PrintOptions jobOptions(const PrintSettings& settings)
{
    PrintOptions options;
    if (!settings.media.isEmpty())
        options.emplaceBack("media", settings.media.toUtf8());
    if (settings.copies > 1) {
        options.emplaceBack("copies", QByteArray::number(settings.copies));
        if (settings.collate)
            options.emplaceBack("Collate", "True");
    }
    const bool portrait = settings.orientation == QPageLayout::Portrait;
    if (settings.sides) {
        switch (*settings.sides) {
        case PrintSettings::Sides::OneSided:
            options.emplaceBack("sides", "one-sided");
            break;
        case PrintSettings::Sides::LongEdge:
            options.emplaceBack("sides", "two-sided-long-edge");
            break;
        case PrintSettings::Sides::ShortEdge:
            options.emplaceBack("sides", "two-sided-short-edge");
            break;
        case PrintSettings::Sides::TwoSided:
            // Turned over the edge beside the lines' ends, the back pages stand upright.
            options.emplaceBack("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
            break;
        }
    }
    // The pages are drawn in the chosen orientation; the job states it as well. (A bare
    // "landscape" with an empty value would reach the scheduler as the boolean false.)
    if (!portrait)
        options.emplaceBack("orientation-requested", "4");
    if (settings.colourMode) {
        options.emplaceBack(
            "print-color-mode",
            *settings.colourMode == PrintSettings::ColourMode::Monochrome ? "monochrome" : "color");
    }
    return options;
}

bool printTerm(const PrintSettings& settings, const QString& headword, const QString& reading,
               const QString& explanation)
{
    if (!settings.pdfFile.isEmpty())
        return printToFile(settings, headword, reading, explanation);
    if (settings.queue.isEmpty())
        return false;
    return printToQueue(settings, headword, reading, explanation);
}

} // namespace TermPrinter
