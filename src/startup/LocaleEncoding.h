#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The character encoding of the user's locale, in which the program reads its arguments and
// prints to the terminal: UTF-8 in a UTF-8 locale, EUC-JP in ja_JP.eucJP, and so on. Qt's own
// local 8-bit conversions always take UTF-8. main() sets the C library's locale from the
// environment (setlocale(LC_ALL, "")) before any of these is called.
namespace LocaleEncoding {

// The encoding's name, as the C library's locale gives it. The C and POSIX locales, whose ASCII
// would turn every Japanese character into "?", and any encoding that Qt does not know, give
// "UTF-8".
QByteArray name();

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

} // namespace LocaleEncoding
