#include "TermPrinter.h"

#include "CupsSubmission.h"
#include "PdfLayout.h"
#include "SafeFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

namespace TermPrinter {

namespace {

// The print engine property in which Qt's print dialog leaves the CUPS job options the user chose
// (page ranges, pages per sheet, banners, job priority, ...) as name, value, name, value.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The dialog's settings as CUPS job options, the way Qt's own CUPS print engine passes them.
CupsSubmission::Options cupsOptions(const QPrinter& printer)
{
    CupsSubmission::Options options;
    const QPageLayout layout = printer.pageLayout();
    const QByteArray media = layout.pageSize().key().toUtf8();
    if (!media.isEmpty())
        options.emplaceBack("media", media);
    if (printer.copyCount() > 1) {
        options.emplaceBack("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplaceBack("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplaceBack("sides", layout.orientation() == QPageLayout::Portrait
                                         ? "two-sided-long-edge"
                                         : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    // The pages are drawn in the chosen orientation; the job states it as well. (A bare
    // "landscape" with an empty value would reach the scheduler as the boolean false.)
    if (layout.orientation() == QPageLayout::Landscape)
        options.emplaceBack("orientation-requested", "4");
    if (printer.colorMode() == QPrinter::GrayScale)
        options.emplaceBack("print-color-mode", "monochrome");
    const QStringList chosen = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplaceBack(chosen[i].toUtf8(), chosen[i + 1].toUtf8());
    return options;
}

bool layOut(QFileDevice& out, const QPrinter& printer, const QString& headword,
            const QString& reading, const QString& explanation)
{
    // Written bytes may wait in the device's buffer: only the flush shows a full disk.
    return PdfLayout::write(out, printer.pageLayout(), printer.resolution(), printer.docName(),
                            headword, reading, explanation) &&
           out.flush() && out.error() == QFileDevice::NoError;
}

// The document is made in memory (some tens of kilobytes) and written by the same writer as the
// text export, so that an existing file keeps its owner, group, mode, attributes and hard links,
// a special file is refused, and a failure leaves the old file as it was.
bool printToFile(const QPrinter& printer, const QString& headword, const QString& reading,
                 const QString& explanation)
{
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly) ||
        !PdfLayout::write(pdf, printer.pageLayout(), printer.resolution(), printer.docName(),
                          headword, reading, explanation))
        return false;
    return !SafeFileWriter::write(printer.outputFileName(), pdf.data());
}

bool printToQueue(const QPrinter& printer, const QString& headword, const QString& reading,
                  const QString& explanation)
{
    if (printer.printerName().isEmpty())
        return false;
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/vantrel-print-XXXXXX.pdf"));
    if (!pdf.open() || !layOut(pdf, printer, headword, reading, explanation))
        return false;
    return CupsSubmission::submit(printer.printerName(), pdf, printer.docName(),
                                  cupsOptions(printer));
}

} // namespace

std::unique_ptr<QPrinter> makePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Vantrel用語"));
    return printer;
}

bool printTerm(const QPrinter& printer, const QString& headword, const QString& reading,
               const QString& explanation)
{
    if (!printer.outputFileName().isEmpty())
        return printToFile(printer, headword, reading, explanation);
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return false; // a PDF printer without a file to write to
    return printToQueue(printer, headword, reading, explanation);
}

} // namespace TermPrinter
