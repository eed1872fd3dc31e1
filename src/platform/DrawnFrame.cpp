#include "DrawnFrame.h"

#include "Twips.h"
#include "WindowHints.h"

#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// In twips, as the windows' layouts are, so the frame grows with the screen's font resolution;
// at 96 dpi 1, 4 and 16 pixels.
int border() // the thin border round the whole window
{
    return twips(15);
}
int padding() // round the icon, the title and the close box in the caption bar
{
    return twips(60);
}
int iconSize() // the window's small icon, as a caption bar shows it
{
    return twips(240);
}

} // namespace

DrawnFrame* DrawnFrame::adopt(QWidget* window)
{
    return WindowHints::onWayland() ? install(window) : nullptr;
}

DrawnFrame* DrawnFrame::install(QWidget* window)
{
    const QSize contents = window->size();
    auto* frame = new DrawnFrame(window); // takes the window's flags for its close box and menu
    // No frame from the window system, and so none of Qt's own: the window draws its frame. Qt
    // still decorates a frameless window whose flags customise its caption, so the window keeps
    // only its type.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    const QMargins margins = frame->margins();
    if (window->layout()) {
        // A laid-out window (a main window, say) lays its contents out inside its margins.
        window->setContentsMargins(margins);
    } else {
        // Controls at fixed places move down and right by the frame.
        const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child != frame && !child->isWindow())
                child->move(child->pos() + QPoint(margins.left(), margins.top()));
        }
    }
    window->setFixedSize(contents.grownBy(margins));
    frame->followWindowSize();
    frame->lower(); // beneath the contents, which leave only the frame's own parts uncovered
    frame->show();
    return frame;
}

DrawnFrame::DrawnFrame(QWidget* window)
    : QWidget(window)
    , m_window(window)
    , m_flags(window->windowFlags())
{
    setObjectName(QStringLiteral("drawnFrame"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int barHeight = std::max(iconSize(), fontMetrics().height()) + 2 * padding();
    m_margins = QMargins(border(), border() + barHeight, border(), border());

    if (m_flags & Qt::WindowCloseButtonHint) {
        m_closeBox = new QToolButton(this);
        m_closeBox->setObjectName(QStringLiteral("closeBox"));
        m_closeBox->setText(QStringLiteral("×"));
        m_closeBox->setAutoRaise(true);
        m_closeBox->setFocusPolicy(Qt::NoFocus);
        m_closeBox->setToolTip(QStringLiteral("閉じる"));
        m_closeBox->setAccessibleName(QStringLiteral("閉じる"));
        // Drawn the same while the window is disabled, as the window system's own box is.
        QPalette look = m_closeBox->palette();
        for (QPalette::ColorRole role :
             {QPalette::ButtonText, QPalette::WindowText, QPalette::Button})
            look.setColor(QPalette::Disabled, role, look.color(QPalette::Active, role));
        m_closeBox->setPalette(look);
        // As the window system's close box does: a close request, which the window may refuse.
        connect(m_closeBox, &QToolButton::clicked, m_window, &QWidget::close);
    }
    window->installEventFilter(this);
}

QAbstractButton* DrawnFrame::closeBox() const
{
    return m_closeBox;
}

QRect DrawnFrame::captionBar() const
{
    return QRect(border(), border(), width() - 2 * border(), m_margins.top() - border());
}

QRect DrawnFrame::iconRect() const
{
    const QRect bar = captionBar();
    return QRect(bar.left() + padding(), bar.center().y() - iconSize() / 2 + 1, iconSize(),
                 iconSize());
}

void DrawnFrame::followWindowSize()
{
    setGeometry(m_window->rect());
    if (m_closeBox) {
        const QRect bar = captionBar();
        const int side = bar.height() - 2;
        m_closeBox->setGeometry(bar.right() - side, bar.top() + 1, side, side);
    }
}

bool DrawnFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            followWindowSize();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DrawnFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The frame looks the same while the window is disabled: only the active state shows.
    const bool active = m_window->isActiveWindow();
    const QPalette& colours = palette();
    const auto colour = [&](QPalette::ColorRole role) {
        return colours.color(QPalette::Active, role);
    };
    painter.fillRect(rect(), colour(QPalette::Window));
    painter.setPen(colour(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect bar = captionBar();
    painter.fillRect(bar, active ? colour(QPalette::Highlight) : colour(QPalette::Mid));
    const QRect icon = iconRect();
    painter.drawPixmap(icon, m_window->windowIcon().pixmap(icon.size(), devicePixelRatio()));
    QRect title = bar.adjusted(icon.right() + padding(), 0, -padding(), 0);
    if (m_closeBox)
        title.setRight(m_closeBox->geometry().left() - padding());
    painter.setPen(active ? colour(QPalette::HighlightedText) : colour(QPalette::WindowText));
    painter.drawText(
        title, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, title.width()));
}

void DrawnFrame::mousePressEvent(QMouseEvent* event)
{
    const QPoint where = event->position().toPoint();
    if (!captionBar().contains(where))
        return;
    const bool hasMenu = m_flags & Qt::WindowSystemMenuHint;
    if (hasMenu && (event->button() == Qt::RightButton ||
                    (event->button() == Qt::LeftButton && iconRect().contains(where)))) {
        openWindowMenu(event->globalPosition().toPoint());
        return;
    }
    // The window system moves the window for as long as the button is held.
    if (event->button() == Qt::LeftButton && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

// The window menu of a fixed frame: the window can be neither sized, minimised nor maximised,
// which leaves the close command.
void DrawnFrame::openWindowMenu(const QPoint& where)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("windowMenu"));
    QAction* close = menu.addAction(QStringLiteral("閉じる"));
    if (menu.exec(where) == close)
        m_window->close();
}
