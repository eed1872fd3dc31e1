/* A weston module for the Wayland test: it gives the compositor one seat with a keyboard and a
 * pointer, presses the keys and clicks that the test writes into a FIFO, reports every change of
 * keyboard focus with the title of the window that now has it, and does to a window what a shell
 * may do to it unasked: maximise it, make it full screen, resize it, ask it to close. Weston's
 * headless back end has no input device of its own, so without this no Wayland client there would
 * get a key, a click, the focus or the clipboard.
 *
 * Environment: VANTREL_SEAT_KEYS names the FIFO, which takes one command a line:
 *   press CODE, release CODE   press and release a key (Linux evdev key codes)
 *   click X Y                  move the pointer to X, Y (compositor coordinates) and click the
 *                              left button there
 *   report                     report the keyboard focus now
 *   windows N                  write the list of shown windows, headed "windows N", to the file
 *                              VANTREL_SEAT_REPORT.windows
 *   maximize TITLE, fullscreen TITLE, normal TITLE, resize W H TITLE, close TITLE
 *                              the shell's own requests to the window with that title: the
 *                              maximised or full-screen state at the output's size, the normal
 *                              state, an interactive resize to W x H, a close request
 * VANTREL_SEAT_REPORT names the file that receives one line "focus TITLE" at every change of
 * keyboard focus and at every "report": TITLE is that of the window that has the keyboard and has
 * taken on its activated state ("focus" alone while no window is there yet). A client takes on
 * that state, and may set its title, a little after it got the keyboard, so a test that waits for
 * a window asks again until it comes. The window list has one line a window:
 * "window X Y W H STATES TITLE", its place and size as the client last committed them and STATES
 * one of "-", "maximized", "fullscreen", "maximized,fullscreen".
 *
 * Two more commands tell a key that came too early from one the client dropped. Their answers go,
 * one line each, to the file VANTREL_SEAT_REPORT.input:
 *   ready N        once the window that has the keyboard has taken on its activated state, the
 *                  compositor pings its client and waits for the pong; the answer "ready N TITLE"
 *                  then says that the client has handled everything sent before, its activation
 *                  too, so a key sent from now on finds the window active ("ready N" alone: no
 *                  window has the keyboard and its activated state, or it lost them meanwhile)
 *   press CODE     answered by "key CODE TITLE": the key went to that window, which had the
 *                  keyboard and its activated state ("key CODE" alone: to no such window) */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

#include <errno.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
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
int weston_seat_init_pointer(struct weston_seat *seat);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x,
			    double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
		   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);

struct test_seat {
	struct weston_compositor *compositor;
	struct weston_seat seat;
	struct wl_listener focus_listener;
	int keys;
	FILE *report;
	FILE *input;
	/* The pending "ready": its generation, the client pinged, whether our own ping is out
	 * (one of the shell's may be out first), and the timer that watches for the pong. */
	char ready_generation[32];
	struct weston_desktop_client *ready_client;
	bool ready_pinged;
	struct wl_event_source *ready_timer;
	char *windows_path;
	char line[256];
	size_t used;
};

/* The window that has the keyboard and has taken on its activated state (the client has acked
 * the state and committed it), and its title; NULL when there is none. */
static const char *
focused_window(struct test_seat *ts, struct weston_desktop_surface **desktop_out)
{
	struct weston_keyboard *keyboard = weston_seat_get_keyboard(&ts->seat);
	struct weston_desktop_surface *desktop;
	const char *title;

	if (!keyboard || !keyboard->focus)
		return NULL;
	desktop = weston_surface_get_desktop_surface(keyboard->focus);
	if (!desktop || !weston_desktop_surface_get_activated(desktop))
		return NULL;
	title = weston_desktop_surface_get_title(desktop);
	if (title && desktop_out)
		*desktop_out = desktop;
	return title;
}

static void
report_focus(struct wl_listener *listener, void *data)
{
	struct test_seat *ts = wl_container_of(listener, ts, focus_listener);
	const char *title = focused_window(ts, NULL);
	(void)data;

	fprintf(ts->report, title ? "focus %s\n" : "focus\n", title);
	fflush(ts->report);
}

static void
ready_answer(struct test_seat *ts, const char *title)
{
	fprintf(ts->input, title ? "ready %s %s\n" : "ready %s\n", ts->ready_generation, title);
	fflush(ts->input);
	ts->ready_client = NULL;
	wl_event_source_timer_update(ts->ready_timer, 0);
}

