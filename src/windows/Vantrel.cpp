#include "Vantrel.h"

#include "AccessibleLineEdit.h"
#include "AccessibleMenuItem.h"
#include "BannerClipboard.h"
#include "ControlSetup.h"
#include "Dialogs.h"
#include "FixedColours.h"
#include "MenuKeyboard.h"
#include "PrinterSearch.h"
#include "ScreenPlacement.h"
#include "ShortcutGuard.h"
#include "SpokenNotice.h"
#include "TermPrinter.h"
#include "TextExport.h"
#include "Twips.h"
#include "Utf16Text.h"
#include "WindowFonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <QScopeGuard>
#include <memory>

namespace {

// The banner: the program's title line and the author line, each ended by CR LF.
const QString kBanner = QStringLiteral("Vantrel用語 Ver.1.0 \r\nVantrel用語 開発チーム\r\n");

// The fields' area below the menu bar, and its top-left corner on the screen.
QSize clientSize()
{
    return twipsSize(9465, 6135);
}
QPoint clientPlace()
{
    return twipsPoint(4080, 2985);
}

} // namespace

Vantrel::Vantrel(Dialogs& dialogs, PrinterSearch& printers)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_printers(printers)
{
    setObjectName(QStringLiteral("Vantrel"));
    setWindowTitle(QStringLiteral("Vantrel用語"));
    createFields();
    createMenus();
    placeWindow();
    Text1->setFocus();
}

Vantrel::~Vantrel() = default;

void Vantrel::createFields()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(clientSize());
    setCentralWidget(client);

    Word = new QLineEdit(client);
    Word->setObjectName(QStringLiteral("Word"));
    Word->setGeometry(twipsRect(0, 45, 9465, 495));
    Word->setFont(WindowFonts::font(WindowFonts::kPGothic, 18));
    Word->setReadOnly(true);
    Word->setAcceptDrops(false);
    FixedColours::apply(Word, QColor(0, 0, 255), FixedColours::Ground::Field, Qt::white);
    Word->setAccessibleName(QStringLiteral("見出し語"));
    Word->setAccessibleDescription(
        QStringLiteral("表示中の用語の見出し語です。読み取り専用です。"));
    AccessibleLineEdit::adopt(Word);

    Label1 = new QLabel(QStringLiteral("読み方："), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(810, 585, 915, 240));
    Label1->setFont(WindowFonts::font(WindowFonts::kGothic, 11.25));
    Label1->setAccessibleDescription(QStringLiteral("右に表示中の用語の読み方が出ます。"));

    yomi = new QLabel(client);
    yomi->setObjectName(QStringLiteral("yomi"));
    yomi->setGeometry(twipsRect(2025, 585, 7440, 225));
    yomi->setFont(WindowFonts::font(WindowFonts::kPGothic, 11.25));
    yomi->setTextFormat(Qt::PlainText);
    FixedColours::apply(yomi, QColor(255, 0, 0), FixedColours::Ground::Window);
    // A label with no name of its own gives its text to a screen reader (Qt's labels have no text
    // interface): the reading on show, or nothing while there is none. What the field is stays
    // in its description.
    yomi->setAccessibleDescription(QStringLiteral("読み方：表示中の用語の読み方です。"));

    Text1 = new QPlainTextEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(0, 855, 9465, 5280));
    Text1->setFont(WindowFonts::font(WindowFonts::kGothic, 14.25));
    Text1->setReadOnly(true);
    // Read-only, yet the caret, keyboard selection and scrolling still work.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setAcceptDrops(false);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->setAccessibleName(QStringLiteral("説明"));
    Text1->setAccessibleDescription(QStringLiteral("表示中の用語の説明文です。読み取り専用です。"));

    // The banner lives in a field that is never shown; a label keeps its CR LF pairs as they are.
    Text2 = new QLabel(client);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setTextFormat(Qt::PlainText);
    Text2->setText(kBanner);
    Text2->setGeometry(twipsRect(9630, 675, 2085, 780));
    Text2->hide();

    // What the window did without moving the focus, told to a screen reader.
    m_notice = new SpokenNotice(this);
    m_notice->setObjectName(QStringLiteral("notice"));

    // Only the banner ever goes to the clipboard: the fields offer no copy of their own, neither
    // in a context menu nor by a key (the keys are refused by the ShortcutGuard).
    Word->setContextMenuPolicy(Qt::NoContextMenu);
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    // While a finding window is at work the window is disabled; only its menus look it.
    ControlSetup::keepLookWhenDisabled(client);
}

void Vantrel::createMenus()
{
    AccessibleMenuItem::adopt(); // the items' shortcuts spoken by screen readers
    // No caption carries an access key; every item has a Ctrl+letter shortcut of the window.
    const auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                                QKeyCombination key, auto* receiver, auto slot) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, receiver, slot);
        menu->addAction(action);
        addAction(action); // shortcuts act even while no menu is open
        return action;
    };

    fairu = menuBar()->addMenu(QStringLiteral("ファイル"));
    fairu->setObjectName(QStringLiteral("fairu"));
    save = addItem(fairu, "save", QStringLiteral("テキスト保存"), Qt::CTRL | Qt::Key_S, this,
                   &Vantrel::saveTerm);
    fairu->addSeparator();
    print = addItem(fairu, "print", QStringLiteral("印刷"), Qt::CTRL | Qt::Key_P, this,
                    &Vantrel::printTerm);
    fairu->addSeparator();
    endo = addItem(fairu, "endo", QStringLiteral("終了"), Qt::CTRL | Qt::Key_E, this,
                   &Vantrel::exitProgram);

    edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("edit"));
    copy = addItem(edit, "copy", QStringLiteral("コピー"), Qt::CTRL | Qt::Key_C, this,
                   &Vantrel::copyBanner);

    KENSK = menuBar()->addMenu(QStringLiteral("検索"));
    KENSK->setObjectName(QStringLiteral("KENSK"));
    SAKIN = addItem(KENSK, "SAKIN", QStringLiteral("索引"), Qt::CTRL | Qt::Key_L, this,
                    &Vantrel::indexRequested);
    ZENB = addItem(KENSK, "ZENB", QStringLiteral("語句検索"), Qt::CTRL | Qt::Key_A, this,
                   &Vantrel::searchRequested);

    // F10 or Alt enters the menu bar and opens its first menu; the bar holds the focus meanwhile.
    auto* keyboard = new MenuKeyboard(this);
    keyboard->setRows({menuBar()}, menuBar()->actions());

    // The window's shortcuts come before the fields' own Ctrl+C, Ctrl+A and the like.
    QList<QKeySequence> keys;
    for (const QAction* action : {save, print, endo, copy, SAKIN, ZENB})
        keys.append(action->shortcut());
    auto* guard = new ShortcutGuard(keys, this);
    Word->installEventFilter(guard);
    Text1->installEventFilter(guard);
}

