#include "Controls.h"

#include <QPushButton>

namespace Controls {

QPushButton* plainButton(const QString& caption, const char* name, QRect place, const QFont& font,
                         QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void setTextColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour); // labels
    palette.setColor(QPalette::Text, colour);       // text fields
    widget->setPalette(palette);
}

} // namespace Controls
