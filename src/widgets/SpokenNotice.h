#pragma once

#include <QWidget>

// A notice for screen readers only: it takes no room and draws nothing, and no one sees it. Its
// accessible role is a notification, which a screen reader (Orca) speaks as soon as it becomes
// showing, wherever the focus is; so a window can tell a reader what it did without moving the
// focus and without a message box.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    // Makes the notice showing with this text, as a new notice even when the text is the same.
    void announce(const QString& text);
    // Takes the notice away: what it said holds no longer.
    void withdraw();
};
