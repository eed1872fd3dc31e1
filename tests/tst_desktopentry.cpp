// The running program names its launcher, so desktops can match its windows to the launcher's
// name and icon: that name must be the launcher file the package installs.

#include "ProgramFixture.h"

#include <QFileInfo>
#include <QGuiApplication>

class DesktopEntryTest : public QObject {
    Q_OBJECT
private slots:
    void programNamesTheInstalledLauncher();
};

void DesktopEntryTest::programNamesTheInstalledLauncher()
{
    ProgramFixture p;
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(VANTREL_APP_ID));
    const QString launcher =
        QStringLiteral(VANTREL_PACKAGING_DIR "/%1.desktop").arg(QGuiApplication::desktopFileName());
    QVERIFY2(QFileInfo::exists(launcher), qPrintable(launcher + QStringLiteral(" is missing")));
}

QTEST_MAIN(DesktopEntryTest)
#include "tst_desktopentry.moc"
