// The main window Vantrel: start-up state, read-only fields, shortcuts that come before the
// fields' own keys, the disabled state, showEntry for every entry, and exit.

#include "DrawnFrame.h"
#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startUpState();
    void menus();
    void geometryAndFrame();
    void drawnFrame_data();
    void drawnFrame();
    void drawnCloseBoxOfADisabledWindow_data();
    void drawnCloseBoxOfADisabledWindow();
    void readOnlyFields_data();
    void readOnlyFields();
    void fieldsStillSelectAndScroll();
    void shortcutsComeBeforeTheFields_data();
    void shortcutsComeBeforeTheFields();
    void fieldsNeverActOnTheWindowKeys();
    void disabledWindowTakesNoInput();
    void focusComesBackWhenEnabled();
    void disabledWindowKeepsItsFieldsReadable();
    void activatingTheDisabledWindowRaisesTheFindingWindow_data();
    void activatingTheDisabledWindowRaisesTheFindingWindow();
    void windowsAreMinimisedAndRestoredTogether();
    void showEntryForEveryEntry_data();
    void showEntryForEveryEntry();
    void entryWithoutReadingBlanksTheReading();
    void exitEndsTheEventLoop_data();
    void exitEndsTheEventLoop();
    void cleanupTestCase() { m_shared.reset(); }

private:
    std::unique_ptr<ProgramFixture> m_shared;
};

void MainWindowTest::startUpState()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QCOMPARE(p.main->windowTitle(), "Vantrel用語");
    QCOMPARE(p.main->objectName(), "Vantrel");
    QVERIFY(p.Word()->text().isEmpty());
    QVERIFY(p.yomi()->text().isEmpty());
    QVERIFY(p.Text1()->toPlainText().isEmpty());
    QCOMPARE(p.field<QLabel>("Label1")->text(), "読み方：");
    QCOMPARE(QApplication::focusWidget(), p.Text1());
    QVERIFY(p.main->isEnabled());
    QVERIFY(!p.finders().indexWindow());
    QVERIFY(!p.finders().searchDialog());
    // The banner: never shown, both CR LF pairs kept.
    QLabel* banner = p.field<QLabel>("Text2");
    QVERIFY(banner);
    QVERIFY(!banner->isVisible());
    QVERIFY(banner->text().startsWith("Vantrel用語 Ver.1.0 \r\n"));
    QVERIFY(banner->text().endsWith("\r\n"));
    QCOMPARE(banner->text().count("\r\n"), 2);
    // The program's icon, in the sizes a window system asks for, once the window is drawn.
    QVERIFY(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    QCOMPARE(QApplication::windowIcon().availableSizes(),
             QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    QCOMPARE(p.main->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void MainWindowTest::menus()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QStringList titles;
    for (QAction* title : p.main->menuBar()->actions())
        titles << title->text();
    QCOMPARE(titles, QStringList({"ファイル", "編集", "検索"}));

    const auto items = [&](const char* menu) {
        QStringList list;
        for (QAction* a : p.field<QMenu>(menu)->actions()) {
            list << (a->isSeparator()
                         ? QString("-")
                         : a->objectName() + " " + a->text() + " " + a->shortcut().toString());
        }
        return list;
    };
    QCOMPARE(items("fairu"), QStringList({"save テキスト保存 Ctrl+S", "-", "print 印刷 Ctrl+P", "-",
                                          "endo 終了 Ctrl+E"}));
    QCOMPARE(items("edit"), QStringList({"copy コピー Ctrl+C"}));
    QCOMPARE(items("KENSK"), QStringList({"SAKIN 索引 Ctrl+L", "ZENB 語句検索 Ctrl+A"}));
    // No caption carries an access key.
    for (QAction* a : p.main->findChildren<QAction*>())
        QVERIFY2(!a->text().contains('&'), qPrintable(a->text()));
}

void MainWindowTest::geometryAndFrame()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QWidget* client = p.main->centralWidget();
    QCOMPARE(client->size(), QSize(631, 409));
    // The given place, where the screen is wide enough; the test screen (800 pixels wide) is not,
    // so the window moves left just as far as it must, and keeps its height on the screen.
    const QRect area = p.main->screen()->availableGeometry();
    QVERIFY(area.contains(p.main->frameGeometry()));
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)).y(), 199);
    if (area.right() >= 272 + 631 + 20)
        QCOMPARE(client->mapToGlobal(QPoint(0, 0)).x(), 272);
    else
        QCOMPARE(p.main->frameGeometry().right(), area.right());
    QCOMPARE(p.main->minimumSize(), p.main->maximumSize());
    const Qt::WindowFlags flags = p.main->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(p.Word()->geometry(), QRect(0, 3, 631, 33));
    QCOMPARE(p.Text1()->geometry(), QRect(0, 57, 631, 352));
    QCOMPARE(p.Word()->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(p.yomi()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(p.Word()->font().pointSizeF(), 18.0);
    QCOMPARE(p.Text1()->font().pointSizeF(), 14.25);
    // The named Windows faces resolve to a face that holds Japanese.
    QVERIFY(QFontMetrics(p.Text1()->font()).inFont(QChar(u'語')));
}

// The frame drawn by the program where the window system draws none (on Wayland): the close box
// only where the window's frame has one, never a minimise or maximise button, the contents at
// their size inside the frame, and a window still of fixed size.
void MainWindowTest::drawnFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("main window") << "Vantrel" << true;
    QTest::newRow("index window") << "SAKUIN" << false;
    QTest::newRow("search dialog") << "ZENBU1" << false;
}

