// Printing the term on show: the print dialog's cancel and failures, a print that runs through,
// the printed page itself, read back from the PDF output, and the program's print dialog driven
// by keys.

#include "PdfLayout.h"
#include "PdfText.h"
#include "PrintDialog.h"
#include "ProgramFixture.h"
#include "TermPrinter.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

QString printToPdf(const QString& path, const QString& headword, const QString& reading,
                   const QString& explanation)
{
    PrintSettings settings;
    settings.pdfFile = path;
    if (!TermPrinter::printTerm(settings, headword, reading, explanation))
        return QStringLiteral("<print failed>");
    return PdfText::layoutText(path);
}

// A keystroke in the print dialog: the control by its name, and the key.
struct Keystroke {
    const char* control;
    int key;
    QString text; // typed instead of the key when not empty
};
using Keystrokes = QList<Keystroke>;

// What the print server offered in the dialog tests: a default queue without two-sided printing
// or colour, and a queue that has both with an instance of it with saved options.
QList<PrintDestination> offeredDestinations()
{
    PrintDestination office;
    office.queue = "Office";
    office.isDefault = true;
    office.description = "事務室のプリンター";
    office.media = QStringList{"iso_a4_210x297mm", "jis_b5_182x257mm"};
    office.defaultMedia = "iso_a4_210x297mm";
    office.sides = QStringList{"one-sided"};
    office.defaultColourMode = "monochrome";
    PrintDestination colour;
    colour.queue = "Colour";
    colour.media = QStringList{"na_letter_8.5x11in", "iso_a4_210x297mm", "iso_a5_148x210mm"};
    colour.defaultMedia = "na_letter_8.5x11in";
    colour.sides = QStringList{"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    colour.defaultSides = "one-sided";
    colour.colour = true;
    colour.defaultColourMode = "color";
    colour.options = {{"print-color-mode", "color"}, {"job-priority", "50"}};
    PrintDestination instance = colour;
    instance.instance = "draft";
    instance.options = {{"print-color-mode", "color"},
                        {"job-priority", "50"},
                        {"sides", "two-sided-short-edge"},
                        {"number-up", "2"},
                        {"media", "A5"}};
    return {office, colour, instance};
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void cancelShowsTheMessage();
    void printerFailureShowsTheMessage();
    void printThatRunsThroughShowsNothing();
    void pageContent_data();
    void pageContent();
    void longTextGoesOnToFurtherPages();
    void smallPageKeepsEveryLine_data();
    void smallPageKeepsEveryLine();
    void printDialog_data();
    void printDialog();
    void printDialogSpeaksJapanese();
};

void PrintingTest::cancelShowsTheMessage()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.acceptPrint = false;
    QTest::keyClick(p.main.get(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(p.dialogs.printDialogs, 1);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel印刷");
    QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
}

void PrintingTest::printerFailureShowsTheMessage()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.dialogs.acceptPrint = true;
    p.dialogs.choosePrinterWith = [](PrintSettings& settings) {
        settings = PrintSettings();
        settings.pdfFile = "/no/such/folder/out.pdf"; // the output cannot start
    };
    p.action("print")->trigger();
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, "Vantrel印刷");
    QCOMPARE(p.dialogs.messages[0].text, "印刷処理を中断します");
}

void PrintingTest::printThatRunsThroughShowsNothing()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"外字"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    {
        QFile old(pdf); // a longer file that the printout replaces as a whole
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write(QByteArray(1 << 20, 'x')) == 1 << 20);
    }
    p.dialogs.acceptPrint = true;
    p.dialogs.choosePrinterWith = [&](PrintSettings& settings) {
        settings = PrintSettings();
        settings.pdfFile = pdf;
    };
    p.action("print")->trigger();
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});
    QVERIFY(QFileInfo(pdf).size() < 1 << 20);
    QCOMPARE(PdfText::pages(pdf), 1);
    QVERIFY(PdfText::text(pdf).startsWith("外字\n"));
    QCOMPARE(p.main->headwordText(), "外字");
    QVERIFY(p.main->isEnabled());
}

void PrintingTest::pageContent_data()
{
    QTest::addColumn<QString>("label"); // empty: no term on show
    QTest::newRow("with reading") << "CAD";
    QTest::newRow("without reading") << "外字";
    QTest::newRow("no term on show") << "";
    QTest::newRow("SIMM, the longest") << "SIMM";
    QTest::newRow("PENTIUMⅡ") << "PENTIUMⅡ";
}

