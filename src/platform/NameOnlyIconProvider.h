#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for the save dialog's list, judged from the file's name and kind alone.
// Qt's own provider reads the first bytes of any file whose name tells nothing, which blocks for
// good on files such as /proc/kmsg, and swallows what such files hand out.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_mimeTypes;
};
