#include "ShortcutGuard.h"

#include <QKeyEvent>

ShortcutGuard::ShortcutGuard(QList<QKeySequence> windowKeys, QObject* parent)
    : QObject(parent)
    , m_windowKeys(std::move(windowKeys))
{
}

bool ShortcutGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_windowKeys.contains(QKeySequence(key->keyCombination()))) {
            // Not accepted: the shortcut map goes on to the window's action.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
