#!/usr/bin/env python3
"""The table of behaviour (tests/behaviour/cases.json) on gromfpad.exe under Wine, one case a run.

    behaviour.py --count      how many cases the table holds (for CTest's registration)
    behaviour.py N            runs case N (counted from 1, as every driver counts) on a display, prefix
                              and program of its own

Keys and clicks are real X input from xdotool into Wine's virtual desktop; the program's state is read back
by gromfpad-probe.exe as an assistive tool reads it: the text box's text, windows by caption, the focus by
its accessible name, the clipboard, the menus. Needs GROMFPAD_EXE, GROMFPAD_PROBE and E2E_WORK (with the
booted prefix of e2e.sh's fixture in E2E_WORK/prefix-base), as CTest sets them.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "behaviour"))
import xdesktop  # noqa: E402 (what the desktop drivers share, beside the table)
from xdesktop import char_key, keysym  # noqa: E402

RUN, PLATFORM = "windows", "windows"
DESKTOP = "gromfbehaviour"
WAIT = 8.0  # seconds an expectation may take to hold: Wine answers X events in its own time
SKIPPED = 77

TABLE, CONVENTIONS = xdesktop.load(PLATFORM)


def unescape(quoted):
    """A string as the probe prints it: quoted, with \\r, \\n, \\t, \\", \\\\ and \\xNN escaped."""
    body = quoted[1:-1] if quoted.startswith('"') else quoted
    escapes = {"r": b"\r", "n": b"\n", "t": b"\t", '"': b'"', "\\": b"\\"}
    out, i, raw = bytearray(), 0, body.encode("utf-8")
    while i < len(raw):
        if raw[i:i + 1] == b"\\":
            c = chr(raw[i + 1])
            out += bytes([int(raw[i + 2:i + 4], 16)]) if c == "x" else escapes[c]
            i += 4 if c == "x" else 2
        else:
            out.append(raw[i])
            i += 1
    return out.decode("utf-8")


class Failure(Exception):
    pass


