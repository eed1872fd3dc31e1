#pragma once

#include <QString>

// What the user gave (an argument, an environment variable) as the messages for the terminal show
// it. Text echoed raw could drive the terminal: an escape sequence could clear the screen or set
// the window title, a newline could forge a line of its own, and a bidirectional control (U+202E)
// could show the rest of the line reversed. Every such text goes through here.
namespace EchoedText {

// `text` with every control character (Unicode category Cc, newlines and escapes included), every
// format character (Cf: bidirectional controls, zero-width characters) and the line and paragraph
// separators (Zl, Zp) replaced by U+FFFD, so the text stays on one line and shows as it is.
QString cleaned(const QString& text);

// A message of several lines (Qt's own, which may quote an argument): each line cleaned, the line
// breaks kept.
QString cleanedLines(const QString& text);

} // namespace EchoedText
