// Copying: Ctrl+C puts exactly the banner on the clipboard as plain text, whatever was there.

#include "ProgramFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void copyPutsOnlyTheBanner_data();
    void copyPutsOnlyTheBanner();
};

void ClipboardTest::copyPutsOnlyTheBanner_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("menu item") << "";
    QTest::newRow("Ctrl+C in Text1 with a selection") << "Text1";
    QTest::newRow("Ctrl+C in Word with a selection") << "Word";
}

void ClipboardTest::copyPutsOnlyTheBanner()
{
    QFETCH(QString, focus);
    ProgramFixture p;
    p.show(u"SIMM");
    auto* before = new QMimeData;
    before->setHtml("<b>old</b>");
    before->setImageData(QImage(4, 4, QImage::Format_RGB32));
    before->setData("application/x-vantrel-test", "old");
    QApplication::clipboard()->setMimeData(before);

    if (focus.isEmpty()) {
        p.action("copy")->trigger();
    } else {
        QWidget* field = p.field(qPrintable(focus));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    }
    const QMimeData* now = QApplication::clipboard()->mimeData();
    QVERIFY(now);
    QCOMPARE(now->formats(), QStringList{"text/plain"});
    QCOMPARE(now->text(), p.main->bannerText());
    QVERIFY(now->text().endsWith("\r\n"));
    QCOMPARE(now->text().count("\r\n"), 2);
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