void PrintingTest::pageContent()
{
    QFETCH(QString, label);
    QString headword, reading, explanation;
    if (!label.isEmpty()) {
        const dictionary::TermEntry* e = dictionary::findByLabel(toView(label));
        QVERIFY(e);
        headword = label;
        reading = toQString(e->reading);
        explanation = toQString(e->explanation);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    const QString text = printToPdf(pdf, headword, reading, explanation);
    QCOMPARE(PdfText::pages(pdf), 1);
    // One page: its lines, each ended by a line feed, then the form feed that ends the page.
    QVERIFY2(text.endsWith("\n\f") || text == "\f", qPrintable(text));
    QStringList lines = text.chopped(1).split('\n');
    lines.removeLast();
    if (label.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(text)); // three empty lines leave no text
        return;
    }
    // Line by line: the headword, the reading (an empty line when there is none), then the
    // explanation, which may wrap onto further lines but loses nothing and has no gap.
    QCOMPARE(lines.value(0), headword);
    QCOMPARE(lines.value(1), reading);
    const QStringList explanationLines = lines.mid(2);
    QVERIFY(!explanationLines.isEmpty());
    QVERIFY2(!explanationLines.contains(QString()), qPrintable(text));
    QString rest = explanationLines.join(QString());
    // The font draws "～" and "〜" with one glyph, which pdftotext reads back as "〜".
    rest.replace(u'〜', u'～');
    QCOMPARE(rest.remove(' '), QString(explanation).remove(' '));
    if (label == "SIMM")
        QVERIFY(explanationLines.size() > 3); // wrapped to the page width
}

void PrintingTest::longTextGoesOnToFurtherPages()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    QString explanation;
    for (int i = 0; i < 300; ++i)
        explanation += QStringLiteral("第%1文。長い説明もページの幅で折り返す。").arg(i);
    const QString text = printToPdf(pdf, "LONG", "ロング", explanation);
    QVERIFY(PdfText::pages(pdf) > 1);
    QString joined = text;
    joined.remove('\n').remove('\f').remove(' ');
    QVERIFY(joined.contains(QString(explanation).remove(' ')));
}

void PrintingTest::smallPageKeepsEveryLine_data()
{
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("A7") << QPageSize(QPageSize::A7) << QPageLayout::Portrait;
    QTest::newRow("A8 landscape") << QPageSize(QPageSize::A8) << QPageLayout::Landscape;
    QTest::newRow("30 x 40 mm") << QPageSize(QSizeF(30, 40), QPageSize::Millimeter, "tiny")
                                << QPageLayout::Portrait;
}

// On a page with room for a few lines only, and no margins, a long explanation goes on over
// many pages: every line lies wholly inside its page, a page ends only when the next line would
// not fit, and no character is lost.
void PrintingTest::smallPageKeepsEveryLine()
{
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    const dictionary::TermEntry* simm = dictionary::findByLabel(u"SIMM");
    QVERIFY(simm);
    const QString explanation = toQString(simm->explanation).repeated(4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("small.pdf");
    QFile out(pdf);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(PdfLayout::write(out, QPageLayout(paper, orientation, QMarginsF()),
                             TermPrinter::kResolution, "Vantrel用語", "SIMM",
                             toQString(simm->reading), explanation));
    out.close();

    const QList<PdfText::Page> pages = PdfText::pageLines(pdf);
    QCOMPARE(pages.size(), PdfText::pages(pdf));
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    constexpr qreal kSlack = 0.5; // points: rounding of the positions pdftotext reports
    QString text;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const PdfText::Page& page = pages[n];
        const QString where = QStringLiteral("page %1 of %2").arg(n + 1).arg(pages.size());
        QVERIFY2(!page.lines.isEmpty(), qPrintable(where));
        const QRectF inside =
            QRectF(QPointF(), page.size).adjusted(-kSlack, -kSlack, kSlack, kSlack);
        for (const PdfText::Line& line : page.lines) {
            QVERIFY2(inside.contains(line.box),
                     qPrintable(QStringLiteral("%1: the line %2 at %3..%4 of %5 pt")
                                    .arg(where, line.text)
                                    .arg(line.box.top())
                                    .arg(line.box.bottom())
                                    .arg(page.size.height())));
            text += line.text;
        }
        // A page that another page follows is full: one more line, at the same pitch as the
        // lines on it, would have reached below its bottom.
        if (n + 1 < pages.size()) {
            QVERIFY2(page.lines.size() >= 2, qPrintable(where));
            const qreal pitch = (page.lines.last().box.top() - page.lines.first().box.top()) /
                                qreal(page.lines.size() - 1);
            QVERIFY2(page.lines.last().box.bottom() + pitch > page.size.height() - kSlack,
                     qPrintable(QStringLiteral("%1 ends early: %2 pt left below its last line, "
                                               "lines %3 pt apart")
                                    .arg(where)
                                    .arg(page.size.height() - page.lines.last().box.bottom())
                                    .arg(pitch)));
        }
    }
    // The font draws "～" and "〜" with one glyph, which pdftotext reads back as "〜".
    text.replace(u'〜', u'～');
    QCOMPARE(text, QString("SIMM" + toQString(simm->reading) + explanation).remove(' '));
}

