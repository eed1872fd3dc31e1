#include "SearchBox.h"

#include "SearchQuery.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Sees every change of the committed text, whatever its source, and folds it as every query is
// folded (SearchQuery::folded): full-width ASCII forms and the ideographic space become ASCII,
// then a-z become A-Z. The length stays, so the cursor position stays right. Text still being
// composed in an input method is not part of the text yet and is left alone.
class SearchText : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        input = SearchQuery::folded(std::move(input));
        return Acceptable;
    }
};

bool deliversCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Ctrl and Meta chords are commands (paste, undo…), not characters; what they change is
    // caught by textEdited.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

SearchBox::SearchBox(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new SearchText(this));
    // QLineEdit lays the whole line out on every repaint, the caret's blink included: a paste of
    // millions of characters would keep the window busy for minutes. Its usual bound of 32767
    // characters is far above any headword, takes any paste at once (cut at the bound) and
    // leaves a miss among them a miss.
    setMaxLength(kMaxLength);
    // Pastes, drops, cuts and undos change the text without a character key.
    connect(this, &QLineEdit::textEdited, this, &SearchBox::typing);
}

void SearchBox::typeIn(const QString& text)
{
    emit typing();
    setText(SearchQuery::folded(text.left(kMaxLength)));
}

void SearchBox::keyPressEvent(QKeyEvent* event)
{
    if (deliversCharacter(event))
        emit typing();
    QLineEdit::keyPressEvent(event);
    // Enter and Esc travel on to the dialog otherwise; there they would press nothing anyway,
    // but keep them here so no window-level handler ever sees them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape)
        event->accept();
}

void SearchBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A key that the input method takes is a typed key as well: the start of a composition,
    // every change of it, its commit and its cancel (the composition vanishing without a commit)
    // all count. An event that only moves the cursor or restyles the same composition, as some
    // input methods send on focus changes, changes nothing and empties nothing.
    const bool changes = !event->commitString().isEmpty() || event->replacementLength() != 0 ||
                         event->preeditString() != m_preedit;
    m_preedit = event->preeditString();
    if (changes)
        emit typing();
    QLineEdit::inputMethodEvent(event);
}