/* Runs until the client of the focused window has answered a ping of ours. A ping that is out
 * already (the shell's) is waited for first, as it may have gone before the activation. A window
 * that loses the keyboard or its activated state meanwhile ends the wait: not ready. The focused
 * window's client is alive, so it is asked only while it still has that window. */
static int
ready_tick(void *data)
{
	struct test_seat *ts = data;
	struct weston_desktop_surface *desktop = NULL;
	const char *title = focused_window(ts, &desktop);

	if (!title || weston_desktop_surface_get_client(desktop) != ts->ready_client) {
		ready_answer(ts, NULL);
		return 0;
	}
	/* 0: no ping was out, and one goes now; 1: a ping is still out. */
	switch (weston_desktop_client_ping(ts->ready_client)) {
	case 0:
		if (ts->ready_pinged) {
			ready_answer(ts, title);
			return 0;
		}
		ts->ready_pinged = true;
		break;
	case 1:
		break;
	default:
		ready_answer(ts, NULL);
		return 0;
	}
	wl_event_source_timer_update(ts->ready_timer, 5);
	return 0;
}

static void
ready_start(struct test_seat *ts, const char *generation)
{
	struct weston_desktop_surface *desktop = NULL;

	snprintf(ts->ready_generation, sizeof ts->ready_generation, "%s", generation);
	if (!focused_window(ts, &desktop)) {
		ready_answer(ts, NULL);
		return;
	}
	ts->ready_client = weston_desktop_surface_get_client(desktop);
	ts->ready_pinged = false;
	ready_tick(ts);
}

static void
press_key(struct test_seat *ts, const struct timespec *now, unsigned int code)
{
	const char *title = focused_window(ts, NULL);

	fprintf(ts->input, title ? "key %u %s\n" : "key %u\n", code, title);
	fflush(ts->input);
	notify_key(&ts->seat, now, code, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
}

/* The shown window with that title; NULL when there is none. */
static struct weston_desktop_surface *
find_window(struct test_seat *ts, const char *title, struct weston_view **view_out)
{
	struct weston_layer *layer;
	struct weston_view *view;

	wl_list_for_each(layer, &ts->compositor->layer_list, link) {
		wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
			struct weston_desktop_surface *desktop =
				weston_surface_get_desktop_surface(view->surface);
			const char *t = desktop ? weston_desktop_surface_get_title(desktop) : NULL;
			if (t && strcmp(t, title) == 0) {
				if (view_out)
					*view_out = view;
				return desktop;
			}
		}
	}
	return NULL;
}

static void
write_windows(struct test_seat *ts, const char *generation)
{
	char temporary[4096];
	struct weston_layer *layer;
	struct weston_view *view;
	FILE *out;

	snprintf(temporary, sizeof temporary, "%s.new", ts->windows_path);
	out = fopen(temporary, "we");
	if (!out)
		return;
	fprintf(out, "windows %s\n", generation);
	wl_list_for_each(layer, &ts->compositor->layer_list, link) {
		wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
			struct weston_desktop_surface *desktop =
				weston_surface_get_desktop_surface(view->surface);
			const char *title;
			struct weston_geometry g;
			bool max, full;
			if (!desktop || !weston_surface_is_mapped(view->surface))
				continue;
			g = weston_desktop_surface_get_geometry(desktop);
			max = weston_desktop_surface_get_maximized(desktop);
			full = weston_desktop_surface_get_fullscreen(desktop);
			title = weston_desktop_surface_get_title(desktop);
			fprintf(out, "window %d %d %d %d %s %s\n", (int)view->geometry.x + g.x,
				(int)view->geometry.y + g.y, g.width, g.height,
				max && full ? "maximized,fullscreen"
					    : max ? "maximized" : full ? "fullscreen" : "-",
				title ? title : "");
		}
	}
	fclose(out);
	rename(temporary, ts->windows_path);
}

/* The size of the output the window is on, which a shell gives a maximised window. */
static void
output_size(struct test_seat *ts, struct weston_view *view, int32_t *width, int32_t *height)
{
	struct weston_output *output = view->output;
	if (!output && !wl_list_empty(&ts->compositor->output_list))
		output = wl_container_of(ts->compositor->output_list.next, output, link);
	*width = output ? output->width : 1024;
	*height = output ? output->height : 640;
}

