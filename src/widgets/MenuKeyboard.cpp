#include "MenuKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>

MenuKeyboard::MenuKeyboard(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

void MenuKeyboard::setRows(const QList<QMenuBar*>& rows, const QList<QAction*>& titles)
{
    m_rows = rows;
    m_titles = titles;
    for (QMenuBar* row : rows)
        row->installEventFilter(this);
    // Each QMenuBar watches the window for Alt on its own, from the shortcut-override event that
    // comes before the key press. Filters run newest first: installed after the rows, this one
    // sees that event first and keeps it from them (see eventFilter). Alt and F10 are seen
    // wherever in the window the focus is.
    m_window->removeEventFilter(this);
    m_window->installEventFilter(this);
    // A command chosen from a menu ends the keyboard use of the bar.
    for (QAction* title : titles) {
        if (QMenu* menu = title->menu()) {
            menu->installEventFilter(this);
            connect(menu, &QMenu::triggered, this, &MenuKeyboard::stopKeyboard);
        }
    }
}

QMenuBar* MenuKeyboard::rowOf(const QAction* title) const
{
    for (QMenuBar* row : m_rows) {
        if (row->actions().contains(title))
            return row;
    }
    return nullptr;
}

QAction* MenuKeyboard::activeTitle() const
{
    for (QMenuBar* row : m_rows) {
        if (QAction* active = row->activeAction())
            return active;
    }
    return nullptr;
}

void MenuKeyboard::startKeyboard()
{
    if (m_titles.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!m_rows.contains(focus))
        m_returnFocus = focus;
    highlight(m_titles.first());
}

void MenuKeyboard::stopKeyboard()
{
    for (QMenuBar* row : std::as_const(m_rows))
        letGo(row);
    if (m_rows.contains(QApplication::focusWidget())) {
        if (m_returnFocus)
            m_returnFocus->setFocus(Qt::MenuBarFocusReason);
        else
            m_window->setFocus(Qt::MenuBarFocusReason);
    }
    m_returnFocus = nullptr;
}

// The command that this event chooses in an open menu: Enter (or Space, where the style lets it
// choose) on the highlighted item, or a click on an item; nullptr for anything else.
QAction* MenuKeyboard::chosenCommand(const QMenu* menu, const QEvent* event)
{
    QAction* item = nullptr;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool space =
            key->key() == Qt::Key_Space &&
            menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || space) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            item = menu->activeAction();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            item = menu->actionAt(mouse->position().toPoint());
    }
    const bool command = item && item->isEnabled() && !item->isSeparator() && !item->menu();
    return command ? item : nullptr;
}

// Closes the row's open menu, if any, and takes the highlight off its title.
void MenuKeyboard::letGo(QMenuBar* row)
{
    QAction* active = row->activeAction();
    if (!active)
        return;
    if (active->menu() && active->menu()->isVisible())
        active->menu()->hide();
    row->setActiveAction(nullptr);
}

// Highlights `title` on its row and opens its menu, if it has one; every other row lets go of its
// title.
void MenuKeyboard::highlight(QAction* title)
{
    QMenuBar* target = rowOf(title);
    if (!target)
        return;
    for (QMenuBar* row : std::as_const(m_rows)) {
        if (row != target)
            letGo(row);
    }
    target->setFocus(Qt::MenuBarFocusReason);
    target->setActiveAction(title);
}

// A key on a row, typed there or passed on from the row's open menu.
bool MenuKeyboard::rowKey(QMenuBar* row, int key)
{
    QAction* current = row->activeAction();
    if (!current)
        return false;
    const bool menuOpen = current->menu() && current->menu()->isVisible();
    const qsizetype at = m_titles.indexOf(current);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const qsizetype step = key == Qt::Key_Right ? 1 : -1;
        const qsizetype count = m_titles.size();
        highlight(m_titles[(at + step + count) % count]);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (menuOpen)
            return false;
        if (current->menu()) {
            highlight(current);
        } else {
            stopKeyboard();
            current->trigger();
        }
        return true;
    case Qt::Key_Escape:
        if (menuOpen)
            return false;
        stopKeyboard();
        return true;
    default:
        return false;
    }
}

// Alt pressed and released alone, or F10, anywhere in the window starts or ends the bar's use.
bool MenuKeyboard::windowKey(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->key() == Qt::Key_Alt;
    if (event->type() == QEvent::KeyPress) {
        m_altAlone = alt && !key->isAutoRepeat();
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            activeTitle() ? stopKeyboard() : startKeyboard();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && alt && m_altAlone) {
        m_altAlone = false;
        activeTitle() ? stopKeyboard() : startKeyboard();
        return true;
    }
    return false;
}

bool MenuKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride && watched == m_window) {
        // A row that saw Alt here would take the keyboard for itself, its own row only; Alt is
        // left to MenuRows instead, which treats the rows as one bar. No shortcut is Alt alone.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta)
            return true;
    }
    // While the bar is in keyboard use, a row holds the window's focus. As with a stock menu bar,
    // a command chosen in a menu runs after the menu has closed and the focus has gone back, so
    // what the command then focuses or selects is the last thing a screen reader hears (a jump
    // announces the item it lands on).
    if (auto* menu = qobject_cast<QMenu*>(watched);
        menu && m_rows.contains(m_window->focusWidget())) {
        if (QAction* command = chosenCommand(menu, event)) {
            stopKeyboard();
            command->trigger();
            return true;
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    if (auto* row = qobject_cast<QMenuBar*>(watched); row && m_rows.contains(row)) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                rowKey(row, key->key()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_window && windowKey(event))
        return true;
    return QObject::eventFilter(watched, event);
}
