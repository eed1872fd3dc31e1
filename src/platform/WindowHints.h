#pragma once

class QWidget;

// What a window asks of the window manager beyond Qt's window flags.
namespace WindowHints {

// Asks for the frame of a fixed dialog: a caption and a border, no window menu and no minimise,
// maximise or close box. Qt's flags for such a window give a window manager only the Motif
// functions, which several window managers ignore for their buttons; this also sends the Motif
// decorations. Call it once the native window exists, before the window is shown. Does nothing
// where the windowing system is not X11.
void askForDialogFrame(QWidget* window);

} // namespace WindowHints
