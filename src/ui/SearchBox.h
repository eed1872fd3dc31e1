#pragma once

#include <QLineEdit>

// The search box of ZENBU1. Latin letters become upper case however text arrives (typed, pasted,
// dropped or committed by an input method), and every key that delivers a character, Backspace,
// Enter and Esc included, and every other change of the text announce themselves through
// typing() before the text changes, so the dialog can empty the main window's fields.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent);

signals:
    void typing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
