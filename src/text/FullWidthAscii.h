#pragma once

#include <QString>

// Japanese input methods and keyboards readily produce the full-width forms of the ASCII
// characters (ＰＣ, ９８, ／) and the ideographic space, which look like their ASCII forms in
// most fonts. No headword holds one, so the search box turns them into ASCII as text enters it.
//
// Returns the text with U+FF01..U+FF5E replaced by U+0021..U+007E and U+3000 by U+0020; every
// other character, the half-width katakana included, stays. Each character stays one UTF-16
// code unit, so the length and every position in the text are kept.
QString foldFullWidthAscii(QString text);
