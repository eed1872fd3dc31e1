#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The plain records of a print, shared by the query of the print server (PrintServerCheck), the
// print dialog (the Dialogs seam in the platform layer) and the printout (TermPrinter). They hold
// no libcups type and no widget: what the server offered is copied out of libcups on the thread
// that asked it, and what the user chose goes back as values.

// Options by name, as the lp command's -o takes them ("sides" → "two-sided-long-edge").
using PrintOptions = QList<QPair<QByteArray, QByteArray>>;

// A destination's name as lp -d takes it: "queue", or "queue/instance".
inline QString destinationName(const QString& queue, const QString& instance)
{
    return instance.isEmpty() ? queue : queue + u'/' + instance;
}

// One destination as the print server offers it: a queue, or an instance of one (the queue with
// options saved under a name of its own, lpoptions -p QUEUE/NAME).
struct PrintDestination {
    QString queue;
    QString instance; // empty: the queue itself
    bool isDefault = false;
    QString description; // printer-info; may be empty
    // Every option that libcups gives for the destination: the server's defaults, with the
    // options saved for the queue or the instance over them.
    PrintOptions options;
    QStringList media;         // PWG media keywords the queue supports, in its order
    QString defaultMedia;      // the queue's default media keyword; may be empty
    QStringList sides;         // sides-supported; empty or "one-sided" alone: no duplex
    QString defaultSides;      // sides-default
    bool colour = false;       // print-color-mode-supported holds "color"
    QString defaultColourMode; // print-color-mode-default

    QString name() const { return destinationName(queue, instance); }
    // The value of an option; empty when the destination has none of that name.
    QByteArray option(const QByteArray& name) const
    {
        for (const auto& [key, value] : options) {
            if (key == name)
                return value;
        }
        return {};
    }
};

// What the user chose in the print dialog.
struct PrintSettings {
    enum class Sides {
        OneSided,
        LongEdge,  // two-sided, turned over the long edge
        ShortEdge, // two-sided, turned over the short edge
        TwoSided,  // two-sided, over the edge that suits the orientation
    };
    enum class ColourMode { Colour, Monochrome };

    // A queue and its instance, or else a PDF file: exactly one of the two is set.
    QString queue;
    QString instance;
    QString pdfFile;
    // A PWG media keyword the queue offered ("iso_a4_210x297mm"); empty: the destination's own.
    QString media;
    std::optional<Sides> sides;           // nothing: the destination's own
    std::optional<ColourMode> colourMode; // nothing: the destination's own
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool collate = true; // only means something with two copies or more

    QString destination() const { return destinationName(queue, instance); }
};

namespace PaperSize {

// The page size that a PWG self-describing media keyword names ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "custom_182.74x256.47mm_182.74x256.47mm"): the standard size within
// Qt's fuzzy match, or a custom size; an invalid QPageSize for a keyword without dimensions.
QPageSize fromKeyword(const QString& keyword);

} // namespace PaperSize
