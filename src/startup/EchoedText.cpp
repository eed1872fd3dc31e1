#include "EchoedText.h"

#include <QStringList>

namespace EchoedText {

namespace {

bool drivesTheTerminal(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString cleaned(const QString& text)
{
    // By code point: format characters outside the BMP (the tag characters from U+E0001) take
    // two code units, replaced by one U+FFFD.
    QString result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4())
        result += drivesTheTerminal(c) ? QString(QChar(QChar::ReplacementCharacter))
                                       : QString::fromUcs4(&c, 1);
    return result;
}

QString cleanedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = cleaned(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace EchoedText
