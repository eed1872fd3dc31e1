#pragma once

#include <QObject>
#include <QString>

// Ends the running event loop at the first paint of a window. Installed on the application, it
// sees every Paint event and calls QCoreApplication::exit() on the first one that a widget of the
// named window receives (of any window when no name is given). exit() only asks the loop to stop:
// the paint pass that is under way still paints every widget and flushes the window first, so
// exec() returns once the whole window is on the screen. Should no paint come within ten seconds,
// it ends the loop with exit code 1 instead, so a benchmark never hangs.
class FirstPaint : public QObject {
    Q_OBJECT
public:
    explicit FirstPaint(QString windowName = {});
    ~FirstPaint() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_windowName;
    bool m_painted = false;
};
