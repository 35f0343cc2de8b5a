#!/usr/bin/python3
"""The table of behaviour (tests/behaviour/cases.json) on the Linux program, bare or under openbox.

  behaviour.py BINARY bare|openbox [CASE-NUMBER...]

Each case runs on a fresh program in an Xvfb of its own, inside a D-Bus session of its own with its own
accessibility bus, several cases at a time (GROMFPAD_BEHAVIOUR_JOBS, 6 unless set). Input is real: keys and
clicks from xdotool, the clipboard set by xclip as another program would. State is read back as an
assistive tool reads it: windows, the focus and the text area's text over AT-SPI, the clipboard with xclip,
sizes from the X server and the window manager's frame. Prints each case not run with its reason, and fails
naming the run, the case, the step and what was expected and got. A missing tool skips it in a developer's
tree and fails it under make test (xdesktop.missing).
Run it with Debian's own /usr/bin/python3: pyatspi and gi are Debian's packages.
"""
import concurrent.futures
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "behaviour"))
import xdesktop  # noqa: E402 (what the desktop drivers share, beside the table)
from xdesktop import keysym, with_line_breaks  # noqa: E402

PLATFORM = "linux"
TOOLS = {"bare": ["Xvfb", "xdotool", "xclip", "xwininfo", "xprop", "dbus-run-session"]}
TOOLS["openbox"] = TOOLS["bare"] + ["openbox"]

# How long an expectation may take to hold: the program answers X's events in its own time.
SETTLE_SECONDS = 5
START_SECONDS = 30
CASE_SECONDS = 240

class CaseFailed(Exception):
    pass


