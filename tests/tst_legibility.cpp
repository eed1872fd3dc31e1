// What a low-vision user sees: every text whole at the screen's font resolution (the test runs at
// 96, 144 and 192 logical dpi with Qt's scaling off, from QT_FONT_DPI), every text readable
// against its actual background under a dark and a high-contrast palette, and the default palette
// still giving the fixed colours as they were.

#include "ProgramFixture.h"
#include "SAKUIN.h"
#include "ZENBU1.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// The program with a term on show, and the index (on カーソル) and the search dialog open beside
// it.
struct AllWindows : ProgramFixture {
    AllWindows()
    {
        if (!ok() || !setUp(show(u"カーソル"), "no entry カーソル"))
            return;
        action("SAKIN")->trigger();
        if (!setUp(finders().indexWindow(), "the index window did not open"))
            return;
        finders().indexWindow()->jumpTo(u"カーソル");
        action("ZENB")->trigger();
        setUp(finders().searchDialog(), "the search dialog did not open");
    }
    QList<QWidget*> windows() const
    {
        return {main.get(), finders().indexWindow(), finders().searchDialog()};
    }
    // Every widget of the three windows that shows a text of its own.
    QList<QWidget*> texts() const
    {
        QList<QWidget*> found;
        for (QWidget* window : windows()) {
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(window))
                    continue;
                if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
                    found.append(widget);
                else if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget))
                    found.append(widget);
            }
        }
        return found;
    }
};

// The contrast ratio of two colours as WCAG 2 counts it: 1 for the same, 21 for black and white.
double contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor colour) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString where(const QWidget* widget)
{
    return widget->window()->objectName() + QLatin1Char('/') + widget->objectName();
}

// The text a widget shows and the rectangle that the widget draws it in (beyond which it is cut).
std::pair<QString, QRect> textAndBox(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return {label->text(), label->contentsRect()};
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return {button->text(),
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)};
    }
    auto* field = qobject_cast<QLineEdit*>(widget);
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    return {field->text(), contents.marginsRemoved(field->textMargins())};
}

// The colours a widget's text is drawn in and on: a field's text on its base, a label's or a
// button's text on the background of the nearest widget that paints one (a window always does).
std::pair<QColor, QColor> textAndGround(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget))
        return {widget->palette().color(QPalette::Text), widget->palette().color(QPalette::Base)};
    if (qobject_cast<QPushButton*>(widget))
        return {widget->palette().color(QPalette::ButtonText),
                widget->palette().color(QPalette::Button)};
    QWidget* painter = widget;
    while (!painter->autoFillBackground() && !painter->isWindow())
        painter = painter->parentWidget();
    return {widget->palette().color(QPalette::WindowText),
            painter->palette().color(QPalette::Window)};
}

QPalette darkPalette()
{
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

QPalette highContrastPalette()
{
    QPalette p(Qt::black);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0, 255, 255));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

} // namespace

class LegibilityTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheFontResolution();
    void textsFitTheirBoxes();
    void textsReadUnderOtherPalettes_data();
    void textsReadUnderOtherPalettes();
    void defaultPaletteKeepsTheFixedColours();
    void focusIsVisible_data();
    void focusIsVisible();
    void focusKeepsTheText_data();
    void focusKeepsTheText();
};

// The windows are laid out at the screen's logical resolution: the run's QT_FONT_DPI, when set.
void LegibilityTest::layoutFollowsTheFontResolution()
{
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
        QCOMPARE(dpi, qEnvironmentVariableIntValue("QT_FONT_DPI"));
    AllWindows w;
    QVERIFY(w.ok());
    const QWidget* client = w.main->centralWidget();
    QCOMPARE(client->width(), qRound(9465 * dpi / 1440));
    QCOMPARE(client->height(), qRound(6135 * dpi / 1440));
}

