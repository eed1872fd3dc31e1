/*
 * Gives each menu item that has a shortcut an accessible interface of its own in place of Qt's.
 * adopt() installs the factory forMenuItems once. When Qt asks for an interface, the factory
 * accepts only a QAction that has a shortcut, has no submenu, is not a separator and sits in a
 * QMenu, and it wraps that action with its menu. The interface has no children and reads its text,
 * place and state from the action and the menu. It offers one press action, whose key binding
 * carries the shortcut as its third field.
 */
#include "AccessibleMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace {

// The menu an action is an item of: its first menu among the widgets it was added to.
QMenu* menuOf(QAction* action)
{
    // The first QMenu among the widgets the action was added to is taken, so an action that is
    // also on a toolbar still finds its menu.
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    }
    return nullptr;
}

QAccessibleInterface* forMenuItems(const QString& className, QObject* object)
{
    auto* action = className == QLatin1String("QAction") ? qobject_cast<QAction*>(object) : nullptr;
    // Returning nullptr leaves the object to Qt's own interface; only plain command items with a
    // shortcut pass.
    if (!action || action->menu() || action->isSeparator() || action->shortcut().isEmpty())
        return nullptr;
    QMenu* menu = menuOf(action);
    // A menu bar is a QMenuBar, not a QMenu, so its titles find no menu here and keep Qt's
    // interface.
    return menu ? new AccessibleMenuItem(menu, action) : nullptr;
}

// A caption as it reads: without the '&' that marks an access key ("&&" is one '&').
QString withoutAccessMarks(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "Save &As" reads "Save As"; in "Fish && Chips" the first '&' is skipped and the second
        // kept, giving "Fish & Chips"; a trailing lone '&' is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

} // namespace

AccessibleMenuItem::AccessibleMenuItem(QMenu* menu, QAction* action)
    : m_menu(menu)
    , m_action(action)
{
}

void AccessibleMenuItem::adopt()
{
    // A function-local static is initialised once, so the factory is installed once however often
    // adopt() is called.
    static const bool installed = [] {
        QAccessible::installFactory(&forMenuItems);
        return true;
    }();
    Q_UNUSED(installed);
}

bool AccessibleMenuItem::isValid() const
{
    // Both are QPointers, which turn null when the menu or the action is destroyed; the methods
    // check this before touching either.
    return m_menu && m_action;
}

QObject* AccessibleMenuItem::object() const
{
    return m_action;
}

QWindow* AccessibleMenuItem::window() const
{
    return m_menu ? m_menu->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::parent() const
{
    return QAccessible::queryAccessibleInterface(m_menu.data());
}

QAccessibleInterface* AccessibleMenuItem::child(int) const
{
    return nullptr;
}

int AccessibleMenuItem::childCount() const
{
    return 0;
}

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* AccessibleMenuItem::childAt(int, int) const
{
    return nullptr;
}

QString AccessibleMenuItem::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return withoutAccessMarks(m_action->text());
    case QAccessible::Accelerator:
        return m_action->shortcut().toString(QKeySequence::NativeText);
    case QAccessible::Description:
        return m_action->whatsThis();
    default:
        return {};
    }
}

void AccessibleMenuItem::setText(QAccessible::Text, const QString&) {}

QRect AccessibleMenuItem::rect() const
{
    if (!isValid())
        return {};
    // actionGeometry is in the menu's coordinates; shifting it by the menu's global origin gives
    // screen coordinates.
    return m_menu->actionGeometry(m_action).translated(m_menu->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleMenuItem::role() const
{
    return QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    if (!m_menu->isVisible() || !m_action->isVisible())
        s.invisible = true;
    if (m_menu->activeAction() == m_action)
        s.focused = true;
    // This follows the style's menu setting, so every item reports it alike.
    if (m_menu->style()->styleHint(QStyle::SH_Menu_MouseTracking))
        s.hotTracked = true;
    if (!m_action->isEnabled())
        s.disabled = true;
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    return s;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleMenuItem::actionNames() const
{
    return {pressAction()};
}

void AccessibleMenuItem::doAction(const QString& actionName)
{
    // A disabled item does nothing when pressed, as a click on it would.
    if (isValid() && actionName == pressAction() && m_action->isEnabled())
        m_action->trigger();
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& actionName) const
{
    if (!isValid() || actionName != pressAction())
        return {};
    // A shortcut of Ctrl+P gives ";;Ctrl+P": an empty access key, an empty key path, then the
    // shortcut.
    return {QStringLiteral(";;") + m_action->shortcut().toString(QKeySequence::PortableText)};
}
