"""What the desktop programs' drivers of the table of behaviour share: the table and a platform's
conventions, what an expectation means there, the table's key names as xdotool's, and an X server."""
import json
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The table's key names as X keysyms; a character names its own key, as on a US keyboard.
KEYSYMS = {"Enter": "Return", "Backspace": "BackSpace", "Space": "space", "PageUp": "Prior", "PageDown": "Next",
           "ArrowLeft": "Left", "ArrowUp": "Up", "ArrowRight": "Right", "ArrowDown": "Down",
           "Numpad+": "KP_Add", "Numpad*": "KP_Multiply", "Shift": "Shift_L", "Ctrl": "Control_L", "Alt": "Alt_L"}
MODIFIERS = {"Ctrl": "ctrl", "Shift": "shift", "Alt": "alt"}
CHARACTERS = {" ": "space", ",": "comma", ".": "period", "/": "slash", ";": "semicolon", "'": "apostrophe",
              "[": "bracketleft", "]": "bracketright", "\\": "backslash", "-": "minus", "=": "equal", "`": "grave"}
SHIFTED = dict(zip('!@#$%^&*()_+{}|:"<>?~', "1234567890-=[]\\;',./`"))


def missing(what):
    """As tests/missing.sh: a developer's partial tree skips (77), make test and CI fail, saying what is
    missing."""
    if os.environ.get("GROMFPAD_NO_SKIP") == "1" or os.environ.get("CI") == "true":
        print(f"FAIL: {what} (nothing is skipped under make test or in CI)")
        sys.exit(1)
    print(f"SKIP: {what}")
    sys.exit(77)


def load(platform):
    """The table, and the conventions declared for the platform."""
    with open(os.path.join(ROOT, "tests/behaviour/cases.json"), encoding="utf-8") as cases, \
            open(os.path.join(ROOT, "forms/core/conventions.json"), encoding="utf-8") as conventions:
        return json.load(cases), json.load(conventions)["platforms"][platform]


def not_run(case, run, platform):
    """Why the case cannot run on this run or platform, or None."""
    return case.get("not", {}).get(run) or case.get("not", {}).get(platform)


def resolve(want, conventions):
    """An expectation's value on this platform: a rule's then or else, or the value itself."""
    if isinstance(want, dict) and "rule" in want:
        return want["then"] if conventions[want["rule"]] else want["else"]
    return want


def with_line_breaks(text, line_break):
    """The text with each line break (CR LF, a lone CR, a lone LF) written as line_break."""
    return re.sub(r"\r\n|\r|\n", lambda _: line_break, text)


def fitting(table, outer):
    """The text area's size for a window of this outer size, by the resize rule."""
    rule = table["textAreaFits"]
    return [max(0, outer[0] - rule["across"]), max(0, outer[1] - rule["down"])]


def char_key(c):
    """The key (with Shift where the US layout needs it) that types c: xdotool's own typing can lose
    characters that are not on the keymap."""
    if c in SHIFTED:
        return "shift+" + char_key(SHIFTED[c])
    if c.isupper():
        return "shift+" + c.lower()
    if c.isalnum():
        return c
    return CHARACTERS[c]


def keysym(name):
    """A key of the table ("Ctrl+Shift+Home", "Numpad+") as xdotool names it ("ctrl+shift+Home")."""
    mods, key = (name[:-len("Numpad+")], "Numpad+") if name.endswith("Numpad+") else name.rpartition("+")[::2]
    key = KEYSYMS.get(key) or (key if len(key) > 1 else char_key(key))
    return "+".join([MODIFIERS[m] for m in mods.split("+") if m] + [key])


def start_xvfb(log):
    """An X server on a display it picks itself, so that servers side by side never race for one:
    (its process, the display's number)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write], stdout=log, stderr=log)
    os.close(write)
    with os.fdopen(read) as told:
        return xvfb, told.readline().strip()