// No text is cut: each fits, in width and in the height of its glyphs, the box that its widget
// draws it in.
void LegibilityTest::textsFitTheirBoxes()
{
    AllWindows w;
    QVERIFY(w.ok());
    QStringList cut;
    const QList<QWidget*> texts = w.texts();
    QCOMPARE(texts.size(), 13); // 3 in the main window, 4 in the index, 6 in the search dialog
    for (QWidget* widget : texts) {
        auto [text, box] = textAndBox(widget);
        if (text.isEmpty())
            text = QStringLiteral("見出しAgy"); // an empty field, as it shows a typed term
        // The line is centred in the box, as labels, buttons and fields all draw it; what must
        // fit is its width and the ink of its glyphs above and below the baseline.
        const QFontMetrics metrics = widget->fontMetrics();
        const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        const QRect ink = metrics.tightBoundingRect(text).translated(box.left(), baseline);
        const int width = metrics.horizontalAdvance(text);
        if (width > box.width() || ink.top() < box.top() || ink.bottom() > box.bottom()) {
            cut.append(QStringLiteral("%1 \"%2\": %3 wide, ink from %4 to %5; box %6 wide, "
                                      "from %7 to %8")
                           .arg(where(widget), text)
                           .arg(width)
                           .arg(ink.top())
                           .arg(ink.bottom())
                           .arg(box.width())
                           .arg(box.top())
                           .arg(box.bottom()));
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
}

void LegibilityTest::textsReadUnderOtherPalettes_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("high contrast") << highContrastPalette();
}

// Under a theme's palette, every text reads at 4.5:1 or better against what is actually behind it.
void LegibilityTest::textsReadUnderOtherPalettes()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(palette);

    AllWindows w;
    QVERIFY(w.ok());
    QStringList faint;
    for (QWidget* widget : w.texts()) {
        const auto [text, ground] = textAndGround(widget);
        const double ratio = contrast(text, ground);
        if (ratio < 4.5) {
            faint.append(QStringLiteral("%1: %2 on %3 is %4:1")
                             .arg(where(widget), text.name(), ground.name())
                             .arg(ratio, 0, 'f', 2));
        }
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1String("; "))));
}

// The default palette: blue and red texts as given, on the backgrounds they had.
void LegibilityTest::defaultPaletteKeepsTheFixedColours()
{
    AllWindows w;
    QVERIFY(w.ok());
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    const QPalette theme = QApplication::palette();
    QCOMPARE(w.Word()->palette().color(QPalette::Text), blue);
    QCOMPARE(w.Word()->palette().color(QPalette::Base), QColor(Qt::white));
    struct Fixed {
        QWidget* label;
        QColor colour;
    };
    const Fixed labels[] = {
        {w.yomi(), red},
        {w.finders().indexWindow()->findChild<QLabel*>("Label2"), red},
        {w.finders().indexWindow()->findChild<QLabel*>("Label1"), blue},
    };
    for (const Fixed& fixed : labels) {
        QVERIFY(fixed.label);
        QCOMPARE(fixed.label->palette().color(QPalette::WindowText), fixed.colour);
        QVERIFY(!fixed.label->autoFillBackground()); // on the window's own background
        QCOMPARE(fixed.label->palette().color(QPalette::Window), theme.color(QPalette::Window));
    }
}

void LegibilityTest::focusIsVisible_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("default") << QApplication::palette();
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("high contrast") << highContrastPalette();
}

