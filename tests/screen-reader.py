"""What a screen reader gets from Vantrel用語, read over the AT-SPI bus with pyatspi.

Started by screen-reader.sh, which has brought up the X server, the window manager, the buses
and the program. A table of cases runs in order on the one program run: each presses its keys
through XTEST and then waits, for a bounded time, until what a reader gets holds.

It runs inside pyatspi's own main loop, as Orca does, so that the accessibility library keeps
what it has read of each object the way a screen reader's does (the states above all).
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Vantrel用語"
STEP_LIMIT = 10.0  # seconds for what a case expects to hold

events = []  # (type, role, name, detail1, source) of every event since the case began


def heard(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # an object gone meanwhile
        role, name = "", ""
    events.append((event.type, role, name, event.detail1, event.source))


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "120", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)


def app():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == APP:
            return candidate
    return None


def first(root, matches):
    """The first object below root for which matches(object) holds, depth first."""
    if root is None:
        return None
    for child in root:
        if child is None:
            continue
        if matches(child):
            return child
        if child.childCount < 100:
            found = first(child, matches)
            if found is not None:
                return found
    return None


def find(root, role, name=None):
    """The first object below root with this role (and name), depth first."""
    return first(root, lambda o: o.getRoleName() == role and (name is None or o.name == name))


def described(root, role, description):
    """The first object below root with this role whose description begins so."""
    return first(root, lambda o: o.getRoleName() == role and o.description.startswith(description))


def window(title):
    return find(app(), "frame", title) or find(app(), "dialog", title)


def content(obj):
    """What a reader reads of an object: its text, or its name when it has no text."""
    if obj is None:
        return None
    if "Text" in pyatspi.listInterfaces(obj):
        return obj.queryText().getText(0, -1)
    return obj.name


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def focus_events():
    return [(role, name) for (kind, role, name, _, _) in events if kind == "focus:"]


def last_focus_is(role, name):
    focus = focus_events()
    return bool(focus) and focus[-1] == (role, name)


def activated(title):
    """The window that the last window:activate event named, as a reader takes it from there."""
    for kind, _, name, _, source in reversed(events):
        if kind == "window:activate" and name == title:
            return source
    return None


# Each case: what it shows, the keys, and what a reader must then get (a function that returns
# None when it holds, else what it got). They run in this order on the one program run.
held = {}


def check_menu(title):
    """Each step through the menu bar focuses its title (or an item of its menu), never a field."""
    def check():
        focus = focus_events()
        elsewhere = [f for f in focus if f[0] != "menu item"]
        if focus and focus[-1] == ("menu item", title) and not elsewhere:
            return None
        return f"focus events: {focus}"
    return check


def whole_on_focus(name, expected):
    """The field has the focus and reports its whole text as its text, its selection, the line at
    its caret and its one run of attributes, as a reader asks for them when it speaks the field."""
    def check():
        if not last_focus_is("text", name):
            return f"focus events: {focus_events()}"
        field = find(app(), "text", name)
        text = field.queryText()
        count = text.characterCount
        line = text.getTextAtOffset(max(0, text.caretOffset - 1), pyatspi.TEXT_BOUNDARY_LINE_START)
        got = {
            "text": text.getText(0, -1),
            "selection": text.getText(*text.getSelection(0)),
            "line": line[0],
            "run": text.getText(*text.getAttributeRun(0, False)[1:]),
        }
        wrong = {key: value for key, value in got.items() if value != expected}
        return None if not wrong and count == len(expected) else f"read: {got}"
    return check


def notice_shown(*parts):
    spoken = [name for (kind, role, name, detail, _) in events
              if kind == "object:state-changed:showing" and role == "notification" and detail]
    return any(all(part in name for part in parts) for name in spoken), spoken


def check_copied():
    shown, spoken = notice_shown("コピーしました")
    return None if shown else f"notifications shown: {spoken}"


def check_first_tab():
    """The first Tab after start-up reaches the headword field, which reports no caret before its
    focus: a reader speaks a field on its focus report, and a caret report that comes first moves
    the reader there silently, after which the focus report is nothing new."""
    order = [kind for (kind, _, name, _, _) in events
             if name == "見出し語" and kind in ("focus:", "object:text-caret-moved")]
    if "focus:" not in order:
        return f"no focus report from the headword field: {order}"
    return None if order[0] == "focus:" else f"the headword field's reports in order: {order}"


def check_f10():
    return None if last_focus_is("menu item", "ファイル") else f"focus events: {focus_events()}"


def check_first_down():
    return None if last_focus_is("list item", "10BASE2") else f"focus events: {focus_events()}"


def check_jump():
    return None if last_focus_is("list item", "カーソル") else f"focus events: {focus_events()}"


def check_term_on_show():
    main = window(APP)
    got = {
        "headword": content(find(main, "text", "見出し語")),
        "reading": content(described(main, "label", "読み方：")),
        "explanation": content(find(main, "text", "説明")),
    }
    ok = got["headword"] == "カーソル" and got["reading"] == "CURSOR" and got["explanation"]
    # The focus comes back to the explanation: the headword and the reading are told first.
    told, spoken = notice_shown("「カーソル」", "読み方：CURSOR")
    if ok and told:
        return None
    return f"read: {got}, notifications shown: {spoken}"


def read_hidden_index():
    # A reader that looks at the hidden window keeps what it read of its states.
    index = window("索引")
    held["index states while hidden"] = sorted(states(index)) if index else None


def check_reshown():
    index = activated("索引")
    if index is None:
        return "no window:activate for 索引"
    got = states(index)
    label = content(described(index, "label", "選択中の項目"))  # kept while hidden
    # The list and then its selected item are named.
    item = last_focus_is("list item", "カーソル")
    if {"showing", "visible"} <= got and label == "カーソル" and item:
        return None
    return (f"states {sorted(got)} (hidden: {held['index states while hidden']}), label {label!r},"
            f" focus events: {focus_events()}")


def check_dialog_role():
    dialog = activated("語句検索")
    role = dialog.getRoleName() if dialog else None
    return None if role == "dialog" else f"role {role}"


def check_hit():
    spoken = [name for (kind, role, name, detail, _) in events
              if kind == "object:state-changed:showing" and role == "notification" and detail]
    after = [focus for focus in focus_events() if focus != ("push button", "検索")]
    problems = []
    if not any("「PC」" in name and "ピーシー" in name for name in spoken):
        problems.append(f"notifications shown: {spoken}")
    if after:
        problems.append(f"the focus moved: {after}")
    if find(app(), "alert") is not None:
        problems.append("a message box came up")
    return "; ".join(problems) or None


SHORTCUTS = {"テキスト保存": "Ctrl+S", "印刷": "Ctrl+P", "終了": "Ctrl+E", "コピー": "Ctrl+C",
             "索引": "Ctrl+L", "語句検索": "Ctrl+A"}


def check_shortcuts():
    """Each item of the main window's menus gives its shortcut where a reader takes the one it
    speaks: the accelerator, third of "mnemonic;sequence;accelerator"."""
    main = window(APP)
    wrong = {}
    for name, shortcut in SHORTCUTS.items():
        item = find(main, "menu item", name)
        try:
            binding = item.queryAction().getKeyBinding(0) if item else None
        except Exception as error:  # no action interface
            binding = repr(error)
        fields = binding.split(";") if isinstance(binding, str) else []
        if len(fields) != 3 or fields[2] != shortcut:
            wrong[name] = binding
    return None if not wrong else f"key bindings: {wrong}"


def focus_on_explanation():
    return None if last_focus_is("text", "説明") else f"focus events: {focus_events()}"


CASES = [
    ("menu items give their shortcuts as accelerators", lambda: None, check_shortcuts),
    ("the first Tab after start-up reports the focus first", lambda: keys("Tab"), check_first_tab),
    ("F10 enters the main window's menu bar", lambda: keys("shift+Tab", "F10"), check_f10),
    ("Right moves to 編集", lambda: keys("Right"), check_menu("編集")),
    ("Right moves to 検索", lambda: keys("Right"), check_menu("検索")),
    ("Right wraps to ファイル", lambda: keys("Right"), check_menu("ファイル")),
    ("Left wraps to 検索", lambda: keys("Left"), check_menu("検索")),
    ("Left moves to 編集", lambda: keys("Left"), check_menu("編集")),
    ("Esc leaves it", lambda: keys("Escape", "Escape"), focus_on_explanation),
    ("Ctrl+C is told", lambda: keys("ctrl+c"), check_copied),
    ("the first Down in a new index window announces 10BASE2",
     lambda: (keys("ctrl+l"), time.sleep(1.5), events.clear(), keys("Down")), check_first_down),
    ("a jump to the item already selected announces it", lambda: keys("F10", "Down"),
     check_first_down),
    ("a jump announces the item it lands on",
     lambda: keys("F10", *["Right"] * 7, "Down", "Return"), check_jump),
    ("the term on show reads as headword, reading and explanation",
     lambda: (keys("Tab", "Return"), time.sleep(1.0), read_hidden_index()), check_term_on_show),
    ("the headword field reads whole on focus", lambda: keys("shift+Tab"),
     whole_on_focus("見出し語", "カーソル")),
    ("a re-shown index window is showing and visible", lambda: keys("ctrl+l"), check_reshown),
    ("the search dialog is a dialog",
     lambda: (keys("Tab", "Return"), time.sleep(1.0), keys("ctrl+a")), check_dialog_role),
    ("the search box reads whole on focus",
     lambda: (typed("scsi"), keys("Tab", "Tab", "Tab", "Tab")), whole_on_focus("検索語", "SCSI")),
    ("a hit is spoken, the focus stays and no message comes",
     lambda: (typed("pc"), keys("Tab"), time.sleep(1.0), events.clear(), keys("Return")),
     check_hit),
]

results = []


def run_cases():
    """A generator the main loop steps through: each yield is a wait in seconds."""
    yield 1.0
    for title, act, check in CASES:
        events.clear()
        act()
        deadline = time.monotonic() + STEP_LIMIT
        while True:
            yield 0.2
            problem = check()
            if problem is None or time.monotonic() > deadline:
                break
        # What came in late still counts against a hit or a menu step: wait a little and look
        # again.
        if problem is None and (check is check_hit or check.__name__ == "check"):
            yield 1.0
            problem = check()
        results.append((title, problem))
        print(("ok   " if problem is None else "FAIL ") + title + ("" if problem is None else
                                                                  f": {problem}"), flush=True)


def step(cases):
    try:
        wait = next(cases)
    except StopIteration:
        pyatspi.Registry.stop()
        return False
    except Exception as error:  # a failure of the test itself ends the run
        print(f"FAIL error: {error!r}", flush=True)
        results.append(("error", repr(error)))
        pyatspi.Registry.stop()
        return False
    GLib.timeout_add(int(wait * 1000), step, cases)
    return False


def main():
    if app() is None:
        print("FAIL the program is not on the accessibility bus")
        return 1
    # The events Orca listens to, so that what is kept of each object is kept up to date as in
    # Orca: a name change, for one, makes the library read the name again.
    pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed",
                                           "object:property-change", "object:children-changed",
                                           "window:activate", "window:deactivate",
                                           "object:text-caret-moved",
                                           "object:text-selection-changed")
    GLib.timeout_add(100, step, run_cases())
    pyatspi.Registry.start()
    failed = [title for title, problem in results if problem is not None]
    print(f"{len(results) - len(failed)} passed, {len(failed)} failed")
    return 0 if results and not failed and len(results) == len(CASES) else 1


if __name__ == "__main__":
    sys.exit(main())
