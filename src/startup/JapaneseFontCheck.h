#pragma once

class Dialogs;
class QWidget;

// Every text of the windows is Japanese; without a font that covers Japanese, all of it shows as
// boxes. This check tells the user once per run, on standard error and in a message box, and
// names the Debian package that brings such a font.
namespace JapaneseFontCheck {

// True when some installed font covers Japanese.
bool haveJapaneseFont();

// Says so once per run when no installed font covers Japanese. `japanese` picks the language
// of the line on standard error; the message box is in English, which the fonts can show.
void warnIfMissing(Dialogs& dialogs, QWidget* parent, bool japanese);

} // namespace JapaneseFontCheck
