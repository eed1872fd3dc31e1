/*
 * Builds and runs the print dialog over the destinations the print server offered, with a PDF file
 * as the last entry of the printer list, and reads the user's choice back through settings(). Each
 * change of printer calls chooseDestination(), which refills the paper, sides and colour lists
 * from that destination's offers and its saved options, and records the start index of sides and
 * colour. settings() sends sides and colour mode only where the user moved them from those start
 * indexes. updateButtons() runs after every relevant edit and keeps Print usable only for a
 * printer or a non-blank file name.
 */
#include "PrintDialog.h"

#include "NameOnlyIconProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using Sides = PrintSettings::Sides;
using ColourMode = PrintSettings::ColourMode;

// The paper sizes offered for a PDF file, A4 first.
const QStringList kFilePaper = {
    QStringLiteral("iso_a4_210x297mm"),  QStringLiteral("iso_a3_297x420mm"),
    QStringLiteral("iso_a5_148x210mm"),  QStringLiteral("jis_b4_257x364mm"),
    QStringLiteral("jis_b5_182x257mm"),  QStringLiteral("na_letter_8.5x11in"),
    QStringLiteral("na_legal_8.5x14in"),
};

// A paper size as the user reads it: its name and its size in millimetres, so that the two B5
// sizes (ISO and JIS) cannot be taken for each other.
QString paperName(const QString& keyword)
{
    // A keyword that PaperSize cannot read is shown as it stands.
    const QPageSize size = PaperSize::fromKeyword(keyword);
    if (!size.isValid())
        return keyword;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QString name =
        size.id() == QPageSize::Custom ? QStringLiteral("その他の用紙") : size.name();
    // Millimetres are rounded: a size of 8.5 × 11 inches is 215.9 × 279.4 mm and reads 216 × 279
    // mm.
    QString text = QStringLiteral("%1（%2 × %3 mm）")
                       .arg(name)
                       .arg(qRound(mm.width()))
                       .arg(qRound(mm.height()));
    // Keywords of borderless paper get a suffix, so they differ from the same size with margins.
    if (keyword.contains(QLatin1String("fullbleed")) ||
        keyword.contains(QLatin1String("borderless")))
        text += QStringLiteral("、縁なし");
    return text;
}

// The page size that a saved "media" option names: a PWG keyword, or a driver's name for a
// standard size ("A4", "ISOB5").
QPageSize savedPaper(const QString& value)
{
    // A size that the keyword names, or an empty value, is returned at once; an empty value gives
    // an invalid size.
    const QPageSize size = PaperSize::fromKeyword(value);
    if (size.isValid() || value.isEmpty())
        return size;
    // Otherwise the value is compared, ignoring case, with Qt's key for every page size id, so a
    // driver's "a4" finds the A4 id.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageSize = QPageSize::PageSizeId(id);
        if (QPageSize::key(pageSize).compare(value, Qt::CaseInsensitive) == 0)
            return QPageSize(pageSize);
    }
    // No match: an invalid size, which fillPaper takes as nothing to look for.
    return {};
}

// Anything but the two two-sided keywords, an empty value included, counts as one-sided; TwoSided
// never comes from here.
Sides sidesOf(const QByteArray& value)
{
    if (value == "two-sided-long-edge")
        return Sides::LongEdge;
    if (value == "two-sided-short-edge")
        return Sides::ShortEdge;
    return Sides::OneSided;
}

