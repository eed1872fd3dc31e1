/*
 * Keeps one FocusRing, a child of the application, that follows focusChanged. follow() moves its
 * event filter from the old control and its scroll viewport to the new ones. For each paint event
 * on a watched widget, the filter first delivers the event itself, with m_delivering set, so the
 * widget paints as usual. It then draws the ring only if the control has focus and its window has
 * seen a keyboard focus change. paintRing chooses a colour that reads and fills a band kRingWidth
 * pixels wide along the widget's edge.
 */
#include "FocusRing.h"

#include "ContrastRatio.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

constexpr double kFocusContrast = 3.0;
constexpr int kRingWidth = 2;

} // namespace

FocusRing::FocusRing(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::install()
{
    // A second call finds the existing direct child and creates none.
    if (!qApp->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(qApp);
}

void FocusRing::follow(QWidget* now)
{
    // The filter must come off the old widgets before the pointers are replaced, or they would
    // keep it.
    watch(false);
    m_control = now;
    auto* area = qobject_cast<QAbstractScrollArea*>(now);
    m_view = area ? area->viewport() : nullptr;
    watch(true);
}

void FocusRing::watch(bool on)
{
    for (QWidget* widget : {m_control.data(), m_view.data()}) {
        if (!widget)
            continue;
        if (on)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
        // Repainting makes the old control lose its ring and the new one gain it.
        widget->update();
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !m_control || (watched != m_control && watched != m_view))
        return QObject::eventFilter(watched, event);
    // The nested sendEvent brings the same event back through this filter; letting it through here
    // is what paints the widget itself.
    if (m_delivering)
        return QObject::eventFilter(watched, event);
    // The widget paints itself first, by the event's whole usual way: a scroll area's viewport is
    // painted by the area's own filter on it, which this filter comes before. The ring then goes
    // over the edge of what was painted.
    {
        const QScopedValueRollback<bool> delivering(m_delivering, true);
        QCoreApplication::sendEvent(watched, event);
    }
    if (m_control->hasFocus() && m_control->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        paintRing(static_cast<QWidget*>(watched), m_control);
    // The event has already been delivered, so it is consumed rather than passed on a second time.
    return true;
}

void FocusRing::paintRing(QWidget* on, const QWidget* control)
{
    const QPalette& palette = control->palette();
    const QColor window = control->window()->palette().color(QPalette::Window);
    const QColor own = palette.color(control->backgroundRole());
    QColor ring = palette.color(QPalette::Highlight);
    // Highlight must reach 3:1 against both the window's background and the control's own
    // background; if either falls short, WindowText is used.
    if (contrastRatio(ring, window) < kFocusContrast || contrastRatio(ring, own) < kFocusContrast)
        ring = palette.color(QPalette::WindowText);
    QPainter painter(on);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    const QRect r = on->rect();
    const QRegion edge =
        QRegion(r) - QRegion(r.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
    painter.setClipRegion(edge);
    painter.drawRect(r);
}