class Program:
    """A fresh program on a display of its own: what a user does to it, and what can be read of it."""

    def __init__(self, binary, desktop, work):
        self.work = work
        self.desktop = desktop
        self.processes = []
        self.clipboard_owner = None
        os.environ.pop("WAYLAND_DISPLAY", None)
        os.environ.pop("QT_QPA_PLATFORM", None)
        self.start_display()
        if desktop == "openbox":
            self.start_window_manager()
        # Imported only now: it joins the session's bus, which dbus-run-session gave this process.
        global pyatspi
        import pyatspi
        # Asking the registry for the desktop starts the accessibility bus and the registry; Qt joins a bus
        # that is there but never starts one.
        pyatspi.Registry.getDesktop(0).childCount
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.log = open(os.path.join(work, "gromfpad.log"), "w")
        self.app = subprocess.Popen([binary], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, env=env)
        if not self.until(lambda: self.frame("GromfPad") is not None, START_SECONDS):
            raise CaseFailed("start: the main window never showed up on the accessibility bus")
        # Keys typed before the text area has the keyboard would go nowhere; the first case checks it.
        self.until(lambda: self.focus() == "Text", 10)

    def start_display(self):
        log = open(os.path.join(self.work, "xvfb.log"), "w")
        xvfb, number = xdesktop.start_xvfb(log)
        self.processes.append(xvfb)
        if not number:
            raise CaseFailed("start: Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number

    def start_window_manager(self):
        # openbox with its own default settings, none of the user's.
        config, cache = os.path.join(self.work, "config"), os.path.join(self.work, "cache")
        os.makedirs(config)
        os.makedirs(cache)
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=cache)
        log_path = os.path.join(self.work, "openbox.log")
        with open(log_path, "w") as log:
            openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=log, stderr=log)
        self.processes.append(openbox)
        managed = lambda: "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        if not self.until(managed, 20):
            with open(log_path) as told:
                raise CaseFailed("start: openbox did not start (%s): %s" % (
                    "running" if openbox.poll() is None else "exit code %d" % openbox.returncode, told.read()))

    def end(self):
        for process in [self.app, self.clipboard_owner] + self.processes[::-1]:
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()

    @staticmethod
    def until(condition, seconds):
        deadline = time.monotonic() + seconds
        while True:
            if condition():
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    # --- What an assistive tool reads

    def accessible(self):
        """The program's accessible application, read afresh, or None once it is off the bus."""
        if self.app.poll() is not None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.app.pid:
                    return app
            except Exception:  # a program leaving the bus as it is asked
                continue
        return None

    def frames(self):
        app = self.accessible()
        if app is None:
            return []
        shown = []
        for frame in app:
            if frame is not None and frame.getState().contains(pyatspi.STATE_SHOWING):
                shown.append(frame)
        return shown

    def frame(self, caption):
        return next((frame for frame in self.frames() if frame.name == caption), None)

    def find(self, role, name=None, within=None):
        root = within or self.accessible()
        if root is None:
            return None
        return pyatspi.findDescendant(
            root, lambda obj: obj.getRoleName() == role and (name is None or obj.name == name))

    def extents(self, obj):
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def windows(self):
        return sorted(frame.name for frame in self.frames())

    def active(self):
        return next((frame.name for frame in self.frames() if frame.getState().contains(pyatspi.STATE_ACTIVE)),
                    None)

    def focus(self):
        app = self.accessible()
        if app is None:
            return None
        focused = pyatspi.findDescendant(app, lambda obj: obj.getState().contains(pyatspi.STATE_FOCUSED))
        return None if focused is None else focused.name

    def text(self):
        area = self.find("text", "Text")
        return None if area is None else area.queryText().getText(0, -1)

    def menu_open(self):
        app = self.accessible()
        bar = None if app is None else self.find("menu bar", within=app)
        if bar is None:
            return None
        for title in bar:
            for i in range(title.childCount):
                popup = title.getChildAtIndex(i)
                if popup is not None and popup.getState().contains(pyatspi.STATE_SHOWING):
                    return title.name
        return None

    def copied(self):
        return run(["xclip", "-o", "-selection", "clipboard"], check=False)

    def ended(self):
        return self.app.poll() is not None

    # The X window of a caption, its frame as the window manager reports it, and its outer box.
    def x_window(self, caption):
        """The X window of a caption: the one shown, else the one the window manager keeps (minimised)."""
        found = []
        for visible in (["--onlyvisible"], []):
            listed = run(["xdotool", "search", "--all"] + visible + ["--pid", str(self.app.pid), "--name", "."],
                         check=False).split()
            found = [w for w in listed if run(["xdotool", "getwindowname", w], check=False).rstrip("\n") == caption]
            if visible:
                if found:
                    return found[0]
            else:
                managed = [w for w in found if "_NET_FRAME_EXTENTS" in run(["xprop", "-id", w], check=False)]
                if managed:
                    return managed[0]
        raise CaseFailed("no window captioned %r on the X server" % caption)

    def frame_extents(self, window):
        if self.desktop == "bare":
            return 0, 0, 0, 0
        said = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=False)
        if "=" not in said:
            return 0, 0, 0, 0
        left, right, top, bottom = (int(n) for n in said.split("=")[1].split(","))
        return left, right, top, bottom

    def outer(self, caption="GromfPad"):
        """X, Y, WIDTH, HEIGHT of the window with its frame."""
        window = self.x_window(caption)
        info = run(["xwininfo", "-id", window])
        field = lambda name: int(next(line.split(":")[1] for line in info.splitlines()
                                      if line.strip().startswith(name)))
        left, right, top, bottom = self.frame_extents(window)
        return (field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
                field("Width") + left + right, field("Height") + top + bottom)

    def text_area_fits(self, table):
        _, _, width, height = self.outer()
        area = self.find("text", "Text")
        _, _, area_width, area_height = self.extents(area)
        want = xdesktop.fitting(table, [width, height])
        return [area_width, area_height] == want, "outer %d x %d, text area %d x %d" % (
            width, height, area_width, area_height)

    # --- What a user does

    def keys(self, *names):
        run(["xdotool", "key", "--delay", "30"] + [keysym(name) for name in names])

    def type(self, text):
        run(["xdotool", "type", "--delay", "30", text])

    def click(self, x, y, repeat=1):
        run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80",
             "1"])

    def click_on(self, obj):
        x, y, width, height = self.extents(obj)
        self.click(x + width // 2, y + height // 2)

    def menu(self, path, by):
        """Opens the menu of path's title, then chooses its item; a title alone only opens its menu."""
        title_name, *item_name = path
        title = self.find("menu item", title_name, within=self.find("menu bar"))
        if title is None:
            raise CaseFailed("no menu titled %r" % title_name)
        popup = title.getChildAtIndex(0)
        item = self.find("menu item", item_name[0], within=popup) if item_name else None
        if item_name and item is None:
            raise CaseFailed("no item %r in the menu %r" % (item_name[0], title_name))
        # openbox sometimes closes a menu just opened: open it again until it stays open. Nothing else is
        # pressed in between, as a stray Escape would reach the text area as a key of its own.
        for _ in range(5):
            if self.menu_open() is None:
                if by == "keys":
                    self.keys("Alt+" + access_key(title))
                else:
                    self.click_on(title)
            if self.until(lambda: self.menu_open() == title_name, 3):
                time.sleep(0.3)
                if self.menu_open() == title_name:
                    break
        else:
            raise CaseFailed("the menu %r never stayed open" % title_name)
        if item is None:
            return
        if by == "keys":
            self.keys(access_key(item))
        else:
            self.until(lambda: self.extents(item)[2] > 0, 2)
            self.click_on(item)

    def press(self, caption, by):
        if by == "mouse":
            button = self.find("push button", caption)
            if button is None:
                raise CaseFailed("no button captioned %r" % caption)
            self.click_on(button)
        else:
            self.keys(by)

    def activate(self, caption):
        frame = self.frame(caption)
        if frame is None:
            raise CaseFailed("no window captioned %r to click into" % caption)
        # Into the main window's text area, or the About window's backdrop: a point of its client area where
        # none of its controls lies. Either way, a point no other window covers.
        area = self.find("text", "Text", within=frame)
        inside = area or self.find("filler", within=frame)
        x, y, width, height = self.extents(inside)
        covered = [self.outer(other) for other in self.windows() if other != caption]
        if area is None:
            covered += [self.extents(inside.getChildAtIndex(i)) for i in range(inside.childCount)]
        steps = [i / 10 for i in range(1, 10)]
        for fy in sorted(steps, key=lambda f: abs(f - 0.5)):
            for fx in sorted(steps, key=lambda f: abs(f - 0.5)):
                px, py = x + int(width * fx), y + int(height * fy)
                if not any(l <= px < l + w and t <= py < t + h for l, t, w, h in covered):
                    return self.click(px, py)
        raise CaseFailed("no point of the window %r left to click" % caption)

    def title_buttons(self, caption):
        """openbox's iconify, maximise and close buttons of a window: the rightmost three on its title bar."""
        window = self.x_window(caption)
        tree = run(["xwininfo", "-tree", "-id", window])
        parent = next(line.split()[3] for line in tree.splitlines() if "Parent window id:" in line)
        left, right, top, bottom = self.frame_extents(window)
        boxes = []
        for line in run(["xwininfo", "-tree", "-id", parent]).splitlines():
            words = line.split()
            geometry = next((w for w in words if "x" in w and w.count("+") == 2 and w[0].isdigit()), None)
            absolute = words[-1] if words and words[-1].count("+") == 2 and words[-1][0] == "+" else None
            if geometry is None or absolute is None:
                continue
            size = geometry.split("+")[0]
            w, h = (int(n) for n in size.split("x"))
            ax, ay = (int(n) for n in absolute[1:].split("+"))
            if w == h and 4 < w < top and int(geometry.split("+")[1]) > 0:
                boxes.append((ax + w // 2, ay + h // 2))
        boxes.sort()
        if len(boxes) < 3:
            raise CaseFailed("openbox drew no title bar buttons on %r" % caption)
        iconify, maximise, close = boxes[-3:]
        return {"iconify": iconify, "maximise": maximise, "close": close}

    def close(self, caption, by):
        if by == "keys":
            return self.keys("Alt+F4")
        self.click(*self.title_buttons(caption)["close"])

    def maximised(self, caption):
        state = run(["xprop", "-id", self.x_window(caption), "_NET_WM_STATE"], check=False)
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state

    def minimised(self, caption):
        state = run(["xprop", "-id", self.x_window(caption), "_NET_WM_STATE"], check=False)
        return "_NET_WM_STATE_HIDDEN" in state

    def maximise(self, caption):
        self.click(*self.title_buttons(caption)["maximise"])
        if not self.until(lambda: self.maximised(caption), 5):
            raise CaseFailed("the maximise button did not maximise %r" % caption)

    def minimise(self, caption):
        self.click(*self.title_buttons(caption)["iconify"])
        if not self.until(lambda: self.minimised(caption), 5):
            raise CaseFailed("the iconify button did not minimise %r" % caption)

    def restore(self, caption):
        if self.minimised(caption):
            # No task bar here: Alt+Tab, openbox's own way back to a window, iconified ones included. openbox
            # can miss the first one while it is still taking the window away.
            for _ in range(3):
                run(["xdotool", "keydown", "alt", "key", "Tab", "sleep", "0.3", "keyup", "alt"])
                if self.until(lambda: not self.minimised(caption), 3):
                    return
            raise CaseFailed("Alt+Tab did not bring %r back" % caption)
        elif self.maximised(caption):
            self.click(*self.title_buttons(caption)["maximise"])
            if not self.until(lambda: not self.maximised(caption), 5):
                raise CaseFailed("the maximise button did not restore %r" % caption)

    def resize(self, width, height):
        window = self.x_window("GromfPad")
        left, right, top, bottom = self.frame_extents(window)
        run(["xdotool", "windowsize", "--sync", window, str(width - left - right), str(height - top - bottom)],
            check=False)

    def own_clipboard(self, text):
        if self.clipboard_owner is not None and self.clipboard_owner.poll() is None:
            self.clipboard_owner.kill()
            self.clipboard_owner.wait()
        # In the foreground (-quiet), so that it stays ours to end.
        self.clipboard_owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"],
                                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
        self.clipboard_owner.stdin.write(text.encode())
        self.clipboard_owner.stdin.close()
        if not self.until(lambda: self.copied() == text, 5):
            raise CaseFailed("xclip did not take the clipboard")


def access_key(obj):
    """The letter a menu title or item is chosen by, as AT-SPI tells it (Alt+F)."""
    action = obj.queryAction()
    binding = action.getKeyBinding(0) if action.nActions else ""
    return binding.split("+")[-1].lower() if binding else obj.name[0].lower()


def run(command, check=True):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=30)
    if check and done.returncode != 0:
        raise CaseFailed("%s failed with exit code %d" % (" ".join(command), done.returncode))
    return done.stdout


def do(program, action):
    if "type" in action:
        program.type(action["type"])
    elif "keys" in action:
        program.keys(*action["keys"])
    elif "menu" in action:
        program.menu(action["menu"], action["by"])
    elif "press" in action:
        program.press(action["press"], action["by"])
    elif "activate" in action:
        program.activate(action["activate"])
    elif "close" in action:
        program.close(action["close"], action["by"])
    elif "resize" in action:
        program.resize(*action["resize"])
    elif "maximise" in action:
        program.maximise(action["maximise"])
    elif "minimise" in action:
        program.minimise(action["minimise"])
    elif "restore" in action:
        program.restore(action["restore"])
    elif "clipboard" in action:
        program.own_clipboard(action["clipboard"])
    else:
        raise CaseFailed("an action this driver does not know: %s" % json.dumps(action))


def check(program, what, want, table, rules):
    """(holds, what was got) for one expectation."""
    if what == "text":
        got = program.text()
        return got is not None and with_line_breaks(got, "\n") == with_line_breaks(want, "\n"), got
    if what == "windows":
        got = program.windows()
        return got == sorted(want), got
    if what == "active":
        got = program.active()
        return got == want, got
    if what == "focus":
        got = program.focus()
        return got == want, got
    if what == "copied":
        got = program.copied()
        return got == with_line_breaks(want, rules["clipboardLineBreak"]), got
    if what == "menuOpen":
        got = program.menu_open()
        return got == want, got
    if what == "ended":
        got = program.ended()
        if got and program.app.returncode != 0:
            return False, "ended with exit code %d" % program.app.returncode
        return got == want, got
    if what == "textArea":
        if want != "fits":
            raise CaseFailed("textArea can only be \"fits\", not %r" % want)
        return program.text_area_fits(table)
    if what == "outerSize":
        got = list(program.outer()[2:])
        return got == want, got
    raise CaseFailed("an expectation this driver does not know: %s" % what)


def run_case(binary, desktop, table, rules, case, work):
    program = None
    try:
        program = Program(binary, desktop, work)
        for number, step in enumerate(case["steps"], 1):
            for action in step.get("do", []):
                try:
                    do(program, action)
                except CaseFailed as failure:
                    raise CaseFailed("step %d, %s: %s" % (number, json.dumps(action), failure))
                except Exception as failure:  # the accessibility bus's own errors: say what became of the program
                    state = ("it had ended with exit code %d" % program.app.returncode if program.ended()
                             else "it still ran")
                    raise CaseFailed("step %d, %s: %s: %s (%s)" % (number, json.dumps(action),
                                                                   type(failure).__name__, failure, state))
            expected = {what: xdesktop.resolve(want, rules) for what, want in step.get("expect", {}).items()}
            time.sleep(0.2)  # the last key's answer is on its way
            results = {}

            def all_hold():
                for what, want in expected.items():
                    try:
                        results[what] = check(program, what, want, table, rules)
                    except CaseFailed as failure:
                        raise CaseFailed("step %d, reading %s: %s" % (number, what, failure))
                return all(holds for holds, _ in results.values())

            if not Program.until(all_hold, SETTLE_SECONDS):
                wrong = ["%s: expected %s, got %s" % (what, json.dumps(expected[what]), json.dumps(got))
                         for what, (holds, got) in results.items() if not holds]
                raise CaseFailed("step %d (%s): %s" % (number, json.dumps(step.get("do", [])), "; ".join(wrong)))
        # A program that ended by itself must have ended well, expected or not (the sanitized build's reports).
        time.sleep(0.2)
        if program.ended() and program.app.returncode != 0:
            raise CaseFailed("after the last step: the program ended with exit code %d" % program.app.returncode)
        return True, ""
    except CaseFailed as failure:
        log = ""
        if program is not None:
            program.log.flush()
            with open(os.path.join(work, "gromfpad.log")) as told:
                log = told.read().strip()
        return False, str(failure) + ("\n  gromfpad's stderr: " + log if log else "")
    finally:
        if program is not None:
            program.end()


def one(binary, desktop, index, work):
    """A single case, in this process's own D-Bus session: writes why it failed to WORK/failed."""
    table, rules = xdesktop.load(PLATFORM)
    passed, why = run_case(binary, desktop, table, rules, table["cases"][index], work)
    if not passed:
        with open(os.path.join(work, "failed"), "w") as told:
            told.write(why)


def attempt(binary, desktop, index):
    """Runs one case in a D-Bus session and a runtime folder of its own (its accessibility bus lives there, so
    that cases side by side never meet): (passed, why not, seconds)."""
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="gromfpad-behaviour.")
    try:
        os.mkdir(os.path.join(work, "runtime"), 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
        with open(os.path.join(work, "session.log"), "w") as log:
            # A session of its own, so that whatever the case leaves behind on a timeout can be ended with it.
            session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--one",
                                        binary, desktop, str(index), work], env=env, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, start_new_session=True)
            try:
                code = session.wait(timeout=CASE_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(session.pid, 9)
                session.wait()
                return False, "timed out after %d s" % CASE_SECONDS, time.monotonic() - started
        failed = os.path.join(work, "failed")
        if os.path.exists(failed):
            with open(failed) as told:
                return False, told.read(), time.monotonic() - started
        if code != 0:
            with open(os.path.join(work, "session.log")) as told:
                return False, "the driver ended with exit code %d: %s" % (code, told.read()[-2000:]), \
                    time.monotonic() - started
        return True, "", time.monotonic() - started
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) == 6 and argv[1] == "--one":
        return one(argv[2], argv[3], int(argv[4]), argv[5])
    if len(argv) < 3 or argv[2] not in TOOLS:
        print("usage: behaviour.py BINARY bare|openbox [CASE-NUMBER...]", file=sys.stderr)
        sys.exit(2)
    binary, desktop = os.path.abspath(argv[1]), argv[2]
    run_name = PLATFORM + "-" + desktop
    for tool in TOOLS[desktop]:
        if shutil.which(tool) is None:
            xdesktop.missing("%s is not installed (tools/deps.sh linux installs it)" % tool)
    # Only looked for here: importing it would join a session bus, and each case has its own.
    if importlib.util.find_spec("pyatspi") is None:
        xdesktop.missing("%s cannot import pyatspi (tools/deps.sh linux installs python3-pyatspi)" % sys.executable)
    table, _ = xdesktop.load(PLATFORM)
    chosen = [int(n) - 1 for n in argv[3:]] or range(len(table["cases"]))
    to_run = []
    for index in chosen:
        case = table["cases"][index]
        reason = xdesktop.not_run(case, run_name, PLATFORM)
        if reason:
            print("not run on %s: case %d, \"%s\": %s" % (run_name, index + 1, case["name"], reason))
        else:
            to_run.append(index)

    jobs = int(os.environ.get("GROMFPAD_BEHAVIOUR_JOBS", "6"))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        outcomes = pool.map(lambda index: (index, *attempt(binary, desktop, index)), to_run)
        for index, passed, said, seconds in outcomes:
            name = table["cases"][index]["name"]
            if passed:
                print("ok %s: case %d, \"%s\" (%.1f s)" % (run_name, index + 1, name, seconds))
            else:
                failed += 1
                print("FAIL %s: case %d, \"%s\", %s" % (run_name, index + 1, name, said))
    print("%d of %d cases run on %s failed, %d not run" % (failed, len(to_run), run_name,
                                                           len(chosen) - len(to_run)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv)
