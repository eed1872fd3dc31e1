#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

// Text fields claim Ctrl+C, Ctrl+A and other editing keys for themselves through
// ShortcutOverride, which would keep those keys from the window's own shortcuts. Installed on a
// field, this filter refuses the override for the window's shortcut keys, so the window's
// actions always come first whichever field has the focus, and the fields never act on those keys
// themselves. It also keeps the fields from copying or cutting their text by their own keys.
class ShortcutGuard : public QObject {
    Q_OBJECT
public:
    ShortcutGuard(QList<QKeySequence> windowKeys, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QKeySequence> m_windowKeys;
};
