// A window that the window system gave the keyboard while the program holds no active window (as
// Qt's Wayland plugin can leave a busy program after a window was shown anew): its first key
// makes it active again and works as a shortcut.

#include "KeyActivation.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

class KeyActivationTest : public QObject {
    Q_OBJECT
private slots:
    void lostActivationLosesShortcuts();
    void keyMakesTheWindowActive_data();
    void keyMakesTheWindowActive();
};

namespace {

// A window with a text field and a Ctrl+L action, shown, then left without activation.
struct Window {
    QWidget widget;
    QLineEdit* field = new QLineEdit(&widget);
    QAction* action = new QAction(QStringLiteral("索引"), &widget);
    int triggered = 0;

    explicit Window(bool fieldHasFocus)
    {
        (new QVBoxLayout(&widget))->addWidget(field);
        action->setShortcut(Qt::CTRL | Qt::Key_L);
        widget.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++triggered; });
        if (!fieldHasFocus)
            field->setFocusPolicy(Qt::NoFocus);
        widget.show();
        QApplication::setActiveWindow(&widget);
        if (fieldHasFocus)
            field->setFocus();
    }
    bool ready() { return QTest::qWaitForWindowExposed(&widget); }
    // Where the key goes: the window's focus widget, or the window itself without one.
    QWidget* keyTarget() { return widget.focusWidget() ? widget.focusWidget() : &widget; }
};

// Leaves the program with neither an active window nor a focus window, as the Wayland plugin
// does: another window takes the activation and goes.
bool loseActivation()
{
    {
        QWidget other;
        other.show();
        if (!QTest::qWaitForWindowExposed(&other))
            return false;
        other.windowHandle()->requestActivate();
        if (!QTest::qWaitForWindowActive(&other))
            return false;
    }
    return !QGuiApplication::focusWindow() && !QApplication::activeWindow();
}

} // namespace

// What the filter mends: without it, a window left without activation ignores its shortcuts.
void KeyActivationTest::lostActivationLosesShortcuts()
{
    Window window(true);
    QVERIFY(window.ready());
    QVERIFY(loseActivation());
    QTest::keyClick(window.keyTarget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window.triggered, 0);
}

void KeyActivationTest::keyMakesTheWindowActive_data()
{
    QTest::addColumn<bool>("fieldHasFocus");
    QTest::newRow("a field has the focus") << true;
    QTest::newRow("no widget has the focus") << false;
}

void KeyActivationTest::keyMakesTheWindowActive()
{
    QFETCH(bool, fieldHasFocus);
    static const bool installed = [] {
        KeyActivation::install();
        return true;
    }();
    QVERIFY(installed);
    Window window(fieldHasFocus);
    QVERIFY(window.ready());
    QVERIFY(loseActivation());
    QTest::keyClick(window.keyTarget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window.triggered, 1);
    QCOMPARE(QApplication::activeWindow(), &window.widget);
    if (fieldHasFocus)
        QCOMPARE(QApplication::focusWidget(), window.field);
    // Once active, keys take their usual way.
    QTest::keyClick(window.keyTarget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window.triggered, 2);
}

QTEST_MAIN(KeyActivationTest)
#include "tst_keyactivation.moc"