void MainWindowTest::drawnFrame()
{
    QFETCH(QString, window);
    QFETCH(bool, closeBox);
    ProgramFixture p;
    QVERIFY(p.ok());
    const auto make = [&]() -> std::unique_ptr<QWidget> {
        if (window == QLatin1String("Vantrel"))
            return std::make_unique<Vantrel>(p.dialogs, p.dialogs);
        if (window == QLatin1String("SAKUIN"))
            return std::make_unique<SAKUIN>(p.finders());
        return std::make_unique<ZENBU1>(p.finders(), p.dialogs);
    };
    // The contents as they lie in a window without the frame.
    const std::unique_ptr<QWidget> plain = make();
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    QList<QRect> places;
    for (QWidget* child : plain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        places.append(child->isVisible() ? child->geometry() : QRect());

    const std::unique_ptr<QWidget> w = make();
    const auto contents = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const DrawnFrame* frame = DrawnFrame::install(w.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QMargins margins = frame->margins();
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->size(), plain->size().grownBy(margins));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(frame->geometry(), w->rect());
    QVERIFY(frame->captionBar().bottom() < margins.top() && frame->captionBar().height() >= 16);
    QCOMPARE(contents.size(), places.size());
    for (qsizetype i = 0; i < contents.size(); ++i) {
        if (!places[i].isNull())
            QCOMPARE(contents[i]->geometry(), places[i].translated(margins.left(), margins.top()));
    }
    QCOMPARE(frame->closeBox() != nullptr, closeBox);
    // Nothing on the frame but the close box: no minimise or maximise button.
    const auto buttons = frame->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), closeBox ? 1 : 0);
}

void MainWindowTest::drawnCloseBoxOfADisabledWindow_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled: the close box closes") << true;
    QTest::newRow("disabled: the frame takes no click") << false;
}

void MainWindowTest::drawnCloseBoxOfADisabledWindow()
{
    QFETCH(bool, enabled);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(300, 200);
    DrawnFrame* frame = DrawnFrame::install(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setEnabled(enabled);
    QTest::mouseClick(frame->closeBox(), Qt::LeftButton);
    QCOMPARE(window.isVisible(), !enabled);
}

// Keys that would change a writable field.
void MainWindowTest::readOnlyFields_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* name : {"Word", "Text1"}) {
        const QString n = QString::fromLatin1(name);
        QTest::newRow(qPrintable(n + " letter")) << n << int(Qt::Key_X) << int(Qt::NoModifier);
        QTest::newRow(qPrintable(n + " Backspace")) << n << int(Qt::Key_Backspace) << 0;
        QTest::newRow(qPrintable(n + " Delete")) << n << int(Qt::Key_Delete) << 0;
        QTest::newRow(qPrintable(n + " Enter")) << n << int(Qt::Key_Return) << 0;
        QTest::newRow(qPrintable(n + " paste")) << n << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow(qPrintable(n + " cut")) << n << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow(qPrintable(n + " Shift+Insert"))
            << n << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }
}

