#include "LocaleEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <langinfo.h>

namespace LocaleEncoding {

namespace {

const QByteArray kUtf8 = QByteArrayLiteral("UTF-8");

} // namespace

QByteArray name()
{
    // Worked out once: main() sets the locale before the first argument is decoded, and every
    // argument and answer goes through here.
    static const QByteArray chosen = [] {
        const QByteArray codeset(nl_langinfo(CODESET));
        // glibc's name for the ASCII of the C locale; the locale that no LANG sets is no choice
        // of ASCII for the terminal.
        if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
            return kUtf8;
        return QStringEncoder(codeset.constData()).isValid() ? codeset : kUtf8;
    }();
    return chosen;
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(name().constData());
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder(name().constData());
    return encoder.encode(text);
}

} // namespace LocaleEncoding
