#include "NameOnlyIconProvider.h"

#include <QFileInfo>
#include <QMimeType>

NameOnlyIconProvider::NameOnlyIconProvider()
{
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(info.isRoot() ? Drive : Folder);
    const QMimeType mime =
        m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    // Qt's own answer has no Japanese for a folder.
    if (info.isDir() && !info.isRoot())
        return QStringLiteral("フォルダー");
    // For anything but a regular file Qt's own answer goes by kind alone and reads nothing.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime =
        m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}