// A control named for the tests (its object name) and for screen readers.
template <typename Control>
Control* named(Control* control, const char* name, const QString& spoken)
{
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(spoken);
    return control;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The printer list's indexes 0 to n-1 are the n destinations in their given order; index n is the
// PDF file, which destination() turns into nullptr.
PrintDialog::PrintDialog(const QList<PrintDestination>& destinations, QWidget* parent)
    : QDialog(parent)
    , m_destinations(destinations)
{
    setObjectName(QStringLiteral("CommonDialog1"));
    setWindowTitle(QStringLiteral("印刷"));
    setAccessibleName(QStringLiteral("印刷"));
    setAccessibleDescription(QStringLiteral("表示中の用語を印刷するプリンターと設定を選びます。"));

    m_printer = named(new QComboBox(this), "printer", QStringLiteral("プリンター"));
    m_printer->setAccessibleDescription(QStringLiteral(
        "印刷先のプリンターです。最初が既定のプリンター、最後は PDF ファイルです。"));
    for (const PrintDestination& d : std::as_const(m_destinations)) {
        QString text = d.name();
        if (d.isDefault)
            text += QStringLiteral("（既定）");
        m_printer->addItem(text);
    }
    m_printer->addItem(QStringLiteral("PDF ファイル"));

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAccessibleDescription(QStringLiteral("選んだプリンターの説明です。"));
    m_saved = new QLabel(this);
    m_saved->setObjectName(QStringLiteral("saved"));
    m_saved->setTextFormat(Qt::PlainText);
    m_saved->setWordWrap(true);
    m_saved->setAccessibleDescription(QStringLiteral("このインスタンスに保存された設定です。"));

    m_file = named(new QLineEdit(QDir::home().filePath(QStringLiteral("Vantrel用語.pdf")), this),
                   "file", QStringLiteral("ファイル名"));
    m_file->setAccessibleDescription(QStringLiteral("PDF ファイルの保存先です。"));
    m_browse =
        named(new QPushButton(QStringLiteral("参照..."), this), "browse", QStringLiteral("参照"));
    m_browse->setAutoDefault(false);
    m_browse->setAccessibleDescription(QStringLiteral("PDF ファイルの保存先を選びます。"));

    m_paper = named(new QComboBox(this), "paper", QStringLiteral("用紙サイズ"));
    m_orientation = named(new QComboBox(this), "orientation", QStringLiteral("印刷の向き"));
    m_orientation->addItem(QStringLiteral("縦"), int(QPageLayout::Portrait));
    m_orientation->addItem(QStringLiteral("横"), int(QPageLayout::Landscape));
    m_sides = named(new QComboBox(this), "sides", QStringLiteral("両面印刷"));
    m_colour = named(new QComboBox(this), "colour", QStringLiteral("カラー"));
    m_copies = named(new QSpinBox(this), "copies", QStringLiteral("部数"));
    // The same bounds as the qBound on a saved copies option.
    m_copies->setRange(1, 999);
    m_collate = named(new QCheckBox(QStringLiteral("部単位で印刷"), this), "collate",
                      QStringLiteral("部単位で印刷"));
    m_collate->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    m_print = named(buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole),
                    "print", QStringLiteral("印刷"));
    // Browse and Cancel are no auto-default buttons, so Enter in any field presses Print.
    m_print->setDefault(true);
    QPushButton* cancel =
        named(buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole),
              "cancel", QStringLiteral("キャンセル"));
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(caption(QStringLiteral("プリンター："), m_printer, this), m_printer);
    form->addRow(QString(), m_description);
    form->addRow(QString(), m_saved);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    form->addRow(caption(QStringLiteral("ファイル名："), m_file, this), fileRow);
    form->addRow(caption(QStringLiteral("用紙サイズ："), m_paper, this), m_paper);
    form->addRow(caption(QStringLiteral("印刷の向き："), m_orientation, this), m_orientation);
    form->addRow(caption(QStringLiteral("両面印刷："), m_sides, this), m_sides);
    form->addRow(caption(QStringLiteral("カラー："), m_colour, this), m_colour);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(m_collate);
    copiesRow->addStretch(1);
    form->addRow(caption(QStringLiteral("部数："), m_copies, this), copiesRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected before the first fill, so chooseDestination(0) and its updateButtons() already
    // find the signals in place.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &PrintDialog::chooseDestination);
    connect(m_copies, &QSpinBox::valueChanged, this, &PrintDialog::updateButtons);
    connect(m_file, &QLineEdit::textChanged, this, &PrintDialog::updateButtons);
    connect(m_browse, &QPushButton::clicked, this, &PrintDialog::browse);
    // Index 0 is the first destination, or the PDF file when the server offered none.
    chooseDestination(0);
    m_printer->setFocus();
}

// nullptr for the PDF entry, and for an empty list (index -1).
const PrintDestination* PrintDialog::destination() const
{
    const int index = m_printer->currentIndex();
    return index >= 0 && index < m_destinations.size() ? &m_destinations[index] : nullptr;
}

