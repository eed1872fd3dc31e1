// Without a font that covers Japanese every text of the windows is boxes. The program says so
// once, on standard error and in a message box, and names the package that brings a font. The
// test gives fontconfig a configuration that knows only the Latin DejaVu fonts.

#include "JapaneseFontCheck.h"
#include "ProgramFixture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything written to standard error while it lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& path)
        : m_path(path)
    {
        std::fflush(stderr);
        m_saved = dup(2);
        const int file = open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
    }
    ~StandardErrorCapture() { restore(); }
    QString text()
    {
        restore();
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

QTemporaryDir* g_scratch = nullptr;

} // namespace

class NoJapaneseFontTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saysSoOnceOnStandardErrorAndInABox();
};

void NoJapaneseFontTest::initTestCase()
{
    QVERIFY2(!JapaneseFontCheck::haveJapaneseFont(),
             "the test's font configuration still offers a Japanese font");
}

void NoJapaneseFontTest::saysSoOnceOnStandardErrorAndInABox()
{
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    StandardErrorCapture capture(g_scratch->filePath(QStringLiteral("stderr")));
    QList<FakeDialogs::Message> first, second;
    {
        ProgramFixture p;
        QVERIFY(p.ok());
        first = p.dialogs.messages;
    }
    {
        ProgramFixture again; // a second start-up in the same run says nothing more
        QVERIFY(again.ok());
        second = again.dialogs.messages;
    }
    const QString errors = capture.text();

    QCOMPARE(first.size(), 1);
    QVERIFY2(first[0].text.contains(QStringLiteral("fonts-ipafont-gothic")),
             qPrintable(first[0].text));
    QVERIFY2(first[0].text.contains(QStringLiteral("font for Japanese")),
             qPrintable(first[0].text));
    QCOMPARE(second.size(), 0);
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("fonts-ipafont-gothic"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("vantrel: no font for Japanese")),
             qPrintable(lines[0]));
}

int main(int argc, char* argv[])
{
    // A fontconfig set-up with the DejaVu fonts only, and a cache of its own.
    QTemporaryDir scratch;
    g_scratch = &scratch;
    const QString config = scratch.filePath(QStringLiteral("fonts.conf"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                               "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
                               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                               "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                    .arg(scratch.filePath(QStringLiteral("cache")))
                    .toUtf8());
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    QApplication app(argc, argv);
    NoJapaneseFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nojapanesefont.moc"