class Session:
    """One case's X server, prefix, program and probe; ended by close(), each process by its own id."""

    def __init__(self, work):
        self.work = work = os.path.abspath(work)
        self.xvfb = self.program = self.probe = self.logs = self.prefix = None
        self.env = dict(os.environ)

    def start(self):
        work = self.work
        shutil.rmtree(work, ignore_errors=True)
        for sub in ("home", "xdg"):
            os.makedirs(os.path.join(work, sub), mode=0o700)
        base = os.path.join(os.environ["E2E_WORK"], "prefix-base")
        if not os.path.exists(os.path.join(base, "system.reg")):
            raise Failure(f"no base prefix in {base}: the prefix fixture did not run")
        self.prefix = prefix = os.path.join(work, "prefix")
        shutil.copytree(base, prefix, symlinks=True)
        # The program's own desktop, named in the registry, so that wine hands back its exit code.
        with open(os.path.join(prefix, "user.reg"), "a", encoding="utf-8") as reg:
            reg.write(f'\n[Software\\\\Wine\\\\Explorer] 0\n"Desktop"="{DESKTOP}"\n'
                      f'\n[Software\\\\Wine\\\\Explorer\\\\Desktops] 0\n"{DESKTOP}"="1024x768"\n')
        self.env.update(HOME=f"{work}/home", XDG_RUNTIME_DIR=f"{work}/xdg", WINEPREFIX=prefix,
                        WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.logs = open(os.path.join(work, "wine.log"), "wb")
        self.xvfb, number = xdesktop.start_xvfb(self.logs)
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        exe = "Z:" + os.environ["GROMFPAD_EXE"].replace("/", "\\")
        self.program = subprocess.Popen(["wine", exe], cwd=work, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=self.logs, stderr=self.logs)
        self.probe = subprocess.Popen(["wine", os.environ["GROMFPAD_PROBE"], "--desktop", DESKTOP, "serve"],
                                      env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self.logs, text=True, encoding="utf-8")
        deadline = time.monotonic() + 30
        while not (windows := self.windows()) and time.monotonic() < deadline:
            time.sleep(0.1)
        if len(windows) != 1:
            raise Failure(f"at start: expected the main window alone, got {windows}")
        self.main = windows[0]
        self.desktop = self.x("search", "--sync", "--limit", "1", "--name", f"^{DESKTOP} - Wine desktop$").strip()

    def close(self):
        if self.probe:
            try:
                self.probe.stdin.close()
            except OSError:
                pass  # the probe has gone already
        if self.prefix:  # this case's own wineserver, and with it every Windows process of the case
            subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        for process in (self.probe, self.program, self.xvfb):
            if process and process.poll() is None:
                process.kill()
            if process:
                process.wait()
        if self.logs:
            self.logs.close()
        shutil.rmtree(os.path.join(self.work, "prefix"), ignore_errors=True)

    def ask(self, *command):
        """One probe command's lines as a dict of key to the rest (first of each key), and the list."""
        if any("\t" in a or "\n" in a for a in command):
            raise Failure(f"the probe cannot take {command!r}")
        self.probe.stdin.write("\t".join(command) + "\n")
        self.probe.stdin.flush()
        lines = []
        for line in self.probe.stdout:
            line = line.rstrip("\r\n")
            if line.startswith("done "):
                return lines
            lines.append(line)
        raise Failure(f"the probe ended while answering {command}")

    def value(self, key, *command):
        for line in self.ask(*command):
            if line.startswith(key + " "):
                return line[len(key) + 1:]
        return None

    def x(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def keys(self, names):
        # X's focus stays where Wine puts it, on the active window's own X window, as for a user: forced onto
        # the desktop's window, X would hand each key to whatever lies under the pointer, and a key over the
        # bare desktop would go to no window of the program.
        self.x("key", "--delay", "60", *names)

    def click(self, x, y):
        self.x("mousemove", "--sync", str(x), str(y), "click", "1")

    def windows(self):
        return [unescape(line[len("shown "):]) for line in self.ask("windows", "gromfpad.exe")]

    def box(self, *command, key="screen"):
        found = self.value(key, *command)
        return [int(n) for n in found.split()] if found else None

    def menus(self, window):
        """The menu bar's titles and the shown popup's items: (caption, access key, box); open title or None."""
        titles, items, open_title = [], [], None
        for line in self.ask("menu", window):
            m = re.match(r'(title|item|popup) (-?\d+) ?("(?:[^"\\]|\\.)*")?(.*?)(?: screen ([-\d ]+))?$', line)
            if not m:
                continue
            kind, n, caption, flags, box = m.groups()
            if kind == "popup":
                open_title = int(n)
                continue
            caption = unescape(caption)
            access = re.search(r"&(.)", caption)
            entry = (caption.replace("&", ""), access.group(1).lower() if access else None,
                     [int(v) for v in box.split()] if box else None)
            (titles if kind == "title" else items).append(entry)
        return titles, items, titles[open_title][0] if open_title is not None and open_title >= 0 else None

    # Actions, as the README's table names them.

    def do(self, action):
        if "type" in action:
            return self.keys([char_key(c) for c in action["type"]])
        if "keys" in action:
            return self.keys([keysym(k) for k in action["keys"]])
        if "menu" in action:
            return self.menu(*action["menu"], by=action["by"])
        if "press" in action:
            return self.press(action["press"], action["by"])
        if "activate" in action:
            return self.activate(action["activate"])
        if "close" in action:
            return self.close_window(action["close"], action["by"])
        if "resize" in action:
            return self.ask("resize", self.main, *map(str, action["resize"]))
        for how, command in (("maximise", "maximize"), ("minimise", "minimize"), ("restore", "restore")):
            if how in action:
                return self.ask("show", action[how], command)
        if "clipboard" in action:
            return self.ask("clipboard", action["clipboard"])
        raise Failure(f"an action this driver does not know: {action}")

    def menu(self, title, item=None, by="mouse"):
        """Chooses the item from the title's menu; a title alone only opens its menu."""
        window = unescape(self.value("foreground", "focus") or '""')
        titles, _, _ = self.menus(window)
        chosen = next((t for t in titles if t[0] == title), None)
        if not chosen:
            raise Failure(f"no menu title {title!r} in {window!r}: {titles}")
        if by == "keys":
            self.keys(["alt+" + chosen[1]])
        else:
            self.click(chosen[2][0] + chosen[2][2] // 2, chosen[2][1] + chosen[2][3] // 2)
        deadline = time.monotonic() + WAIT
        while True:
            _, items, shown = self.menus(window)
            if shown == title or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        if item is None:
            if shown != title:
                raise Failure(f"the menu {title!r} did not open: {shown!r}")
            return
        entry = next((i for i in items if i[0] == item), None)
        if shown != title or not entry:
            raise Failure(f"the menu {title!r} did not open with {item!r} in it: {shown!r}, {items}")
        if by == "keys":
            self.keys([entry[1]])
        else:
            self.click(entry[2][0] + entry[2][2] // 2, entry[2][1] + entry[2][3] // 2)

    def button(self, caption):
        for window in self.windows():
            if (self.value("text", "control", window, "Button") or "").replace("&", "") == f'"{caption}"':
                return self.box("control", window, "Button")
        raise Failure(f"no button {caption!r} in {self.windows()}")

    def press(self, caption, by):
        if by == "mouse":
            x, y, w, h = self.button(caption)
            self.click(x + w // 2, y + h // 2)
        else:
            self.keys([{"Enter": "Return", "Space": "space"}[by]])

    def activate(self, caption):
        """A click where nothing answers it: the top rows of a text area (the About window, centred, never
        covers them), else the backdrop left of the About window's logo line."""
        area = self.box("control", caption, "GromfPadTextView")
        if area:
            return self.click(area[0] + 40, area[1] + 8)
        x, y, _, _ = self.box("window", caption, key="outer")
        self.click(x + 300, y + 150)

    def close_window(self, caption, by):
        if by == "keys":
            return self.keys(["alt+F4"])
        # The close button stands at the title bar's right end, inside the frame, as tall as the bar.
        x, y, w, h = self.box("window", caption, key="outer")
        client_w, client_h = map(int, self.value("client", "window", caption).split())
        frame = (w - client_w) // 2
        self.click(x + w - frame - 9, y + frame + 9)

    # Expectations: each reads one thing back and says what it got.

    def got(self, what, expected):
        if what == "text":
            found = self.value("text", "text", self.main)
            return unescape(found) if found and found != '"(no text box)"' else None
        if what == "windows":
            return sorted(self.windows())
        if what == "active":
            return unescape(self.value("foreground", "focus") or '""')
        if what == "focus":
            return unescape(self.value("focus-name", "focus") or '""')
        if what == "copied":
            return unescape(self.value("clipboard", "clipboard"))
        if what == "menuOpen":
            return self.menus(self.main)[2] if self.main in self.windows() else None
        if what == "ended":
            code = self.program.poll()
            return code == 0 if code in (None, 0) else f"ended with exit code {code}"
        if what == "outerSize":
            return (self.box("window", self.main, key="outer") or [None] * 4)[2:]
        if what == "textArea":
            outer = self.box("window", self.main, key="outer")
            area = self.box("control", self.main, "GromfPadTextView", key="box")
            return "fits" if outer and area and area[2:] == xdesktop.fitting(TABLE, outer[2:]) else f"{area} in outer {outer}"
        raise Failure(f"an expectation this driver does not know: {what}")


def wanted(what, expected):
    """The expectation as this platform reads it: a rule looked up, the clipboard's line breaks its own."""
    expected = xdesktop.resolve(expected, CONVENTIONS)
    if what == "copied":
        expected = xdesktop.with_line_breaks(expected, CONVENTIONS["clipboardLineBreak"])
    if what == "windows":
        expected = sorted(expected)
    return expected


def run_case(index):
    case = TABLE["cases"][index]
    name = case["name"]
    reason = xdesktop.not_run(case, RUN, PLATFORM)
    if reason:
        print(f"{RUN}: case {index + 1} \"{name}\": not run: {reason}")
        return SKIPPED
    failed, number, session = [], 0, None
    try:
        session = Session(os.path.join(os.environ["E2E_WORK"], f"behaviour-{index + 1:02d}"))
        session.start()
        for number, step in enumerate(case["steps"], 1):
            for action in step.get("do", []):
                session.do(action)
            expected = {what: wanted(what, value) for what, value in step.get("expect", {}).items()}
            deadline = time.monotonic() + WAIT
            while True:
                got = {what: session.got(what, value) for what, value in expected.items()}
                wrong = [what for what in expected if got[what] != expected[what]]
                if not wrong or time.monotonic() > deadline:
                    break
                time.sleep(0.1)
            for what in wrong:
                failed.append(f"FAIL {RUN}: case {index + 1} \"{name}\", step {number} {json.dumps(step['do'] if 'do' in step else [])}: "
                              f"{what}: expected {json.dumps(expected[what])}, got {json.dumps(got[what])}")
            if wrong:
                break
            print(f"ok {RUN}: case {index + 1}, step {number}")
    except (Failure, subprocess.CalledProcessError, OSError) as error:
        failed.append(f"FAIL {RUN}: case {index + 1} \"{name}\", step {number}: {error}")
    finally:
        if session:
            session.close()
    for line in failed:
        print(line)
    if not failed:
        print(f"ok {RUN}: case {index + 1} \"{name}\"")
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--count"]:
        print(len(TABLE["cases"]))
    elif len(sys.argv) == 2 and sys.argv[1].isdigit():
        sys.exit(run_case(int(sys.argv[1]) - 1))
    else:
        sys.exit(__doc__)
