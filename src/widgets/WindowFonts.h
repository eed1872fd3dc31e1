#pragma once

#include <QFont>
#include <QString>

// The windows name their fonts by the faces of a Japanese Windows desktop.
// installFontSubstitutions() maps those faces to Japanese faces that are installed here, so every
// field renders Japanese.
namespace WindowFonts {

inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional gothic
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");    // fixed-pitch gothic
inline const QString kSystem = QStringLiteral("System");           // the dialog font of buttons

void installFontSubstitutions();

// A regular-weight font of the given face and point size.
QFont font(const QString& face, qreal points);

} // namespace WindowFonts
