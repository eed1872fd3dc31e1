#pragma once

#include <QString>

namespace BannerClipboard {

// Replaces everything on the clipboard, in every format, by `text` as plain text.
void copyText(const QString& text);

} // namespace BannerClipboard
