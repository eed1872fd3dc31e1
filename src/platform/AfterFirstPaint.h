#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// Runs work that a window's first paint need not wait for once that paint is done, so that the
// window shows sooner: from the event loop, after the paint of the window's first expose (or after
// a second, for a window that is never exposed).
class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // Runs `work` once, after `window` (already shown) has been painted; nothing runs when the
    // window goes first.
    static void call(QWidget& window, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget& window, std::function<void()> work);
    void runSoon();
    void run();

    std::function<void()> m_work;
    QPointer<QWindow> m_handle;
    bool m_queued = false;
};
