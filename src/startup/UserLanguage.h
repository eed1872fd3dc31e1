#pragma once

#include <QByteArray>

// The language of the few messages the program prints before or beside its windows: Japanese
// under a Japanese locale, English otherwise. The windows themselves are always Japanese.
namespace UserLanguage {

// True when the locale that governs messages is Japanese. As in the C library, the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty decides.
bool isJapanese(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang);

// The same, read from this process's environment.
bool isJapanese();

} // namespace UserLanguage
