#include "WindowFonts.h"

#include <QFontDatabase>
#include <QHash>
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

namespace {

// The installed face that stands for `face`: the face itself where it is installed, otherwise its
// first substitute that is. Asking for that face by name spares Qt a fontconfig fallback search
// for a name it does not know, which is the dearest single step of opening the main window.
QString installedFace(const QString& face)
{
    static QHash<QString, QString> resolved;
    if (const auto found = resolved.constFind(face); found != resolved.cend())
        return *found;
    const QStringList installed = QFontDatabase::families();
    QString result = face;
    const QStringList candidates = QStringList{face} + QFont::substitutes(face);
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            result = candidate;
            break;
        }
    }
    resolved.insert(face, result);
    return result;
}

} // namespace

QFont font(const QString& face, qreal points)
{
    // One family only. A second one would make Qt ask fontconfig for the whole fallback list of
    // the face for every size and script the first time it is drawn, although the face holds
    // every character of these texts; with one family Qt asks only if a character is missing.
    QFont f;
    f.setFamily(installedFace(face));
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace WindowFonts
