#include "SAKUIN.h"

#include "AccessibleRenewal.h"
#include "ControlSetup.h"
#include "FixedColours.h"
#include "JumpTable.h"
#include "MenuRows.h"
#include "ScreenPlacement.h"
#include "TermDisplay.h"
#include "TermLookup.h"
#include "TermTable.h"
#include "Twips.h"
#include "Utf16Text.h"
#include "WindowFonts.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// The controls' area below the menu bar, and its top-left corner on the screen.
QSize clientSize()
{
    return twipsSize(5010, 3465);
}
QPoint clientPlace()
{
    return twipsPoint(5940, 2610);
}

// Neither button is a default or cancel button: Enter and Esc in the list press nothing.
QPushButton* makeButton(const QString& caption, const char* name, QRect place, QWidget* parent)
{
    return ControlSetup::plainButton(caption, name, place,
                                     WindowFonts::font(WindowFonts::kSystem, 13.5), parent);
}

} // namespace

SAKUIN::SAKUIN(dictionary::TermDisplay& display)
    : QMainWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_display(display)
{
    setObjectName(QStringLiteral("SAKUIN"));
    setWindowTitle(QStringLiteral("索引"));
    createControls();
    createJumpMenus();

    // Qt's geometry includes the menu rows, which stand above the controls' area.
    const int menuHeight = m_menuRows->sizeHint().height();
    const QSize size(clientSize().width(), clientSize().height() + menuHeight);
    setFixedSize(size);
    ScreenPlacement::place(this, QRect(clientPlace() - QPoint(0, menuHeight), size));
}

void SAKUIN::createControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(clientSize());
    setCentralWidget(client);

    List1 = new QListWidget(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(0, 270, 4968, 2700));
    List1->setFont(WindowFonts::font(WindowFonts::kGothic, 12));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSortingEnabled(false);
    List1->setUniformItemSizes(true); // 447 items of one height: no need to measure each
    List1->installEventFilter(this);
    List1->setAccessibleName(QStringLiteral("索引の一覧"));
    List1->setAccessibleDescription(
        QStringLiteral("すべての用語の索引です。項目を選んでOKを押すと、メイン画面に表示します。"));
    const auto table = dictionary::termTable();
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(table.size()));
    for (const dictionary::TermEntry& entry : table)
        labels.append(toQString(entry.indexLabel));
    List1->addItems(labels);

    Label2 = new QLabel(client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(45, 45, 3210, 195));
    Label2->setFont(WindowFonts::font(WindowFonts::kGothic, 9.75));
    Label2->setTextFormat(Qt::PlainText);
    FixedColours::apply(Label2, QColor(255, 0, 0), FixedColours::Ground::Window);
    // No name of its own: a screen reader reads the label's text, the selected item.
    Label2->setAccessibleDescription(QStringLiteral("選択中の項目：一覧で選択している項目です。"));

    // The true number of entries, taken from the table.
    Label1 = new QLabel(QStringLiteral("%1件あります。").arg(table.size()), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(3330, 45, 1635, 240));
    Label1->setFont(WindowFonts::font(WindowFonts::kGothic, 9.75));
    FixedColours::apply(Label1, QColor(0, 0, 255), FixedColours::Ground::Window);
    Label1->setAccessibleDescription(QStringLiteral("索引に載っている用語の数です。"));

    Command1 = makeButton(QStringLiteral("OK"), "Command1", twipsRect(45, 3015, 2295, 420), client);
    Command2 =
        makeButton(QStringLiteral("ｷｬﾝｾﾙ"), "Command2", twipsRect(2565, 3015, 2415, 420), client);
    Command1->setAccessibleName(QStringLiteral("OK（選択した用語を表示）"));
    Command1->setAccessibleDescription(
        QStringLiteral("一覧で選択している用語をメイン画面に表示します。"));
    Command2->setAccessibleName(QStringLiteral("キャンセル"));
    Command2->setAccessibleDescription(QStringLiteral("索引を閉じてメイン画面に戻ります。"));
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);

    // The selection, not the current row, drives Label2: the list makes row 0 current on its
    // first focus without selecting anything.
    connect(List1, &QListWidget::itemSelectionChanged, this, &SAKUIN::updateSelectionLabel);
    connect(Command1, &QPushButton::clicked, this, &SAKUIN::confirm);
    connect(Command2, &QPushButton::clicked, this, &SAKUIN::cancelled);
}

