#include "KeyActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The widget window that `object` is, or belongs to; null for anything else. A window without a
// focus widget takes its keys itself, as its QWindow.
QWidget* windowOf(QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window();
    if (auto* window = qobject_cast<QWindow*>(object)) {
        for (QWidget* topLevel : QApplication::topLevelWidgets()) {
            if (topLevel->windowHandle() == window)
                return topLevel;
        }
    }
    return nullptr;
}

} // namespace

KeyActivation::KeyActivation(QObject* parent)
    : QObject(parent)
{
}

void KeyActivation::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new KeyActivation(application));
}

bool KeyActivation::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        !QApplication::activeWindow()) {
        if (QWidget* window = windowOf(watched); window && window->isVisible())
            QApplication::setActiveWindow(window);
    }
    return QObject::eventFilter(watched, event);
}
