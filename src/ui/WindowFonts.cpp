#include "WindowFonts.h"

#include <QStringList>

namespace WindowFonts {

void installFontSubstitutions()
{
    // IPA fonts come with the program's package list; Noto CJK covers systems that have those.
    QFont::insertSubstitutions(
        kPGothic, QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(
        kGothic, QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
    QFont::insertSubstitutions(
        kSystem, QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}

QFont font(const QString& face, qreal points)
{
    QFont f(face);
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace WindowFonts
