#include "TextExport.h"

#include "SafeFileWriter.h"
#include "SaveFailure.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextExport {

std::optional<QByteArray> toCodePage932(QStringView text)
{
    // A lone surrogate at the end would be held back as the start of a pair and silently dropped.
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    // The conversion runs when the result becomes a QByteArray; only then is hasError() true
    // for a character the code page lacks (which would otherwise come out as FC FC).
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // A few characters map one way only (U+F86F is written as the bytes of "№"): refuse any
    // text that would not read back as itself.
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    const QString back = decoder.decode(bytes);
    if (decoder.hasError() || back != text)
        return std::nullopt;
    return bytes;
}

std::optional<QString> writeTerm(const QString& path, const QString& banner,
                                 const QString& headword, const QString& reading,
                                 const QString& explanation)
{
    const QString crlf = QStringLiteral("\r\n");
    const std::optional<QByteArray> bytes =
        toCodePage932(banner + crlf + headword + crlf + reading + crlf + explanation + crlf);
    if (!bytes)
        return SaveFailure::reason(SaveFailure::Cause::Unencodable);
    if (const std::optional<SaveFailure::Cause> failure = SafeFileWriter::write(path, *bytes))
        return SaveFailure::reason(*failure);
    return std::nullopt;
}

} // namespace TextExport
