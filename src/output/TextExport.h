#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace TextExport {

// The text in Windows code page 932 (Windows-31J, with the NEC and IBM extensions), or nothing
// when a character has no place in that code page.
std::optional<QByteArray> toCodePage932(QStringView text);

// Writes the term on show to `path`: the banner, CR LF, the headword, CR LF, the reading, CR LF,
// the explanation, CR LF, in code page 932, through SafeFileWriter: what the user owns is kept,
// and a failure leaves an existing file as it was. Returns nothing on success, otherwise the
// reason, one of SaveFailure's sentences.
std::optional<QString> writeTerm(const QString& path, const QString& banner,
                                 const QString& headword, const QString& reading,
                                 const QString& explanation);

} // namespace TextExport