void MainWindowTest::readOnlyFields()
{
    QFETCH(QString, fieldName);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QApplication::clipboard()->setText("pasted");
    QWidget* field = p.field(qPrintable(fieldName));
    field->setFocus();
    // Select everything first, so a cut, a deletion or a typed key would have text to replace.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else
        p.Text1()->selectAll();
    const QString word = p.Word()->text(), explanation = p.Text1()->toPlainText();
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(p.Word()->text(), word);
    QCOMPARE(p.Text1()->toPlainText(), explanation);
}

void MainWindowTest::fieldsStillSelectAndScroll()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"SIMM"));
    p.Word()->setFocus();
    p.Word()->home(false);
    QTest::keyClick(p.Word(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(p.Word()->selectedText(), "SIMM");

    p.Text1()->setFocus();
    QTest::keyClick(p.Text1(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(p.Text1(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(p.Text1(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(p.Text1()->textCursor().selectedText().size(), 2);
    // The 490-character explanation wraps and no horizontal scrolling is needed.
    QCOMPARE(p.Text1()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(p.Text1()->document()->blockCount(), 1);
    QVERIFY(p.Text1()->document()->lineCount() > 5);
}

void MainWindowTest::shortcutsComeBeforeTheFields_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::newRow("Word") << "Word";
    QTest::newRow("Text1") << "Text1";
}

void MainWindowTest::shortcutsComeBeforeTheFields()
{
    QFETCH(QString, fieldName);
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QWidget* field = p.field(qPrintable(fieldName));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);

    // Ctrl+C copies the banner, never the selection.
    QApplication::clipboard()->setText("before");
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), p.main->bannerText());

    // Ctrl+A opens the search dialog and selects nothing.
    const auto selection = [&] {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->selectedText();
        return p.Text1()->textCursor().selectedText();
    };
    const QString whole = fieldName == "Word" ? p.Word()->text() : p.Text1()->toPlainText();
    QCOMPARE(selection(), whole.left(2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(p.finders().searchDialog());
    QVERIFY(p.finders().searchDialog()->isVisible());
    QVERIFY(!p.main->isEnabled());
    QVERIFY(selection() != whole);
}

// When the window's shortcut cannot run (another window is active), the key still must not make
// a field copy its selection or select everything.
void MainWindowTest::fieldsNeverActOnTheWindowKeys()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.action("ZENB")->trigger();
    p.main->setMainEnabled(true); // as after a hit: the dialog stays open and active
    QTRY_COMPARE(QApplication::activeWindow(), p.finders().searchDialog());
    QApplication::clipboard()->setText("before");
    p.Text1()->selectAll();
    const QString selected = p.Text1()->textCursor().selectedText();
    QTest::keyClick(p.Text1(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "before");
    p.Text1()->moveCursor(QTextCursor::Start);
    QTest::keyClick(p.Text1(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(p.Text1()->textCursor().selectedText().isEmpty());
    QVERIFY(!selected.isEmpty());
}

void MainWindowTest::disabledWindowTakesNoInput()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.action("SAKIN")->trigger();
    QVERIFY(!p.main->isEnabled());
    const QPointer<SAKUIN> index = p.finders().indexWindow();
    QVERIFY(index && index->isVisible());

    // Shortcuts: neither Exit nor the search item acts.
    QTest::keyClick(p.main.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p.main.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!p.finders().searchDialog());
    QVERIFY(p.main->isVisible());
    // Menus: a click on a title opens nothing.
    QMenuBar* bar = p.main->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(bar->actions().first()).center());
    QVERIFY(!p.field<QMenu>("fairu")->isVisible());
    // Mouse and keys in the fields.
    QTest::mouseClick(p.Text1()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!p.Text1()->hasFocus());
    // A close request from the window manager is refused; the term stays on show.
    QVERIFY(!p.main->close());
    QVERIFY(p.main->isVisible());
    QCOMPARE(p.Word()->text(), "CAD");
    QVERIFY(p.finders().indexWindow());
}

void MainWindowTest::focusComesBackWhenEnabled()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    p.Word()->setFocus();
    p.action("ZENB")->trigger();
    QVERIFY(!p.main->isEnabled());
    p.finders().cancelSearch();
    QVERIFY(p.main->isEnabled());
    p.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QCOMPARE(QApplication::focusWidget(), p.Word());
}

void MainWindowTest::disabledWindowKeepsItsFieldsReadable()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    p.action("ZENB")->trigger();
    QVERIFY(!p.main->isEnabled());
    for (QWidget* field : {static_cast<QWidget*>(p.Word()), static_cast<QWidget*>(p.Text1()),
                           static_cast<QWidget*>(p.yomi())}) {
        const QPalette palette = field->palette();
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Window})
            QCOMPARE(palette.color(QPalette::Disabled, role),
                     palette.color(QPalette::Active, role));
    }
    QCOMPARE(p.Word()->palette().color(QPalette::Disabled, QPalette::Text), QColor(0, 0, 255));
    // The menus alone look disabled.
    const QPalette bar = p.main->menuBar()->palette();
    QVERIFY(bar.color(QPalette::Disabled, QPalette::ButtonText) !=
            bar.color(QPalette::Active, QPalette::ButtonText));
}

void MainWindowTest::activatingTheDisabledWindowRaisesTheFindingWindow_data()
{
    QTest::addColumn<QStringList>("steps"); // menu items, and "OK" for the index window's OK
    QTest::addColumn<QString>("atWork");    // "index" or "search"
    QTest::newRow("index") << QStringList{"SAKIN"} << "index";
    QTest::newRow("search") << QStringList{"ZENB"} << "search";
    // The index window is only hidden by its OK: the search dialog opened after it is at work.
    QTest::newRow("index, OK, then search") << QStringList{"SAKIN", "OK", "ZENB"} << "search";
}

// As an owned window does: activating the main window while a finding window holds it disabled
// (a click on it, or the window manager's task switcher) brings that finding window to the front,
// and never a hidden one. Its cancel button then leaves no finding window at work.
void MainWindowTest::activatingTheDisabledWindowRaisesTheFindingWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, atWork);
    ProgramFixture p;
    QVERIFY(p.ok());
    for (const QString& step : std::as_const(steps)) {
        if (step == "OK") {
            SAKUIN* index = p.finders().indexWindow();
            QVERIFY(index);
            index->findChild<QAction*>("kaka")->trigger(); // selects カーソル
            QTest::mouseClick(index->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            QVERIFY(p.main->isEnabled());
        } else {
            p.action(qPrintable(step))->trigger();
        }
    }
    QPointer<QWidget> expected = atWork == "index"
                                     ? static_cast<QWidget*>(p.finders().indexWindow())
                                     : p.finders().searchDialog();
    QVERIFY(expected);
    QPointer<SAKUIN> index = p.finders().indexWindow();
    const bool indexShown = index && index->isVisible();
    QTRY_COMPARE(QApplication::activeWindow(), expected.data());
    // What a click on the main window asks of the window system. (QWidget::activateWindow would
    // ask nothing while a window transient for it is active.)
    p.main->windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    QTRY_COMPARE(QApplication::activeWindow(), expected.data());
    QVERIFY(!p.main->isEnabled());
    QCOMPARE(index && index->isVisible(), indexShown);

    // The cancel button of the window that came to the front.
    QTest::mouseClick(QApplication::activeWindow()->findChild<QPushButton*>("Command2"),
                      Qt::LeftButton);
    QVERIFY(p.main->isEnabled());
    QVERIFY(!p.finders().searchDialog());
    QVERIFY(!index || !index->isVisible());
    QVERIFY(!p.finders().windowAtWork());
}

void MainWindowTest::windowsAreMinimisedAndRestoredTogether()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    p.action("ZENB")->trigger();
    QPointer<QWidget> search = p.finders().searchDialog();
    QVERIFY(search);
    // What the window manager does, reported through the window system.
    // False when the window has no native window to report the state through.
    const auto wmSets = [](QWidget* window, Qt::WindowState state) {
        if (window->windowHandle())
            window->windowHandle()->setWindowState(state);
        return window->windowHandle() != nullptr;
    };
    QVERIFY(wmSets(search, Qt::WindowMinimized)); // though the dialog asks for no minimise
    QTRY_VERIFY(p.main->isMinimized());
    QVERIFY(wmSets(p.main.get(), Qt::WindowNoState)); // the task bar brings the main window back
    QTRY_VERIFY(!search->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), search.data());
    QVERIFY(wmSets(p.main.get(), Qt::WindowMinimized));
    QTRY_VERIFY(search->isMinimized());
}

