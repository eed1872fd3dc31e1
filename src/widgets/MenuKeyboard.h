#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QEvent;
class QMenu;
class QMenuBar;
class QWidget;

// The keyboard use of a window's menu bar, made of one or more rows. Qt's own keyboard use of a
// menu bar depends on the style, and the default one has none: F10 or Alt would only open a menu
// while the focus stayed in a field, so that moving to the next title, which closes one menu
// before opening the next, gave the field the focus back for a moment and a screen reader spoke
// the field instead of the title.
//
// Here the bar holds the window's focus while it is in use. Alt or F10 highlights the first title
// and opens its menu; Left and Right move through the titles of all rows in order (from the end
// of one row to the start of the next) and open each title's menu; Enter, Space, Down or Up opens
// a title's menu or runs a title that is a command; Esc leaves the bar with the focus back where
// it was. A command, chosen on a row or in a menu, runs after the focus has gone back, as with a
// stock menu bar.
class MenuKeyboard : public QObject {
    Q_OBJECT
public:
    explicit MenuKeyboard(QWidget* window);

    // The rows, top to bottom, and their titles in order: each a menu's menuAction() or a command.
    void setRows(const QList<QMenuBar*>& rows, const QList<QAction*>& titles);

    // Starts keyboard use of the bar at its first title, as Alt and F10 do.
    void startKeyboard();
    // Ends keyboard use of the bar: closes any menu and gives the focus back.
    void stopKeyboard();
    // The highlighted title, or nullptr when the bar is not in use.
    QAction* activeTitle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* rowOf(const QAction* title) const;
    void highlight(QAction* title);
    static QAction* chosenCommand(const QMenu* menu, const QEvent* event);
    static void letGo(QMenuBar* row);
    bool rowKey(QMenuBar* row, int key);
    bool windowKey(QEvent* event);

    QWidget* m_window;
    QList<QMenuBar*> m_rows;
    QList<QAction*> m_titles;
    QPointer<QWidget> m_returnFocus;
    bool m_altAlone = false; // Alt is down and no other key came since
};
