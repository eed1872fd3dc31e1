// Printing the term on show: the print dialog's cancel and failures, a print that runs through,
// and the printed page itself, read back from Qt's PDF output.

#include "PdfText.h"
#include "ProgramFixture.h"
#include "TermPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

QString printToPdf(const QString& path, const QString& headword, const QString& reading,
                   const QString& explanation)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (!TermPrinter::printTerm(printer, headword, reading, explanation))
        return QStringLiteral("<print failed>");
    return PdfText::layoutText(path);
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
    p.dialogs.choosePrinterWith = [](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/no/such/folder/out.pdf"); // the printer cannot start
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
    p.dialogs.choosePrinterWith = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(printer.setPageLayout(QPageLayout(paper, orientation, QMarginsF())));
    QVERIFY(TermPrinter::printTerm(printer, "SIMM", toQString(simm->reading), explanation));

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

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