// The index passed in goes unused; the combo's current index is read again through destination().
void PrintDialog::chooseDestination(int)
{
    const PrintDestination* d = destination();
    m_file->setEnabled(!d);
    m_browse->setEnabled(!d);
    m_sides->clear();
    m_colour->clear();
    // Reset before the lists are refilled; the PDF branch leaves them at -1.
    m_startSides = m_startColour = -1;
    // A PDF file takes one side and colour and one copy, so those controls are fixed and disabled;
    // updateButtons() disables collate since there is no destination.
    if (!d) {
        m_description->setText(QStringLiteral("PDF ファイルに書き出します。"));
        m_saved->clear();
        m_saved->hide();
        fillPaper(kFilePaper, kFilePaper.first());
        m_orientation->setCurrentIndex(0);
        m_sides->addItem(QStringLiteral("片面"), int(Sides::OneSided));
        m_colour->addItem(QStringLiteral("カラー"), int(ColourMode::Colour));
        m_copies->setValue(1);
        for (QWidget* w : {static_cast<QWidget*>(m_sides), static_cast<QWidget*>(m_colour),
                           static_cast<QWidget*>(m_copies)})
            w->setEnabled(false);
        updateButtons();
        return;
    }

    // Without a description the queue name is shown.
    QString description = d->description.isEmpty() ? d->queue : d->description;
    if (d->isDefault)
        description += QStringLiteral("（既定のプリンター）");
    m_description->setText(description);
    m_description->setAccessibleName(description);

    // An instance's saved options: what it has that its queue has not.
    QStringList saved;
    // Only an instance lists saved options: those differing from its queue's own entry (same
    // queue, no instance). With options copies=2 and media=A4 against a queue with media=A4, only
    // "copies=2" shows; without a queue entry, every option shows.
    if (!d->instance.isEmpty()) {
        const auto queue = std::find_if(
            m_destinations.cbegin(), m_destinations.cend(), [d](const PrintDestination& other) {
                return other.queue == d->queue && other.instance.isEmpty();
            });
        for (const auto& [name, value] : d->options) {
            if (queue == m_destinations.cend() || queue->option(name) != value)
                saved.append(QString::fromUtf8(name + '=' + value));
        }
    }
    m_saved->setText(saved.isEmpty()
                         ? QString()
                         : QStringLiteral("保存された設定：") + saved.join(QStringLiteral("、")));
    m_saved->setAccessibleName(m_saved->text());
    m_saved->setVisible(!saved.isEmpty());

    // The saved media option goes first, else the destination's default.
    const QByteArray media = d->option("media");
    fillPaper(d->media, media.isEmpty() ? d->defaultMedia : QString::fromUtf8(media));
    const QByteArray orientation = d->option("orientation-requested");
    // IPP's orientation values 4 (landscape) and 5 (reverse landscape) pick Landscape; any other
    // value, or none, Portrait.
    m_orientation->setCurrentIndex(orientation == "4" || orientation == "5" ? 1 : 0);

    // One-sided is always offered; each two-sided way only where the destination lists it, and "as
    // the orientation" only where both are.
    m_sides->addItem(QStringLiteral("片面"), int(Sides::OneSided));
    const bool longEdge = d->sides.contains(QStringLiteral("two-sided-long-edge"));
    const bool shortEdge = d->sides.contains(QStringLiteral("two-sided-short-edge"));
    if (longEdge)
        m_sides->addItem(QStringLiteral("両面（長辺とじ）"), int(Sides::LongEdge));
    if (shortEdge)
        m_sides->addItem(QStringLiteral("両面（短辺とじ）"), int(Sides::ShortEdge));
    if (longEdge && shortEdge)
        m_sides->addItem(QStringLiteral("両面（向きに合わせる）"), int(Sides::TwoSided));
    QByteArray sides = d->option("sides");
    if (sides.isEmpty())
        sides = d->defaultSides.toUtf8();
    // A saved way the destination does not offer falls back to index 0: "two-sided-short-edge" on
    // a long-edge-only printer starts at one-sided.
    m_startSides = qMax(0, m_sides->findData(int(sidesOf(sides))));
    m_sides->setCurrentIndex(m_startSides);
    m_sides->setEnabled(m_sides->count() > 1);

    // Colour is offered only on a colour destination; monochrome always, so a monochrome printer
    // has one disabled entry.
    if (d->colour)
        m_colour->addItem(QStringLiteral("カラー"), int(ColourMode::Colour));
    m_colour->addItem(QStringLiteral("モノクロ"), int(ColourMode::Monochrome));
    // Without print-color-mode, a driver's ColorModel decides by its wording: "Gray" lowercases to
    // "gray" and means monochrome.
    QByteArray mode = d->option("print-color-mode");
    if (mode.isEmpty()) {
        const QByteArray model = d->option("ColorModel").toLower();
        if (model.contains("gray") || model.contains("grey") || model.contains("mono") ||
            model.contains("black"))
            mode = "monochrome";
    }
    if (mode.isEmpty())
        mode = d->defaultColourMode.toUtf8();
    // Any value but "monochrome" means colour; on a monochrome printer findData then fails and
    // index 0, monochrome, is taken.
    const ColourMode colour = mode == "monochrome" ? ColourMode::Monochrome : ColourMode::Colour;
    m_startColour = qMax(0, m_colour->findData(int(colour)));
    m_colour->setCurrentIndex(m_startColour);
    m_colour->setEnabled(m_colour->count() > 1);

    m_copies->setEnabled(true);
    // A missing or unreadable option reads as 0 and becomes 1; "5000" becomes 999.
    m_copies->setValue(qBound(1, d->option("copies").toInt(), 999));
    updateButtons();
}