void MainWindowTest::showEntryForEveryEntry_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("byLabel");
    for (int i = 1; i <= int(dictionary::kTermCount); ++i) {
        QTest::addRow("%d label", i) << i << true;
        QTest::addRow("%d headword", i) << i << false;
    }
}

void MainWindowTest::showEntryForEveryEntry()
{
    if (!m_shared) // one window for all 894 rows
        m_shared = std::make_unique<ProgramFixture>();
    ProgramFixture& p = *m_shared;
    QVERIFY(p.ok());
    QFETCH(int, position);
    QFETCH(bool, byLabel);
    const dictionary::TermEntry& entry = dictionary::termTable()[std::size_t(position - 1)];
    const std::u16string_view shown = byLabel ? entry.indexLabel : entry.headword;
    p.action("SAKIN")->trigger();
    QVERIFY(!p.main->isEnabled());
    const dictionary::TermEntry* found =
        byLabel ? dictionary::findByLabel(shown) : dictionary::findByHeadword(shown);
    QCOMPARE(found, &entry);
    dictionary::showEntry(p.finders(), *found, shown);
    QCOMPARE(p.Word()->text(), toQString(shown));
    QCOMPARE(p.yomi()->text(), toQString(entry.reading));
    QCOMPARE(p.Text1()->toPlainText(), toQString(entry.explanation));
    QVERIFY(p.main->isEnabled());
    const QPointer<SAKUIN> index = p.finders().indexWindow();
    QVERIFY(index); // hidden, not destroyed
    QVERIFY(!index->isVisible());
}

