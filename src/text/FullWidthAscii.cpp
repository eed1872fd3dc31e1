#include "FullWidthAscii.h"

QString foldFullWidthAscii(QString text)
{
    constexpr char16_t kFirstFullWidth = u'\uFF01'; // ！, the full-width form of '!'
    constexpr char16_t kLastFullWidth = u'\uFF5E';  // ～, the full-width form of '~'
    constexpr char16_t kOffset = kFirstFullWidth - u'!';
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= kFirstFullWidth && u <= kLastFullWidth)
            c = QChar(char16_t(u - kOffset));
        else if (u == u'\u3000') // the ideographic space
            c = QChar(u' ');
    }
    return text;
}