void PrintDialog::fillPaper(const QStringList& media, const QString& preferred)
{
    m_paper->clear();
    for (const QString& keyword : media)
        m_paper->addItem(paperName(keyword), keyword);
    // No offers: one entry with empty data, so settings() sends an empty media and the printer
    // uses its own.
    if (media.isEmpty())
        m_paper->addItem(QStringLiteral("プリンターの既定"), QString());
    // An exact keyword first; then a saved name of another form, such as "A4" against an offered
    // "iso_a4_210x297mm".
    int index = m_paper->findData(preferred);
    if (index < 0) { // a saved name of another form: the first offer of the same size
        const QPageSize wanted = savedPaper(preferred);
        // An invalid wanted size skips the search, leaving index at -1.
        for (int i = 0; wanted.isValid() && i < media.size() && index < 0; ++i) {
            if (PaperSize::fromKeyword(media[i]).isEquivalentTo(wanted))
                index = i;
        }
    }
    // Nothing found selects the first offer.
    m_paper->setCurrentIndex(qMax(0, index));
}

void PrintDialog::updateButtons()
{
    // Collating matters only for a printer and more than one copy.
    m_collate->setEnabled(destination() && m_copies->value() > 1);
    // Blank or whitespace-only file names leave Print disabled for the PDF entry.
    m_print->setEnabled(destination() || !m_file->text().trimmed().isEmpty());
}

void PrintDialog::browse()
{
    NameOnlyIconProvider icons; // outlives the dialog, which only borrows it
    QFileDialog dialog(this, QStringLiteral("PDF ファイルの保存先"));
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is not asked about here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(
        {QStringLiteral("PDF ファイル (*.pdf)"), QStringLiteral("すべてのﾌｧｲﾙ (*)")});
    dialog.selectFile(m_file->text());
    // Setting the text fires textChanged, which runs updateButtons().
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(dialog.selectedFiles().first());
}

PrintSettings PrintDialog::settings() const
{
    PrintSettings s;
    const PrintDestination* d = destination();
    // A printer gets queue, instance, copies and collate; sides and colour only when changed from
    // their start index, otherwise they keep PrintSettings' own defaults.
    if (d) {
        s.queue = d->queue;
        s.instance = d->instance;
        s.copies = m_copies->value();
        s.collate = m_collate->isChecked();
        if (m_sides->currentIndex() != m_startSides)
            s.sides = Sides(m_sides->currentData().toInt());
        if (m_colour->currentIndex() != m_startColour)
            s.colourMode = ColourMode(m_colour->currentData().toInt());
    } else {
        // The PDF path gets only the trimmed file name of the settings read from the controls;
        // copies and the rest stay at their defaults.
        s.pdfFile = m_file->text().trimmed();
    }
    // Both paths take the paper keyword, empty for the printer's default, and the orientation.
    s.media = m_paper->currentData().toString();
    s.orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
    return s;
}