void SAKUIN::createJumpMenus()
{
    m_menuRows = new MenuRows(clientSize().width(), this);
    setMenuWidget(m_menuRows);

    QList<QAction*> titles;
    QMenu* menu = nullptr;
    for (const JumpCommand& command : jumpTable()) {
        const QString menuName = QString::fromLatin1(command.menu);
        auto* action = new QAction(toQString(command.caption), this);
        action->setObjectName(QString::fromLatin1(command.name));
        if (!command.target.empty()) {
            const QString target = toQString(command.target);
            connect(action, &QAction::triggered, this, [this, target] { jumpTo(target); });
        }
        if (command.name == command.menu) { // a title that is a command itself
            titles.append(action);
            menu = nullptr;
            continue;
        }
        if (!menu || menu->objectName() != menuName) {
            menu = new QMenu(toQString(command.menuCaption), this);
            menu->setObjectName(menuName);
            titles.append(menu->menuAction());
        }
        menu->addAction(action);
    }
    m_menuRows->setTitles(titles);
}

QString SAKUIN::selectedText() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void SAKUIN::jumpTo(QStringView target)
{
    const QList<QListWidgetItem*> found =
        List1->findItems(target.toString(), Qt::MatchFixedString); // whole text, any case
    if (!found.isEmpty()) {
        const bool moves = List1->currentItem() != found.first();
        List1->setCurrentItem(found.first());
        List1->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
        if (moves)
            return; // the list announces the item it moved to
    }
    // A jump to the item the list already stands on, or to no item, moves nothing, and the list
    // tells a screen reader nothing: the reader is told the item as if the list had moved.
    announceCurrentItem();
}

void SAKUIN::announceCurrentItem()
{
    const int row = List1->currentRow();
    if (row < 0 || !List1->hasFocus())
        return;
    QAccessibleEvent moved(List1, QAccessible::Focus);
    moved.setChild(row);
    QAccessible::updateAccessibility(&moved);
}

void SAKUIN::confirm()
{
    const QString text = selectedText();
    const std::u16string_view label = toView(text);
    if (const dictionary::TermEntry* entry = dictionary::findByLabel(label))
        dictionary::showEntry(m_display, *entry, label);
}

void SAKUIN::updateSelectionLabel()
{
    Label2->setText(selectedText());
}

bool SAKUIN::eventFilter(QObject* watched, QEvent* event)
{
    // The list makes its first row current on its first focus without selecting it, so the
    // first Down would select the second row. With nothing selected yet, Down or Up selects the
    // first row itself.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool upDown = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        if (upDown && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            List1->selectedItems().isEmpty() && List1->currentRow() <= 0) {
            const bool alreadyCurrent = List1->currentRow() == 0;
            List1->setCurrentRow(0);
            // Selecting the row that is already current moves nothing, so the list tells a screen
            // reader nothing; announce the item as the list does when the current row moves.
            if (alreadyCurrent)
                announceCurrentItem();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void SAKUIN::setVisible(bool visible)
{
    // Shown again after a hit hid it: a screen reader is to see it showing and visible.
    if (visible && isHidden() && testAttribute(Qt::WA_WState_Created))
        AccessibleRenewal::renew(this);
    QMainWindow::setVisible(visible);
}

void SAKUIN::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    List1->setFocus(); // the list holds the focus whenever the window comes up
}

void SAKUIN::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window comes back, or the user comes back to it, with an item selected: a screen reader
    // hears the list and not which item, so it is told the item as well.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !List1->selectedItems().isEmpty()) {
        // After the focus event that the activation brings, which names only the list.
        QMetaObject::invokeMethod(this, &SAKUIN::announceCurrentItem, Qt::QueuedConnection);
    }
}

void SAKUIN::closeEvent(QCloseEvent* event)
{
    // The window has no close box; a close request from the window system (Alt+F4) acts as
    // ｷｬﾝｾﾙ, so the main window is never left disabled.
    event->ignore();
    emit cancelled();
}
