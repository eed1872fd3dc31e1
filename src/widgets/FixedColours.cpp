#include "FixedColours.h"

#include "ContrastRatio.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

constexpr double kReadable =
    4.5; // the least contrast for text under a theme other than the default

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
    if (defaultLook || contrastRatio(text, background) >= kReadable) {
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
