#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a window that is never exposed (shown on no screen, or minimised at once) holds the
// work back.
constexpr int kUnexposedWaitMs = 1000;

} // namespace

void AfterFirstPaint::call(QWidget& window, std::function<void()> work)
{
    new AfterFirstPaint(window, std::move(work));
}

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> work)
    : QObject(&window)
    , m_work(std::move(work))
    , m_handle(window.windowHandle())
{
    if (m_handle && !m_handle->isExposed())
        m_handle->installEventFilter(this);
    else
        runSoon();
    QTimer::singleShot(kUnexposedWaitMs, this, &AfterFirstPaint::runSoon);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed())
        runSoon();
    return QObject::eventFilter(watched, event);
}

// Qt paints a newly exposed window while it handles the expose; a queued call runs after that.
void AfterFirstPaint::runSoon()
{
    if (m_queued)
        return;
    m_queued = true;
    if (m_handle)
        m_handle->removeEventFilter(this);
    QMetaObject::invokeMethod(this, &AfterFirstPaint::run, Qt::QueuedConnection);
}

void AfterFirstPaint::run()
{
    const std::function<void()> work = std::move(m_work);
    deleteLater();
    work();
}