// Every control that takes the keyboard shows a keyboard user that it has it: around and on the
// control, the window with the focus there differs from the window with the focus on another
// control at 3:1 or better, in at least as many pixels as a one-pixel ring around the control
// has (less its corners, which a style may round).
void LegibilityTest::focusIsVisible()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(palette);

    QStringList faint;
    const auto check = [&](QWidget* window) {
        QList<QWidget*> controls;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisibleTo(window) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
                controls.append(widget);
        }
        QApplication::setActiveWindow(window);
        window->setAttribute(Qt::WA_KeyboardFocusChange); // as after a Tab
        for (QWidget* control : controls) {
            QWidget* other = controls.first() == control ? controls.last() : controls.first();
            const QRect area = QRect(control->mapTo(window, QPoint()), control->size())
                                   .adjusted(-4, -4, 4, 4)
                                   .intersected(window->rect());
            other->setFocus(Qt::TabFocusReason);
            const QImage without = window->grab(area).toImage();
            control->setFocus(Qt::TabFocusReason);
            const QImage with = window->grab(area).toImage();
            qsizetype marked = 0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x) {
                    if (contrast(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3.0)
                        ++marked;
                }
            }
            const qsizetype ring = 2 * (control->width() + control->height()) - 16;
            if (controls.size() < 2 || marked < ring)
                faint.append(QStringLiteral("%1: %2 of %3 pixels")
                                 .arg(where(control))
                                 .arg(marked)
                                 .arg(ring));
        }
    };
    {
        ProgramFixture p; // the main window at work, with a term on show
        QVERIFY(p.ok() && p.show(u"カーソル"));
        check(p.main.get());
    }
    AllWindows w;
    QVERIFY(w.ok());
    check(w.finders().indexWindow());
    check(w.finders().searchDialog());
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1String("; "))));
}

void LegibilityTest::focusKeepsTheText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("other");   // a control of the same window to take the focus
    QTest::addColumn<bool>("byKeyboard"); // the focus came by a key, and the ring shows
    const QList<std::pair<const char*, const char*>> fields{
        {"Text1", "Word"}, {"Word", "Text1"}, {"List1", "Command1"}};
    for (const auto& [field, other] : fields) {
        QTest::addRow("%s, focus by the keyboard", field)
            << QString::fromLatin1(field) << QString::fromLatin1(other) << true;
        QTest::addRow("%s, focus by the mouse", field)
            << QString::fromLatin1(field) << QString::fromLatin1(other) << false;
    }
}

// A field or list with the focus still shows its text: the ring goes round it, not over it.
void LegibilityTest::focusKeepsTheText()
{
    QFETCH(QString, field);
    QFETCH(QString, other);
    QFETCH(bool, byKeyboard);
    ProgramFixture p; // the term on show fills the main window's fields
    QVERIFY(p.ok() && p.show(u"カーソル"));
    QWidget* window = p.main.get();
    if (field == QLatin1String("List1")) {
        p.action("SAKIN")->trigger();
        window = p.finders().indexWindow();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
    }
    auto* control = window->findChild<QWidget*>(field);
    QVERIFY(control);
    QApplication::setActiveWindow(window);
    window->setAttribute(Qt::WA_KeyboardFocusChange, byKeyboard);
    // The pixels inside the control, its frame and the ring left out, that stand out from its
    // base as text does.
    const QColor base = control->palette().color(QPalette::Base);
    const auto ink = [&] {
        const QRect inside =
            QRect(control->mapTo(window, QPoint()), control->size()).adjusted(6, 6, -6, -6);
        const QImage image = window->grab(inside).toImage();
        qsizetype count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (contrast(image.pixelColor(x, y), base) >= 3.0)
                    ++count;
            }
        }
        return count;
    };
    const Qt::FocusReason reason = byKeyboard ? Qt::TabFocusReason : Qt::MouseFocusReason;
    window->findChild<QWidget*>(other)->setFocus(reason);
    const qsizetype without = ink();
    control->setFocus(reason);
    QVERIFY(control->hasFocus());
    const qsizetype with = ink();
    QVERIFY2(without > 100, qPrintable(QString::number(without)));
    QVERIFY2(
        with >= without * 9 / 10,
        qPrintable(
            QStringLiteral("%1 pixels of text with the focus, %2 without").arg(with).arg(without)));
}

QTEST_MAIN(LegibilityTest)
#include "tst_legibility.moc"
