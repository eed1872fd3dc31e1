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
    void fieldsNeverCopyTheirText_data();
    void fieldsNeverCopyTheirText();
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
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    // The old clipboard holds HTML, an image and a private format, so the format check below shows
    // that a copy replaces every one of them, not just the text; setMimeData takes ownership of
    // this object.
    auto* before = new QMimeData;
    before->setHtml("<b>old</b>");
    before->setImageData(QImage(4, 4, QImage::Format_RGB32));
    before->setData("application/x-vantrel-test", "old");
    QApplication::clipboard()->setMimeData(before);

    // An empty focus is the "menu item" row: it copies through the action, with no field focused
    // and nothing selected.
    if (focus.isEmpty()) {
        p.action("copy")->trigger();
    } else {
        QWidget* field = p.field(qPrintable(focus));
        field->setFocus();
        // Home, then Shift+End, selects the field's whole text, so a field that copied its own
        // selection would put "SIMM" or the explanation there instead of the banner.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    }
    const QMimeData* now = QApplication::clipboard()->mimeData();
    QVERIFY(now);
    // Exactly one format: none of the HTML, image or private data set above may survive the copy.
    QCOMPARE(now->formats(), QStringList{"text/plain"});
    QCOMPARE(now->text(), p.main->bannerText());
    // The banner is two lines, each ending in CRLF, so it ends in CRLF and holds exactly two of
    // them.
    QVERIFY(now->text().endsWith("\r\n"));
    QCOMPARE(now->text().count("\r\n"), 2);
}

void ClipboardTest::fieldsNeverCopyTheirText_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each field gets three rows: Ctrl+Insert, Shift+Delete, and a context-menu row marked by key
    // 0.
    for (const QString field : {"Word", "Text1"}) {
        QTest::newRow(qPrintable(field + " Ctrl+Insert"))
            << field << int(Qt::Key_Insert) << int(Qt::ControlModifier);
        QTest::newRow(qPrintable(field + " Shift+Delete"))
            << field << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
        QTest::newRow(qPrintable(field + " context menu")) << field << 0 << 0;
    }
}

// Only the banner ever reaches the clipboard: a field's selected text goes there by no key and
// by no context menu, while selecting itself still works.
void ClipboardTest::fieldsNeverCopyTheirText()
{
    QFETCH(QString, fieldName);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    QApplication::clipboard()->setText("before");
    QWidget* field = p.field(qPrintable(fieldName));
    QVERIFY(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    // A QLineEdit and a QPlainTextEdit report their selection differently.
    const bool selected =
        fieldName == "Word" ? p.Word()->hasSelectedText() : p.Text1()->textCursor().hasSelection();
    QVERIFY(selected);

    if (key) {
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        // A QPlainTextEdit receives context-menu events on its viewport, not on the editor itself.
        QWidget* target = fieldName == "Text1" ? p.Text1()->viewport() : field;
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &menu);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
    }
    // The clipboard still holds what was set before the key or menu event.
    QCOMPARE(QApplication::clipboard()->text(), "before");
    QCOMPARE(p.Word()->text(), "SIMM"); // and the field is unchanged
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
