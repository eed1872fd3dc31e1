// The running program names its launcher, so desktops can match its windows to the launcher's
// name and icon: that name must be a launcher file the package installs, the launcher must run
// the program, and the AppStream metainfo must name the same launcher.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QXmlStreamReader>

namespace {

const QString kPackaging = QStringLiteral(VANTREL_PACKAGING_DIR);

// The keys of a launcher's [Desktop Entry] group; empty when the file cannot be read.
QHash<QString, QString> desktopEntry(const QString& path)
{
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

// The texts of the metainfo's <id>, <launchable> and <binary> elements, keyed "id",
// "launchable type=desktop-id" and "binary"; "error" holds a read or parse error.
QMultiHash<QString, QString> metainfoNames(const QString& path)
{
    QFile file(path);
    QMultiHash<QString, QString> names;
    if (!file.open(QIODevice::ReadOnly)) {
        names.insert(QStringLiteral("error"), file.errorString());
        return names;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QString key = xml.name().toString();
        if (key != QLatin1String("id") && key != QLatin1String("launchable") &&
            key != QLatin1String("binary"))
            continue;
        if (xml.attributes().hasAttribute(QStringLiteral("type")))
            key += QStringLiteral(" type=") +
                   xml.attributes().value(QStringLiteral("type")).toString();
        names.insert(key, xml.readElementText().trimmed());
    }
    if (xml.hasError())
        names.insert(QStringLiteral("error"), xml.errorString());
    return names;
}

} // namespace

class DesktopEntryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void launcherRunsTheProgram();
    void metainfoNamesTheLauncher();

private:
    QString m_launcherName; // what the running program announces
};

void DesktopEntryTest::initTestCase()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    m_launcherName = QGuiApplication::desktopFileName();
    QVERIFY2(!m_launcherName.isEmpty(), "the program names no launcher");
    QVERIFY2(!m_launcherName.endsWith(QLatin1String(".desktop")),
             "the launcher is named without its .desktop suffix");
}

void DesktopEntryTest::launcherRunsTheProgram()
{
    const QString path = kPackaging + u'/' + m_launcherName + QStringLiteral(".desktop");
    const QHash<QString, QString> entry = desktopEntry(path);
    QVERIFY2(!entry.isEmpty(), qPrintable(path + QStringLiteral(" is missing or empty")));
    QCOMPARE(entry.value(QStringLiteral("Type")), "Application");
    // Exec runs the installed program, with no arguments and no field codes.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral(VANTREL_PROGRAM_NAME));
    QCOMPARE(entry.value(QStringLiteral("Icon")), m_launcherName);
}

void DesktopEntryTest::metainfoNamesTheLauncher()
{
    const QStringList found =
        QDir(kPackaging).entryList({QStringLiteral("*.metainfo.xml")}, QDir::Files);
    QCOMPARE(found, QStringList{m_launcherName + QStringLiteral(".metainfo.xml")});
    const QMultiHash<QString, QString> names = metainfoNames(kPackaging + u'/' + found[0]);
    QVERIFY2(!names.contains(QStringLiteral("error")),
             qPrintable(names.value(QStringLiteral("error"))));
    QCOMPARE(names.values(QStringLiteral("id")), QStringList{m_launcherName});
    QCOMPARE(names.values(QStringLiteral("launchable type=desktop-id")),
             QStringList{m_launcherName + QStringLiteral(".desktop")});
    QCOMPARE(names.values(QStringLiteral("binary")), QStringList{VANTREL_PROGRAM_NAME});
}

QTEST_MAIN(DesktopEntryTest)
#include "tst_desktopentry.moc"
