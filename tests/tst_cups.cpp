// A real print queue: the program's print path, with the printer chosen in the dialog, sends one
// document to a CUPS-PDF queue, which must complete it as a one-page PDF.

#include "PdfText.h"
#include "ProgramFixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kQueue = QStringLiteral("VantrelPDF");

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll()).trimmed();
}

// CUPS-PDF writes each job into ~/PDF of the user who printed it.
QString outputFolder()
{
    const passwd* user = getpwuid(getuid());
    return QString::fromLocal8Bit(user ? user->pw_dir : qgetenv("HOME").constData()) + "/PDF";
}

} // namespace

class CupsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsOneDocumentOfOnePage();
};

void CupsTest::initTestCase()
{
    int status = 0;
    const QString why = run("sh", {VANTREL_SETUP_CUPS}, &status);
    if (status != 0) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL(qPrintable("CI must run the CUPS test: " + why));
        QSKIP(qPrintable("CUPS cannot run here: " + why));
    }
}

void CupsTest::printsOneDocumentOfOnePage()
{
    ProgramFixture p;
    p.show(u"SIMM");
    const QString job =
        QStringLiteral("vantrel-cups-test-%1").arg(QDateTime::currentMSecsSinceEpoch());
    p.dialogs.acceptPrint = true;
    p.dialogs.choosePrinterWith = [&](QPrinter& printer) {
        printer.setPrinterName(kQueue);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setDocName(job); // names the PDF that the queue writes
    };
    p.action("print")->trigger();
    QVERIFY(p.dialogs.messages.isEmpty());

    // Wait for the queue to finish the job and write its PDF.
    const QDir folder(outputFolder());
    QString pdf;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const QStringList found = folder.entryList({job + "*.pdf"}, QDir::Files);
        if (!found.isEmpty() && run("lpstat", {"-o", kQueue}).isEmpty()) {
            pdf = folder.filePath(found.first());
            break;
        }
        QTest::qWait(200);
    }
    QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF from the queue in " + folder.path() + "; " +
                                        run("lpstat", {"-W", "all", "-o", kQueue})));
    QCOMPARE(folder.entryList({job + "*.pdf"}, QDir::Files).size(), 1); // one document
    QCOMPARE(PdfText::pages(pdf), 1);
    QFile::remove(pdf);
}

QTEST_MAIN(CupsTest)
#include "tst_cups.moc"