void MainWindowTest::entryWithoutReadingBlanksTheReading()
{
    ProgramFixture p;
    QVERIFY(p.ok());
    QVERIFY(p.show(u"CAD"));
    QVERIFY(!p.yomi()->text().isEmpty());
    QVERIFY(p.show(u"外字"));
    QVERIFY(p.yomi()->text().isEmpty());
    QCOMPARE(p.Word()->text(), "外字");
}

void MainWindowTest::exitEndsTheEventLoop_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("Exit item") << false;
    QTest::newRow("close by frame") << true;
}

void MainWindowTest::exitEndsTheEventLoop()
{
    QFETCH(bool, byFrame);
    m_shared.reset();
    ProgramFixture p;
    QVERIFY(p.ok());
    // The index window has been used and so only hidden; the search dialog is still open.
    p.action("SAKIN")->trigger();
    QVERIFY(p.show(u"CAD"));
    p.action("ZENB")->trigger();
    QVERIFY(p.show(u"CAD"));
    QVERIFY(p.finders().indexWindow() && !p.finders().indexWindow()->isVisible());
    QVERIFY(p.finders().searchDialog() && p.finders().searchDialog()->isVisible());

    QTimer::singleShot(0, p.main.get(), [&] {
        if (byFrame)
            p.main->close();
        else
            QTest::keyClick(p.main.get(), Qt::Key_E, Qt::ControlModifier);
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // a watchdog, never expected
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!p.main->isVisible());
    QVERIFY(!p.finders().indexWindow());
    QVERIFY(!p.finders().searchDialog());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
