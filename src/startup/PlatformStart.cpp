#include "PlatformStart.h"

#include "EchoedText.h"

#include <cstdio>
#include <unistd.h>

namespace {

PlatformStart* g_start = nullptr;

// What Qt's platform plugins say when they cannot connect: the X11 plugin, and the Wayland
// plugin when no compositor listens on the socket.
bool saysNoConnection(const QString& text)
{
    return text.contains(QLatin1String("could not connect to display")) ||
           text.contains(QLatin1String("Failed to create wl_display"));
}

// Qt's messages may quote the platform options as given (the name of a plugin it could not find).
void printLine(const QString& text)
{
    std::fputs(EchoedText::cleanedLines(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

PlatformStart::PlatformStart(bool japanese, const QString& displayOption)
    : m_japanese(japanese)
    , m_displayOption(displayOption)
{
    g_start = this;
    m_previous = qInstallMessageHandler(&PlatformStart::hold);
}

PlatformStart::~PlatformStart()
{
    release();
}

void PlatformStart::finished()
{
    release();
    for (const Held& held : std::as_const(m_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, EchoedText::cleanedLines(held.text));
    }
    m_held.clear();
}

void PlatformStart::release()
{
    if (!m_active)
        return;
    m_active = false;
    qInstallMessageHandler(m_previous);
    g_start = nullptr;
}

void PlatformStart::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        g_start->fail(text);
    g_start->m_held.append(
        {type, QByteArray(context.category ? context.category : "default"), text});
}

void PlatformStart::fail(const QString& fatalText)
{
    bool noConnection = false;
    for (const Held& held : std::as_const(m_held))
        noConnection = noConnection || saysNoConnection(held.text);
    if (noConnection) {
        printLine(noDisplayLine(m_japanese, m_displayOption, qgetenv("DISPLAY"),
                                qgetenv("WAYLAND_DISPLAY")));
    } else {
        // Not a missing display (a plugin that is not installed, say): Qt's own words help more.
        for (const Held& held : std::as_const(m_held))
            printLine(held.text + QLatin1Char('\n'));
        printLine(fatalText + QLatin1Char('\n'));
    }
    // Leave at once: abort() would follow the fatal message and may write a core file.
    _exit(1);
}

QString PlatformStart::defaultPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("wayland;xcb");
    return {};
}

QString PlatformStart::noDisplayLine(bool japanese, const QString& displayOption,
                                     const QByteArray& display, const QByteArray& waylandDisplay)
{
    const auto shown = [japanese](const QByteArray& value) {
        if (value.isEmpty())
            return japanese ? QStringLiteral("未設定") : QStringLiteral("not set");
        return EchoedText::cleaned(QString::fromLocal8Bit(value));
    };
    // -display overrides DISPLAY, so the display named there is the one that could not be opened.
    const QString x11 = displayOption.isEmpty()
                            ? QStringLiteral("DISPLAY: ") + shown(display)
                            : QStringLiteral("-display ") + EchoedText::cleaned(displayOption);
    return (japanese
                ? QStringLiteral("vantrel: ディスプレイに接続できないため、ウィンドウを開けませ"
                                 "ん（%1、WAYLAND_DISPLAY: %2）。\n")
                : QStringLiteral("vantrel: cannot open a window: no display could be reached "
                                 "(%1, WAYLAND_DISPLAY: %2).\n"))
        .arg(x11, shown(waylandDisplay));
}
