#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {

qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace Twips

int twips(int value)
{
    // Rounded to the nearest pixel; at 96 dpi exactly (value + 7) / 15, as the layouts were drawn.
    return static_cast<int>(std::lround(value * Twips::logicalDpi() / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}

QPoint twipsPoint(int left, int top)
{
    return {twips(left), twips(top)};
}
