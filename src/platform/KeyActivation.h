#pragma once

#include <QObject>

// Makes a window active again when a key reaches it while the application has no active window.
//
// Qt's Wayland plugin settles a window's activation after a round trip to the compositor, and
// then compares the compositor's answer with the focus window as its own event queue last left
// it. When a window is taken down and shown anew (a refused maximise), a busy program can handle
// the old surface's deactivation and the new surface's activation in one batch: the deactivation,
// still queued, then comes last, and the program is left without an active window although the
// compositor gave the new surface the keyboard. Its keys still reach the window, but none of its
// shortcuts works until the user moves the focus away and back.
//
// A key reaches a window only where the window system gave that window the keyboard, so it is
// proof enough: on the first one this makes the window active, before its shortcuts are looked
// up (the key's ShortcutOverride comes first), and the key does what it should.
class KeyActivation : public QObject {
    Q_OBJECT
public:
    // Watches the keys of every window of the application, from now on.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyActivation(QObject* parent);
};
