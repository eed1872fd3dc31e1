// Any texts in the four fields given to the export: no crash, and either the file converts back
// to exactly what was given, or the export refuses and the old file stays as it was.

#include "TextExport.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const QByteArray kOldContent = "old content\r\n";

// Splits the input at U+FFFF into up to four fields; what is missing stays empty.
QStringList fields(const std::uint8_t* data, std::size_t size)
{
    QString all(qsizetype(size / 2), Qt::Uninitialized);
    if (!all.isEmpty())
        std::memcpy(all.data(), data, std::size_t(all.size()) * sizeof(char16_t));
    QStringList parts = all.split(QChar(0xFFFF));
    while (parts.size() < 4)
        parts.append(QString());
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(QDir::tempPath() + "/vantrel-fuzz-XXXXXX");
    const QString path = dir.filePath("term.txt");
    {
        QFile old(path);
        if (!old.open(QIODevice::WriteOnly) || old.write(kOldContent) != kOldContent.size())
            std::abort();
    }

    const QStringList f = fields(data, size);
    const std::optional<QString> failure = TextExport::writeTerm(path, f[0], f[1], f[2], f[3]);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray written = file.readAll();
    if (failure) {
        if (written != kOldContent) // a refused export leaves the old file alone
            std::abort();
        return 0;
    }
    QStringDecoder decoder("windows-31j");
    const QString back = decoder.decode(written);
    const QString crlf = QStringLiteral("\r\n");
    if (decoder.hasError() || back != f[0] + crlf + f[1] + crlf + f[2] + crlf + f[3] + crlf)
        std::abort();
    return 0;
}
