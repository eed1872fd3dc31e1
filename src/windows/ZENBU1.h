#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class Dialogs;
class SearchBox;
class ShownTerm;
class SpokenNotice;

namespace dictionary {
struct TermEntry;
}

// ZENBU1: the search dialog. The user types a term and looks it up by its exact headword; a hit
// puts it on show in the main window and the dialog stays open for the next search. It reports
// the dialog role to screen readers, and a hit is spoken to them through a notice, with the focus
// left where it is and no message box.
class ZENBU1 : public QWidget {
    Q_OBJECT
public:
    ZENBU1(ShownTerm& term, Dialogs& dialogs);

    // `text` replaces the search box's text as if the user had typed it: folded as typing folds
    // it, and the main window's fields emptied. The search itself waits for the search button.
    void typeIn(const QString& text);

signals:
    void cancelled();      // キャンセル, or a close request from the window system
    void indexRequested(); // 索引: hand over to the index window

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void search();
    void announceHit(const dictionary::TermEntry& entry);

    ShownTerm& m_term;
    Dialogs& m_dialogs;

    QGroupBox* Frame1 = nullptr;     // the frame "検索" round the prompt, the box and the hint
    QLabel* Label1 = nullptr;        // the prompt
    SearchBox* Text1 = nullptr;      // the search box
    QLabel* Label2 = nullptr;        // the hint that points to the index button
    QPushButton* Command1 = nullptr; // 検索: look the text up
    QPushButton* Command2 = nullptr; // キャンセル: close the dialog
    QPushButton* Command3 = nullptr; // 索引: hand over to the index window
    SpokenNotice* m_hitNotice = nullptr; // tells a screen reader the term a search put on show
};
