#include "ShortcutGuard.h"

#include <QKeyEvent>

ShortcutGuard::ShortcutGuard(QList<QKeySequence> windowKeys, QObject* parent)
    : QObject(parent)
    , m_windowKeys(std::move(windowKeys))
{
}

bool ShortcutGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_windowKeys.contains(QKeySequence(key->keyCombination()))) {
            // An override left unaccepted lets the shortcut map go on to the window's action. A
            // key press that still arrives found no action to run (the window was not active):
            // the field must not take it either, so Ctrl+C never copies a selection.
            event->ignore();
            return true;
        }
        // The field's own copy and cut keys (Ctrl+Insert, Shift+Delete and the like) would put
        // its text on the clipboard, which only ever receives the banner.
        if (type == QEvent::KeyPress &&
            (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
