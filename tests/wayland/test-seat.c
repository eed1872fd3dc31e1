/* A weston module for the Wayland test: it gives the compositor one seat with a keyboard, presses
 * the keys that the test writes into a FIFO, and reports every change of keyboard focus with the
 * title of the window that now has it. Weston's headless back end has no input device of its own,
 * so without this no Wayland client there would get a key, the focus or the clipboard.
 *
 * Environment: VANTREL_SEAT_KEYS names the FIFO; lines "press CODE" and "release CODE" (Linux
 * evdev key codes) press and release a key; "report" asks for the focus now. VANTREL_SEAT_REPORT
 * names the file that receives one line "focus TITLE" at every change of keyboard focus and at
 * every "report": TITLE is that of the window that has the keyboard and has taken on its activated
 * state ("focus" alone while no window is there yet). A client takes on that state, and may set
 * its title, a little after it got the keyboard, so a test that waits for a window asks again
 * until it comes. */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-server.h>

/* libweston exports these to its back ends without declaring them in its installed headers. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor,
		      const char *name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
		enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_seat {
	struct weston_seat seat;
	struct wl_listener focus_listener;
	int keys;
	FILE *report;
	char line[256];
	size_t used;
};

static void
report_focus(struct wl_listener *listener, void *data)
{
	struct test_seat *ts = wl_container_of(listener, ts, focus_listener);
	struct weston_keyboard *keyboard = data;
	const char *title = NULL;

	if (keyboard->focus) {
		struct weston_desktop_surface *desktop =
			weston_surface_get_desktop_surface(keyboard->focus);
		/* A window counts once it has taken on its activated state: the client has then
		 * seen the activation, and keys sent from now on find it active. */
		if (desktop && weston_desktop_surface_get_activated(desktop))
			title = weston_desktop_surface_get_title(desktop);
	}
	fprintf(ts->report, title ? "focus %s\n" : "focus\n", title);
	fflush(ts->report);
}

static void
run_line(struct test_seat *ts, const char *line)
{
	unsigned int code;
	struct timespec now;

	weston_compositor_get_time(&now);
	if (sscanf(line, "press %u", &code) == 1)
		notify_key(&ts->seat, &now, code, WL_KEYBOARD_KEY_STATE_PRESSED,
			   STATE_UPDATE_AUTOMATIC);
	else if (sscanf(line, "release %u", &code) == 1)
		notify_key(&ts->seat, &now, code, WL_KEYBOARD_KEY_STATE_RELEASED,
			   STATE_UPDATE_AUTOMATIC);
	else if (strcmp(line, "report") == 0)
		report_focus(&ts->focus_listener, weston_seat_get_keyboard(&ts->seat));
	else
		weston_log("test seat: unknown command \"%s\"\n", line);
}

static int
read_keys(int fd, uint32_t mask, void *data)
{
	struct test_seat *ts = data;
	ssize_t got;
	(void)mask;

	while ((got = read(fd, ts->line + ts->used, sizeof ts->line - 1 - ts->used)) > 0) {
		char *start = ts->line, *end;
		ts->used += (size_t)got;
		ts->line[ts->used] = '\0';
		while ((end = strchr(start, '\n'))) {
			*end = '\0';
			run_line(ts, start);
			start = end + 1;
		}
		ts->used = strlen(start);
		memmove(ts->line, start, ts->used);
		if (ts->used == sizeof ts->line - 1)
			ts->used = 0; /* an overlong line is dropped */
	}
	return 0;
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	const char *keys = getenv("VANTREL_SEAT_KEYS");
	const char *report = getenv("VANTREL_SEAT_REPORT");
	struct test_seat *ts;
	struct weston_keyboard *keyboard;
	(void)argc;
	(void)argv;

	if (!keys || !report) {
		weston_log("test seat: VANTREL_SEAT_KEYS and VANTREL_SEAT_REPORT must be set\n");
		return -1;
	}
	ts = calloc(1, sizeof *ts);
	if (!ts)
		return -1;
	/* Read and write, so the FIFO never reports an end while no writer has it open. */
	ts->keys = open(keys, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	ts->report = fopen(report, "we");
	if (ts->keys < 0 || !ts->report) {
		weston_log("test seat: cannot open %s or %s: %s\n", keys, report, strerror(errno));
		return -1;
	}

	weston_seat_init(&ts->seat, compositor, "default");
	if (weston_seat_init_keyboard(&ts->seat, NULL) < 0)
		return -1;
	keyboard = weston_seat_get_keyboard(&ts->seat);
	ts->focus_listener.notify = report_focus;
	wl_signal_add(&keyboard->focus_signal, &ts->focus_listener);

	wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), ts->keys,
			     WL_EVENT_READABLE, read_keys, ts);
	return 0;
}
