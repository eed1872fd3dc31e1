#include "UserLanguage.h"

#include <QtGlobal>

namespace UserLanguage {

bool isJapanese(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang)
{
    for (const QByteArray& value : {lcAll, lcMessages, lang}) {
        if (!value.isEmpty())
            // "ja", "ja_JP", "ja_JP.UTF-8", "ja_JP.eucJP@..." all name Japanese.
            return value == "ja" || value.startsWith("ja_") || value.startsWith("ja.") ||
                   value.startsWith("ja@");
    }
    return false;
}

bool isJapanese()
{
    return isJapanese(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"));
}

} // namespace UserLanguage
