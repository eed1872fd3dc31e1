#pragma once

#include <QMainWindow>

class MenuRows;
class QLabel;
class QListWidget;
class QPushButton;
struct JumpCommand;

namespace dictionary {
class TermDisplay;
}

// SAKUIN: the index window. It lists every index label in table order, jumps to a letter or
// kana group from its menu bar, and on OK puts the selected entry on show in the main window.
class SAKUIN : public QMainWindow {
    Q_OBJECT
public:
    explicit SAKUIN(dictionary::TermDisplay& display);

    QString selectedText() const; // the selected label, empty with none selected

    // Selects the first item whose whole text equals `target` (Latin letters in either case) and
    // scrolls it into view; a target that names no item leaves the selection as it was.
    void jumpTo(QStringView target);

    void setVisible(bool visible) override;

signals:
    void cancelled(); // ｷｬﾝｾﾙ, or a close request from the window system

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createJumpMenus();
    void confirm();
    void updateSelectionLabel();
    // Tells a screen reader the list's current item, as the list does when its current row moves.
    void announceCurrentItem();

    dictionary::TermDisplay& m_display;

    MenuRows* m_menuRows = nullptr;  // the jump menus, wrapped onto as many rows as they need
    QListWidget* List1 = nullptr;    // the index: one item per entry, in table order
    QLabel* Label2 = nullptr;        // the text of the selected item
    QLabel* Label1 = nullptr;        // the count of entries
    QPushButton* Command1 = nullptr; // OK: show the selected entry
    QPushButton* Command2 = nullptr; // ｷｬﾝｾﾙ: leave without a lookup
};
