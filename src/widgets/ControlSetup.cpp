/*
 * Builds push buttons that never act as a window's default button and makes Enter press them
 * through an event filter that each button owns. It also copies a widget's active colours into its
 * disabled colour group.
 */
#include "ControlSetup.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// A button that is not the default one takes only Space; this lets Enter press it too.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            // Return or Enter with no modifier apart from the keypad flag counts; auto-repeat is
            // ignored, so holding Enter clicks once.
            if (enter && mods == Qt::NoModifier && !key->isAutoRepeat()) {
                // The cast holds because plainButton installs this filter only on a QPushButton.
                static_cast<QPushButton*>(watched)->click();
                // Consuming the press keeps it from reaching the button or the window.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace ControlSetup {

QPushButton* plainButton(const QString& caption, const char* name, QRect place, const QFont& font,
                         QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setDefault(false);
    // The filter is a child of the button, so it is deleted with the button.
    button->installEventFilter(new EnterPresses(button));
    return button;
}

void keepLookWhenDisabled(QWidget* widget)
{
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // NoRole stands for no colour, so it is skipped.
        if (r == QPalette::NoRole)
            continue;
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    widget->setPalette(palette);
}

} // namespace ControlSetup
