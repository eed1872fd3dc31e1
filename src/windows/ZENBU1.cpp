#include "ZENBU1.h"

#include "AccessibleLineEdit.h"
#include "AccessibleRole.h"
#include "ControlSetup.h"
#include "ScreenPlacement.h"
#include "SearchBox.h"
#include "ShownTerm.h"
#include "SpokenNotice.h"
#include "TermEntry.h"
#include "TermSearch.h"
#include "Twips.h"
#include "Utf16Text.h"
#include "WindowFonts.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

QSize clientSize()
{
    return twipsSize(6195, 2235);
}
QPoint clientPlace()
{
    return twipsPoint(3900, 4515);
}

// No button is a default or cancel button: a search runs only when 検索 is pressed.
QPushButton* makeButton(const QString& caption, const char* name, QRect place, QWidget* parent)
{
    return ControlSetup::plainButton(caption, name, place,
                                     WindowFonts::font(WindowFonts::kPGothic, 14.25), parent);
}

} // namespace

ZENBU1::ZENBU1(ShownTerm& term, Dialogs& dialogs)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_term(term)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ZENBU1"));
    // A plain widget with the dialog flag, drawn and handled as it is; to a screen reader it is
    // the dialog that it works as.
    AccessibleRole::set(this, QAccessible::Dialog);
    setWindowTitle(QStringLiteral("語句検索"));
    setFont(WindowFonts::font(WindowFonts::kPGothic, 9));
    createControls();
    setFixedSize(clientSize());
    ScreenPlacement::place(this, QRect(clientPlace(), clientSize()));
    Text1->setFocus();
}

void ZENBU1::createControls()
{
    Frame1 = new QGroupBox(QStringLiteral("検索"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 5895, 1335));
    Frame1->setAccessibleName(QStringLiteral("検索"));
    Frame1->setAccessibleDescription(QStringLiteral("検索語の入力欄とその案内です。"));

    Label1 = new QLabel(QStringLiteral("検索語を入力してください。"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(480, 240, 2055, 255));

    Text1 = new SearchBox(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(360, 480, 5415, 405));
    Text1->setFont(WindowFonts::font(WindowFonts::kSystem, 13.5));
    Text1->setAccessibleName(QStringLiteral("検索語"));
    Text1->setAccessibleDescription(
        QStringLiteral("探す用語の見出し語を正確に入力します。全角の英数字・記号・空白は半角に、"
                       "英字は大文字になります。"));
    AccessibleLineEdit::adopt(Text1);

    Label2 = new QLabel(QStringLiteral("検索できない場合は、索引を参照してください。"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(2280, 960, 3615, 255));
    Label2->setAttribute(Qt::WA_TranslucentBackground);

    Command1 =
        makeButton(QStringLiteral("検索"), "Command1", twipsRect(120, 1560, 1695, 615), this);
    Command2 = makeButton(QStringLiteral("キャンセル"), "Command2",
                          twipsRect(1920, 1560, 1695, 615), this);
    Command3 =
        makeButton(QStringLiteral("索引"), "Command3", twipsRect(4320, 1575, 1680, 600), this);
    Command1->setAccessibleName(QStringLiteral("検索"));
    Command1->setAccessibleDescription(
        QStringLiteral("入力した語句を見出し語から探し、メイン画面に表示します。"));
    Command2->setAccessibleName(QStringLiteral("キャンセル"));
    Command2->setAccessibleDescription(QStringLiteral("語句検索を閉じてメイン画面に戻ります。"));
    Command3->setAccessibleName(QStringLiteral("索引"));
    Command3->setAccessibleDescription(QStringLiteral("語句検索を閉じて索引画面を開きます。"));
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    m_hitNotice = new SpokenNotice(this);
    m_hitNotice->setObjectName(QStringLiteral("hitNotice"));

    connect(Text1, &SearchBox::typing, this, [this] {
        m_term.clearTerm();
        m_hitNotice->withdraw(); // the term it spoke of is no longer on show
    });
    connect(Command1, &QPushButton::clicked, this, &ZENBU1::search);
    connect(Command2, &QPushButton::clicked, this, &ZENBU1::cancelled);
    connect(Command3, &QPushButton::clicked, this, &ZENBU1::indexRequested);
}

void ZENBU1::typeIn(const QString& text)
{
    Text1->typeIn(text);
    Text1->setFocus();
}

void ZENBU1::search()
{
    if (const dictionary::TermEntry* entry =
            TermSearch::lookUp(m_term, m_dialogs, Text1->text(), this))
        announceHit(*entry);
}

// A sighted user sees the term appear in the main window; a screen reader user hears it, with the
// focus left in the dialog for the next search.
void ZENBU1::announceHit(const dictionary::TermEntry& entry)
{
    QString text = QStringLiteral("「%1」を表示しました。").arg(toQString(entry.headword));
    if (!entry.reading.empty())
        text += QStringLiteral("読み方：%1").arg(toQString(entry.reading));
    m_hitNotice->announce(text);
}

void ZENBU1::closeEvent(QCloseEvent* event)
{
    // No close box; a close request from the window system (Alt+F4) acts as キャンセル.
    event->ignore();
    emit cancelled();
}
