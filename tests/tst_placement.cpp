// Window places on screens of every size: each window keeps its given place when that fits the
// available area, and is otherwise moved as little as needed to lie wholly inside it; a shown
// window whose screen shrinks moves back inside it the same way.

#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void windowsLieWithinTheScreen_data();
    void windowsLieWithinTheScreen();
    void movesAsLittleAsNeeded_data();
    void movesAsLittleAsNeeded();
    void shownWindowFollowsAShrinkingScreen_data();
    void shownWindowFollowsAShrinkingScreen();
};

namespace {

// The frames that the three windows ask for at 96 dpi, in logical pixels: the client areas of
// the layouts with openbox's frame round them (1 pixel borders, a 20 pixel caption).
const QRect kMain(271, 160, 633, 450);
const QRect kIndex(395, 113, 336, 298);
const QRect kSearch(259, 281, 415, 170);

} // namespace

void PlacementTest::windowsLieWithinTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("fitsAsGiven");
    // A screen of 1280×1024 at the scale factors 1, 1.5 and 2 gives these logical areas.
    QTest::newRow("1280x1024 at 1") << QRect(0, 0, 1280, 1024) << true;
    QTest::newRow("1280x1024 at 1.5") << QRect(0, 0, 853, 682) << false;
    QTest::newRow("1280x1024 at 2") << QRect(0, 0, 640, 512) << false;
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << false;
    QTest::newRow("640x480") << QRect(0, 0, 640, 480) << false;
    QTest::newRow("1024x768 under a top panel") << QRect(0, 28, 1024, 740) << true;
    QTest::newRow("second screen right of the first") << QRect(1280, 0, 640, 480) << false;
}

void PlacementTest::windowsLieWithinTheScreen()
{
    QFETCH(QRect, area);
    QFETCH(bool, fitsAsGiven);
    bool allAsGiven = true;
    for (const QRect& frame : {kMain, kIndex, kSearch}) {
        const QRect placed = ScreenPlacement::fit(frame, area);
        QCOMPARE(placed.size(), frame.size());
        if (!area.contains(frame))
            QVERIFY2(area.contains(placed),
                     qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        else
            QCOMPARE(placed, frame);
        allAsGiven = allAsGiven && placed == frame;
    }
    QCOMPARE(allAsGiven, fitsAsGiven);
}

void PlacementTest::movesAsLittleAsNeeded_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    const QRect vga(0, 0, 640, 480);
    QTest::newRow("fits") << QRect(10, 20, 100, 100) << vga << QPoint(10, 20);
    QTest::newRow("touches the corner") << QRect(540, 380, 100, 100) << vga << QPoint(540, 380);
    QTest::newRow("one pixel right") << QRect(541, 20, 100, 100) << vga << QPoint(540, 20);
    QTest::newRow("off the bottom only") << QRect(271, 160, 300, 450) << vga << QPoint(271, 30);
    QTest::newRow("the main window on 640x480") << kMain << vga << QPoint(7, 30);
    QTest::newRow("above and left") << QRect(-20, -5, 100, 100) << vga << QPoint(0, 0);
    QTest::newRow("wider than the area: left edge in")
        << QRect(100, 10, 700, 100) << vga << QPoint(0, 10);
    QTest::newRow("taller than the area: caption in")
        << QRect(10, 100, 100, 600) << vga << QPoint(10, 0);
    QTest::newRow("area not at the origin")
        << QRect(0, 0, 100, 100) << QRect(1280, 28, 640, 452) << QPoint(1280, 28);
}

void PlacementTest::movesAsLittleAsNeeded()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    const QRect placed = ScreenPlacement::fit(frame, area);
    QCOMPARE(placed.topLeft(), expected);
    QCOMPARE(placed.size(), frame.size());
}

void PlacementTest::shownWindowFollowsAShrinkingScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("staysPut");
    // The window's frame lies at about 500,300 to 750,450.
    QTest::newRow("still fits") << QRect(0, 0, 760, 460) << true;
    QTest::newRow("640x480") << QRect(0, 0, 640, 480) << false;
    QTest::newRow("a panel grows at the bottom") << QRect(0, 0, 800, 400) << false;
    QTest::newRow("smaller than the window") << QRect(0, 0, 200, 100) << false;
}

void PlacementTest::shownWindowFollowsAShrinkingScreen()
{
    QFETCH(QRect, area);
    QFETCH(bool, staysPut);
    QWidget window;
    window.setFixedSize(250, 150);
    ScreenPlacement::place(&window, QRect(QPoint(500, 300), window.size()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.frameGeometry();
    // What the window system reports when the resolution is lowered or a panel grows.
    emit window.screen()->availableGeometryChanged(area);
    const QRect after = window.frameGeometry();
    QCOMPARE(after.size(), before.size());
    if (staysPut)
        QCOMPARE(after, before);
    else if (after.width() <= area.width() && after.height() <= area.height())
        QVERIFY2(area.contains(after),
                 qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
    else
        QCOMPARE(after.topLeft(), area.topLeft());
}

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