void Vantrel::placeWindow()
{
    // Qt's geometry of a main window includes its menu bar, so the window starts one menu-bar
    // height above the place of the fields' area.
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize size(clientSize().width(), clientSize().height() + menuHeight);
    setFixedSize(size);
    ScreenPlacement::place(this, QRect(clientPlace() - QPoint(0, menuHeight), size));
}

QString Vantrel::headwordText() const
{
    return Word->text();
}

QString Vantrel::readingText() const
{
    return yomi->text();
}

QString Vantrel::explanationText() const
{
    return Text1->toPlainText();
}

QString Vantrel::bannerText() const
{
    return Text2->text();
}

void Vantrel::clearTerm()
{
    m_notice->withdraw(); // what it said of the term holds no longer
    Text1->clear();
    Word->clear();
    yomi->clear();
}

void Vantrel::announceTerm()
{
    // The form of the search dialog's hit notice: the headword, then the reading; the explanation
    // is where the focus comes back to.
    QString text = QStringLiteral("「%1」を表示しました。").arg(Word->text());
    if (!yomi->text().isEmpty())
        text += QStringLiteral("読み方：%1").arg(yomi->text());
    m_notice->announce(text);
}

void Vantrel::setHeadwordText(std::u16string_view text)
{
    Word->setText(toQString(text));
    Word->setCursorPosition(0); // a long headword shows from its start
}

void Vantrel::setReadingText(std::u16string_view text)
{
    yomi->setText(toQString(text));
}

void Vantrel::setExplanationText(std::u16string_view text)
{
    Text1->setPlainText(toQString(text));
}

void Vantrel::setMainEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    if (!enabled) {
        // Disabling drops the focus and enabling does not give it back; remember it here.
        m_focusBeforeDisable = focusWidget();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    QWidget* focus = m_focusBeforeDisable ? m_focusBeforeDisable.data() : Text1;
    focus->setFocus();
}

void Vantrel::exitProgram()
{
    m_ending = true;
    emit exiting();
    hide();
    // exit() ends the event loop without asking any window whether it may close.
    QCoreApplication::exit(0);
}

void Vantrel::closeEvent(QCloseEvent* event)
{
    // A disabled window takes no input, its frame included; the window manager may still ask.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    exitProgram();
}

void Vantrel::saveTerm()
{
    // Qt's dialog and the GTK one take "/" in a file name as a folder separator; the full-width
    // solidus shows the whole headword as one name.
    QString initialName = headwordText();
    initialName.replace(QLatin1Char('/'), QChar(0xFF0F));
    // On Linux "*.*" hides names without a dot; "*" lists every file.
    const QStringList filters = {QStringLiteral("ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)"),
                                 QStringLiteral("すべてのﾌｧｲﾙ (*.* *)")};
    const std::optional<QString> path = m_dialogs.chooseSavePath(this, initialName, filters);
    if (!path)
        return;
    const std::optional<QString> failure = TextExport::writeTerm(
        *path, bannerText(), headwordText(), readingText(), explanationText());
    if (failure) {
        m_dialogs.showMessage(
            this, QStringLiteral("Vantrel用語"),
            QStringLiteral("%1 を保存できませんでした。\n%2").arg(*path, *failure));
    }
}

void Vantrel::printTerm()
{
    // The print waits for the print server with the window at work (Ctrl+E ends the program
    // meanwhile); a second Ctrl+P then starts no second print.
    if (m_printing)
        return;
    m_printing = true;
    const auto printDone = qScopeGuard([this] { m_printing = false; });

    // The print server is asked on a thread of its own, within a bound; the dialog only shows
    // what it answered, and the job goes to the server on a thread of its own again. No printer
    // at all, or no answer, fails the print, rather than offering only the dialog's file output.
    const PrintServerCheck::Printers printers = m_printers.findPrinters();
    if (m_ending)
        return;
    bool printed = false;
    if (printers.result == PrintServerCheck::Result::PrintersFound) {
        const std::optional<PrintSettings> settings =
            m_dialogs.choosePrinter(this, printers.destinations);
        printed =
            settings && !m_ending &&
            TermPrinter::printTerm(*settings, headwordText(), readingText(), explanationText());
    }
    if (m_ending)
        return;
    if (!printed) {
        m_dialogs.showMessage(this, QStringLiteral("Vantrel印刷"),
                              QStringLiteral("印刷処理を中断します"));
    }
}

void Vantrel::copyBanner()
{
    BannerClipboard::copyText(bannerText());
    m_notice->announce(QStringLiteral("バナーをコピーしました。"));
}
