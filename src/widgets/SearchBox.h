#pragma once

#include <QLineEdit>

// The search box of ZENBU1. However text arrives (typed, pasted, dropped or committed by an input
// method), full-width ASCII forms and the ideographic space become ASCII and then Latin letters
// become upper case; text still being composed is left alone. Every key that delivers a
// character, Backspace, Enter and Esc included, every change of an input method's composition
// (start, change, commit, cancel) and every other change of the text announce themselves
// through typing() before the text changes, so the dialog can empty the main window's fields.
//
// It holds at most kMaxLength characters; a longer paste is cut there.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 32767;

    explicit SearchBox(QWidget* parent);

    // `text` replaces the box's text as typed text does: typing() first, then folded and cut at
    // kMaxLength.
    void typeIn(const QString& text);

signals:
    void typing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString m_preedit; // the input method's composition on show, empty when none
};
