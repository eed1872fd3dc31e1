#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// The window system's start-up, which happens inside QApplication's constructor.
//
// When Qt's platform plugin cannot reach a display it ends the program with abort(), after an
// English advice to reinstall the application, and may leave a core file. While a PlatformStart
// lives, Qt's messages are held back; should the platform fail, the program prints one line
// saying that no display could be reached, naming the displays that were asked for (the X11
// display of -display, or else DISPLAY, and WAYLAND_DISPLAY), and exits with status 1. Any other
// failure of the platform prints Qt's own messages and exits with status 1 as well. Once the
// platform is up, finished() hands the held messages on as usual.
class PlatformStart {
public:
    // `displayOption` is the X11 display named by -display, empty without one.
    PlatformStart(bool japanese, const QString& displayOption);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The platform has started: pass the held messages on and stop holding.
    void finished();

    // The platform plugin list to ask for when neither -platform nor QT_QPA_PLATFORM chooses one:
    // a native Wayland client where WAYLAND_DISPLAY names a compositor, with X11 as the fallback.
    // Empty where Qt's own choice (X11, or Wayland under XDG_SESSION_TYPE=wayland) stands.
    static QString defaultPlatform();

    // The line printed when no display can be reached, in the user's language. -display, when
    // given, is the X11 display that Qt tried, whatever DISPLAY says.
    static QString noDisplayLine(bool japanese, const QString& displayOption,
                                 const QByteArray& display, const QByteArray& waylandDisplay);

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void fail(const QString& fatalText);
    void release();

    bool m_japanese;
    QString m_displayOption;
    QtMessageHandler m_previous = nullptr;
    QList<Held> m_held;
    bool m_active = true;
};
