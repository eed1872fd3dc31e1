#pragma once

#include <QWidget>

class MenuKeyboard;
class QAction;
class QMenuBar;
class QVBoxLayout;

// A menu bar that wraps onto further rows when its titles do not fit the window's width, as a
// classic menu bar does, so that every title stays visible (QMenuBar alone would hide the
// titles that do not fit behind an overflow button). The keyboard treats the rows as one menu bar
// (MenuKeyboard).
class MenuRows : public QWidget {
    Q_OBJECT
public:
    MenuRows(int width, QWidget* parent);

    // Lays out the titles, in order: each is a menu's menuAction() or a command of its own.
    void setTitles(const QList<QAction*>& titles);

private:
    QMenuBar* newRow();

    int m_width;
    QVBoxLayout* m_layout;
    MenuKeyboard* m_keyboard;
    QList<QMenuBar*> m_rows;
};
