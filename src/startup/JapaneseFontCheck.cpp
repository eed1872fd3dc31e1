/*
 * Asks Qt's font database whether any family supports the Japanese writing system and, when none
 * does, warns once per run: a line on standard error in the user's language, then a message box in
 * English through the given Dialogs.
 */
#include "JapaneseFontCheck.h"

#include "Dialogs.h"

#include <QFontDatabase>
#include <QString>

#include <cstdio>

namespace JapaneseFontCheck {

namespace {

// The Debian package of the face the windows ask for first.
const QString kFontPackage = QStringLiteral("fonts-ipafont-gothic");

} // namespace

bool haveJapaneseFont()
{
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

void warnIfMissing(Dialogs& dialogs, QWidget* parent, bool japanese)
{
    // Set only when the warning goes out, before anything is shown, so any later call returns at
    // once; while a Japanese font is found, every call asks the font database again.
    static bool warned = false;
    if (warned || haveJapaneseFont())
        return;
    warned = true;
    const QString line =
        japanese
            ? QStringLiteral("vantrel: 日本語のフォントがないため、日本語の文字を表示できません。"
                             "%1 パッケージをインストールしてください。\n")
                  .arg(kFontPackage)
            : QStringLiteral("vantrel: no font for Japanese is installed, so Japanese text "
                             "cannot be shown. Install the package %1.\n")
                  .arg(kFontPackage);
    // Flushed so the line is out before the message box is shown.
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Japanese in the box would itself be boxes without such a font.
    dialogs.showMessage(parent, QStringLiteral("Vantrel Yougo"),
                        QStringLiteral("No font for Japanese is installed, so the Japanese text of "
                                       "this program shows as boxes.\n\nInstall the package %1 "
                                       "(for example: sudo apt install %1) and start the program "
                                       "again.")
                            .arg(kFontPackage));
}

} // namespace JapaneseFontCheck
