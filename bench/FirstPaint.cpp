#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaint::FirstPaint(QString windowName)
    : m_windowName(std::move(windowName))
{
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(10'000, this, [this] {
        if (!m_painted) {
            qWarning("FirstPaint: no paint of the window within ten seconds");
            QCoreApplication::exit(1);
        }
    });
}

FirstPaint::~FirstPaint()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (m_windowName.isEmpty() || window->objectName() == m_windowName) {
            m_painted = true;
            QCoreApplication::exit();
        }
    }
    return QObject::eventFilter(watched, event);
}
