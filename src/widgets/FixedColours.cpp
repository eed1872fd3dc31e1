#include "FixedColours.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kReadable =
    4.5; // the least contrast for text under a theme other than the default

double luminance(QColor colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white), as WCAG counts it.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

namespace FixedColours {

void apply(QWidget* widget, QColor text, Ground ground, QColor background)
{
    const QPalette::ColorRole backRole =
        ground == Ground::Field ? QPalette::Base : QPalette::Window;
    const QPalette::ColorRole textRole =
        ground == Ground::Field ? QPalette::Text : QPalette::WindowText;
    // The default palette is the style's own; its background is what the labels were given against.
    const QColor defaultBack = QApplication::style()->standardPalette().color(backRole);
    if (!background.isValid())
        background = defaultBack;
    const QPalette theme = QApplication::palette(widget);
    const bool defaultLook = theme.color(backRole) == defaultBack;

    QPalette palette = widget->palette();
    if (defaultLook || contrast(text, background) >= kReadable) {
        palette.setColor(textRole, text);
        if (background != theme.color(backRole)) {
            palette.setColor(backRole, background);
            if (ground == Ground::Window) {
                widget->setBackgroundRole(QPalette::Window);
                widget->setAutoFillBackground(true);
            }
        }
    }
    // Otherwise the widget keeps the theme's colours, text and background alike.
    widget->setPalette(palette);
}

} // namespace FixedColours
