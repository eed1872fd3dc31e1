#include "AccessibleLineEdit.h"

#include <QLineEdit>

namespace {

QAccessibleInterface* forLineEdits(const QString& className, QObject* object)
{
    if (className != QLatin1String("QLineEdit") || !object || !object->isWidgetType())
        return nullptr;
    return new AccessibleLineEdit(static_cast<QLineEdit*>(object));
}

} // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

void AccessibleLineEdit::adopt(QLineEdit* field)
{
    static const bool installed = [] {
        QAccessible::installFactory(&forLineEdits);
        return true;
    }();
    Q_UNUSED(installed);
    // A field reports its caret whenever it has moved since the last report, and so, unless it was
    // reported before, on its first focus-in, which comes before Qt reports the focus. A screen
    // reader takes that caret report as its place having moved to the field, silently, and the
    // focus report that follows as nothing new: the first Tab into the headword field after
    // start-up said nothing. Reported once now, while the field has no focus, the caret has not
    // moved when the focus comes.
    field->setCursorPosition(field->cursorPosition());
    // An interface that Qt made for the field before (a change of its name asks for one) goes,
    // and this one takes its place.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    if (face && !dynamic_cast<AccessibleLineEdit*>(face)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
        QAccessible::registerAccessibleInterface(new AccessibleLineEdit(field));
    }
}

QLineEdit* AccessibleLineEdit::field() const
{
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleLineEdit::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->echoMode() == QLineEdit::Normal ? field()->text() : QString();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    if (field()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const
{
    return field()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset || field()->echoMode() != QLineEdit::Normal)
        return QString();
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::characterCount() const
{
    return static_cast<int>(field()->text().size());
}

QRect AccessibleLineEdit::characterRect(int offset) const
{
    // Measured from the caret, which is where the field has scrolled its text to.
    const QString text = field()->text();
    if (offset < 0 || offset >= text.size())
        return QRect();
    const QFontMetrics metrics = field()->fontMetrics();
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caret.center().x();
    const int left = caretX + metrics.horizontalAdvance(text.left(offset)) -
                     metrics.horizontalAdvance(text.left(field()->cursorPosition()));
    const QRect place(left, caret.top(), metrics.horizontalAdvance(text.at(offset)),
                      caret.height());
    return place.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const
{
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run over the whole text, without attributes of its own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
