#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;

// A menu bar that wraps onto further rows when its titles do not fit the window's width, as a
// classic menu bar does, so that every title stays visible (QMenuBar alone would hide the
// titles that do not fit behind an overflow button).
//
// The keyboard treats the rows as one menu bar: Alt or F10 highlights the first title, Left and
// Right move through the titles of all rows in order (from the end of one row to the start of
// the next) and open each title's menu, Enter, Space, Down or Up opens a title's menu or runs a
// title that is a command, and Esc leaves the bar with the focus back where it was. A command,
// chosen on a row or in a menu, runs after the focus has gone back, as with a stock menu bar.
class MenuRows : public QWidget {
    Q_OBJECT
public:
    MenuRows(int width, QWidget* parent);

    // Lays out the titles, in order: each is a menu's menuAction() or a command of its own.
    void setTitles(const QList<QAction*>& titles);

    // Starts keyboard use of the bar at its first title, as Alt and F10 do.
    void startKeyboard();
    // Ends keyboard use of the bar: closes any menu and gives the focus back.
    void stopKeyboard();
    // The highlighted title, or nullptr when the bar is not in use.
    QAction* activeTitle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* newRow();
    QMenuBar* rowOf(const QAction* title) const;
    void highlight(QAction* title);
    static QAction* chosenCommand(const QMenu* menu, const QEvent* event);
    static void letGo(QMenuBar* row);
    bool rowKey(QMenuBar* row, int key);
    bool windowKey(QEvent* event);

    int m_width;
    QVBoxLayout* m_layout;
    QList<QMenuBar*> m_rows;
    QList<QAction*> m_titles;
    QPointer<QWidget> m_returnFocus;
    bool m_altAlone = false; // Alt is down and no other key came since
};