/* A request of the shell's own to the window named in `title`. */
static void
shell_request(struct test_seat *ts, const char *what, int32_t w, int32_t h, const char *title)
{
	struct weston_view *view = NULL;
	struct weston_desktop_surface *desktop = find_window(ts, title, &view);

	if (!desktop) {
		weston_log("test seat: no window \"%s\"\n", title);
		return;
	}
	if (strcmp(what, "close") == 0) {
		weston_desktop_surface_close(desktop);
		return;
	}
	if (strcmp(what, "resize") == 0) {
		weston_desktop_surface_set_resizing(desktop, true);
		weston_desktop_surface_set_size(desktop, w, h);
		return;
	}
	weston_desktop_surface_set_resizing(desktop, false);
	weston_desktop_surface_set_maximized(desktop, strcmp(what, "maximize") == 0);
	weston_desktop_surface_set_fullscreen(desktop, strcmp(what, "fullscreen") == 0);
	if (strcmp(what, "normal") == 0) {
		weston_desktop_surface_set_size(desktop, 0, 0);
	} else {
		output_size(ts, view, &w, &h);
		weston_desktop_surface_set_size(desktop, w, h);
	}
}

static void
click(struct test_seat *ts, const struct timespec *now, double x, double y)
{
	notify_motion_absolute(&ts->seat, now, x, y);
	notify_pointer_frame(&ts->seat);
	notify_button(&ts->seat, now, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
	notify_pointer_frame(&ts->seat);
	notify_button(&ts->seat, now, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
	notify_pointer_frame(&ts->seat);
}

static void
run_line(struct test_seat *ts, const char *line)
{
	unsigned int code;
	double x, y;
	int w, h, n = 0;
	char what[16];
	struct timespec now;

	weston_compositor_get_time(&now);
	if (sscanf(line, "press %u", &code) == 1)
		press_key(ts, &now, code);
	else if (sscanf(line, "release %u", &code) == 1)
		notify_key(&ts->seat, &now, code, WL_KEYBOARD_KEY_STATE_RELEASED,
			   STATE_UPDATE_AUTOMATIC);
	else if (sscanf(line, "click %lf %lf", &x, &y) == 2)
		click(ts, &now, x, y);
	else if (strcmp(line, "report") == 0)
		report_focus(&ts->focus_listener, weston_seat_get_keyboard(&ts->seat));
	else if (strncmp(line, "windows ", 8) == 0)
		write_windows(ts, line + 8);
	else if (strncmp(line, "ready ", 6) == 0)
		ready_start(ts, line + 6);
	else if (sscanf(line, "resize %d %d %n", &w, &h, &n) == 2 && n > 0)
		shell_request(ts, "resize", w, h, line + n);
	else if (sscanf(line, "%15s %n", what, &n) == 1 && n > 0 &&
		 (strcmp(what, "maximize") == 0 || strcmp(what, "fullscreen") == 0 ||
		  strcmp(what, "normal") == 0 || strcmp(what, "close") == 0))
		shell_request(ts, what, 0, 0, line + n);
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
	char *input;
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
	ts->compositor = compositor;
	ts->windows_path = malloc(strlen(report) + sizeof ".windows");
	if (!ts->windows_path)
		return -1;
	sprintf(ts->windows_path, "%s.windows", report);
	input = malloc(strlen(report) + sizeof ".input");
	if (!input)
		return -1;
	sprintf(input, "%s.input", report);
	/* Read and write, so the FIFO never reports an end while no writer has it open. */
	ts->keys = open(keys, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	ts->report = fopen(report, "we");
	ts->input = fopen(input, "we");
	free(input);
	if (ts->keys < 0 || !ts->report || !ts->input) {
		weston_log("test seat: cannot open %s or %s: %s\n", keys, report, strerror(errno));
		return -1;
	}

	weston_seat_init(&ts->seat, compositor, "default");
	if (weston_seat_init_keyboard(&ts->seat, NULL) < 0 || weston_seat_init_pointer(&ts->seat) < 0)
		return -1;
	keyboard = weston_seat_get_keyboard(&ts->seat);
	ts->focus_listener.notify = report_focus;
	wl_signal_add(&keyboard->focus_signal, &ts->focus_listener);

	wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), ts->keys,
			     WL_EVENT_READABLE, read_keys, ts);
	ts->ready_timer = wl_event_loop_add_timer(wl_display_get_event_loop(compositor->wl_display),
						  ready_tick, ts);
	if (!ts->ready_timer)
		return -1;
	return 0;
}
