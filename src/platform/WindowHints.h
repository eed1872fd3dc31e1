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

// Whether the window manager holds `window` iconic: minimised, or out of sight on another desktop,
// as opposed to a window that it no longer manages at all (withdrawn by someone else, or
// destroyed). On X11 this is read from the window's WM_STATE, which the window manager sets
// before it unmaps an iconic window; elsewhere it is Qt's minimised state.
bool isIconic(const QWidget* window);

// Whether `window` is mapped now, as the X server has it, asked at the moment of the call: a window
// that the window manager takes down and puts up again in one go (reparenting it, as a window
// manager does when it starts or ends) is mapped again by the time its unmap is reported, one
// unmapped or destroyed by another client is not. True where the windowing system is not X11.
bool isMapped(const QWidget* window);

// True on a Wayland display, where the compositor may leave the window frames to the program.
bool onWayland();

} // namespace WindowHints
