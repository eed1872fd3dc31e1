#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader reads of a single-line field, the program's own in place of Qt's. Qt's
// reports the field's text as runs of attributes that each end where they begin; Orca splits the
// line it speaks along those runs and drops the last character, so "A/D" on show was heard "A/"
// and "SCSI" typed "SCS". Here the whole text is one run without attributes, and the rest is read
// from the field as Qt reads it: the text, the caret, the selection and the character places.
//
// adopt() gives `field` this interface, and every line edit made after it too (the platform's save
// dialog's name field among them); `field` also tells its focus before its caret
// (FocusBeforeCaret).
class AccessibleLineEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* field);

    static void adopt(QLineEdit* field);

    // QAccessibleInterface
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QLineEdit* field() const;
};
