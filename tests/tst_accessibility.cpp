// Screen readers: every field, list, label and button of the three windows has a Japanese name,
// and every control that takes the focus says what it does.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QAccessible>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace {

enum class Window { Main, Index, Search };

QWidget* openWindow(ProgramFixture& p, Window window)
{
    switch (window) {
    case Window::Main:
        return p.main.get();
    case Window::Index:
        p.action("SAKIN")->trigger();
        return p.finders().indexWindow();
    case Window::Search:
        p.action("ZENB")->trigger();
        return p.finders().searchDialog();
    }
    return nullptr;
}

// The widgets a screen reader announces: those that take the focus or show text.
QList<QWidget*> announcedWidgets(const QWidget* window)
{
    QList<QWidget*> widgets;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName() == QLatin1String("Text2")) // the banner field, never shown
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QLabel*>(w) || qobject_cast<QListWidget*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w))
            widgets.append(w);
    }
    return widgets;
}

bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF)     // hiragana and katakana
           || (u >= 0x4E00 && u <= 0x9FFF)  // kanji
           || (u >= 0xFF61 && u <= 0xFF9F); // half-width katakana
}

bool hasJapanese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isJapanese);
}

QString describe(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void namesAndDescriptions_data();
    void namesAndDescriptions();
};

void AccessibilityTest::namesAndDescriptions_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("controls"); // object names that must be among the widgets

    QTest::newRow("main window") << Window::Main << QStringList{"Word", "Label1", "yomi", "Text1"};
    QTest::newRow("index window") << Window::Index
                                  << QStringList{"List1", "Label1", "Label2", "Command1",
                                                 "Command2"};
    QTest::newRow("search dialog")
        << Window::Search
        << QStringList{"Frame1", "Label1", "Text1", "Label2", "Command1", "Command2", "Command3"};
}

void AccessibilityTest::namesAndDescriptions()
{
    QFETCH(Window, window);
    QFETCH(QStringList, controls);

    ProgramFixture p;
    QVERIFY(p.ok());
    const QWidget* shown = openWindow(p, window);
    QVERIFY(shown);
    const QList<QWidget*> widgets = announcedWidgets(shown);

    QStringList found;
    QSet<QString> rolesAndNames; // two controls of one kind with one name cannot be told apart
    for (QWidget* w : widgets) {
        found.append(w->objectName());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(face, qPrintable(describe(w)));
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(hasJapanese(name),
                 qPrintable(describe(w) + QStringLiteral(" is named \"%1\"").arg(name)));
        const QString key = QString::number(face->role()) + QLatin1Char('/') + name;
        QVERIFY2(!rolesAndNames.contains(key),
                 qPrintable(describe(w) + QStringLiteral(" shares its name \"%1\"").arg(name)));
        rolesAndNames.insert(key);
        if (w->focusPolicy() != Qt::NoFocus) {
            const QString description = face->text(QAccessible::Description);
            QVERIFY2(hasJapanese(description),
                     qPrintable(describe(w) + QStringLiteral(" has no Japanese description")));
        }
    }
    for (const QString& control : controls)
        QVERIFY2(found.contains(control), qPrintable(control + QStringLiteral(" not found")));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
