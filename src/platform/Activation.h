#pragma once

#include <QString>

class QWidget;

// Bringing the program's windows to the front when another program asks for it, with the proof
// of the user's action that the requester passed on, so that the window system grants it rather
// than treating it as focus stealing: on Wayland the activation token, which Qt passes on to the
// compositor when it next asks to activate a window; on X11 the startup id, whose "_TIME" part is
// the timestamp of the user's action, and which also ends the launcher's busy feedback.
namespace Activation {

// Before the windows are asked to come to the front: hands the Wayland activation token to Qt.
void useToken(const QString& activationToken);
// After that: on X11, asks the window manager to activate `window` with the startup id's
// timestamp, and tells the launcher that the startup `startupId` has ended.
void confirm(QWidget* window, const QString& startupId);

} // namespace Activation