void PrintingTest::printDialog_data()
{
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expected"); // the settings, as described below

    using K = Keystrokes;
    QTest::newRow("Enter at once: the default, as it starts")
        << K{{"print", Qt::Key_Return, {}}} << true
        << "Office paper=iso_a4_210x297mm portrait copies=1 collate sides=- colour=-";
    QTest::newRow("Escape") << K{{"printer", Qt::Key_Escape, {}}} << false << "";
    // The instance starts from its saved options: two-sided over the short edge, and its saved
    // paper, a driver's name for A5, found among the queue's keywords. Only what the user
    // changes is sent; the rest stays with the instance.
    QTest::newRow("instance, as saved")
        << K{{"printer", Qt::Key_Down, {}},
             {"printer", Qt::Key_Down, {}},
             {"print", Qt::Key_Return, {}}}
        << true << "Colour/draft paper=iso_a5_148x210mm portrait copies=1 collate sides=- colour=-";
    QTest::newRow("queue changed in every control")
        << K{{"printer", Qt::Key_Down, {}},     {"paper", Qt::Key_Down, {}},
             {"orientation", Qt::Key_Down, {}}, {"sides", Qt::Key_Down, {}},
             {"colour", Qt::Key_Down, {}},      {"copies", Qt::Key_Up, {}},
             {"collate", Qt::Key_Space, {}},    {"print", Qt::Key_Return, {}}}
        << true
        << "Colour paper=iso_a4_210x297mm landscape copies=2 nocollate sides=long "
           "colour=monochrome";
    QTest::newRow("PDF file") << K{{"printer", Qt::Key_End, {}},
                                   {"file", 0, "/tmp/term.pdf"},
                                   {"paper", Qt::Key_Down, {}},
                                   {"print", Qt::Key_Return, {}}}
                              << true << "file:/tmp/term.pdf paper=iso_a3_297x420mm portrait";
}

// The program's print dialog over a given list of destinations, driven by keys as a user would:
// what it returns for each way through it.
void PrintingTest::printDialog()
{
    QFETCH(Keystrokes, keys);
    QFETCH(bool, accepted);
    QFETCH(QString, expected);
    PrintDialog dialog(offeredDestinations(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const Keystroke& k : keys) {
        auto* control = dialog.findChild<QWidget*>(k.control);
        QVERIFY2(control, k.control);
        if (!k.text.isEmpty()) {
            auto* line = qobject_cast<QLineEdit*>(control);
            QVERIFY(line && line->isEnabled());
            line->selectAll();
            QTest::keyClicks(line, k.text);
        } else {
            control->setFocus();
            QTest::keyClick(control, Qt::Key(k.key));
        }
    }
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QVERIFY(!dialog.isVisible());
    if (!accepted)
        return;
    const PrintSettings s = dialog.settings();
    QString got = s.pdfFile.isEmpty() ? s.destination() : "file:" + s.pdfFile;
    got += " paper=" + s.media;
    got += s.orientation == QPageLayout::Portrait ? " portrait" : " landscape";
    if (s.pdfFile.isEmpty()) {
        got += " copies=" + QString::number(s.copies) + (s.collate ? " collate" : " nocollate");
        const char* sides[] = {"one", "long", "short", "two"};
        got += QString(" sides=") + (s.sides ? sides[int(*s.sides)] : "-");
        got += QString(" colour=") + (!s.colourMode ? "-"
                                      : *s.colourMode == PrintSettings::ColourMode::Monochrome
                                          ? "monochrome"
                                          : "colour");
    }
    QCOMPARE(got, expected);
}

// Every control of the print dialog has a Japanese name for a screen reader, every text on show
// is Japanese, and the instance's saved options are shown.
void PrintingTest::printDialogSpeaksJapanese()
{
    PrintDialog dialog(offeredDestinations(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto japanese = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c.unicode() >= 0x3000; });
    };
    QVERIFY(japanese(dialog.windowTitle()));
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && w->parentWidget() == &dialog);
        if (!control || !w->isVisible())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        const QString name = a->text(QAccessible::Name);
        QVERIFY2(japanese(name), qPrintable(w->objectName() + ": " + name));
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            QVERIFY2(japanese(label->text()), qPrintable(label->text()));
    }
    auto* printer = dialog.findChild<QComboBox*>("printer");
    QCOMPARE(printer->itemText(0), "Office（既定）");
    QCOMPARE(printer->itemText(printer->count() - 1), "PDF ファイル");
    printer->setCurrentIndex(2);
    auto* saved = dialog.findChild<QLabel*>("saved");
    QVERIFY(saved->isVisible());
    QCOMPARE(saved->text(), "保存された設定：sides=two-sided-short-edge、number-up=2、media=A5");
    QCOMPARE(dialog.findChild<QComboBox*>("paper")->currentText(), "A5（148 × 210 mm）");
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
