#include "BannerClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace BannerClipboard {

void copyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace BannerClipboard
