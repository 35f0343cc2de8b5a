#!/usr/bin/python3
"""What a screen reader reads of the running program, over AT-SPI, for the shell tests.

  atspi.py bus                       starts the session's accessibility bus and registry, if they are not up
  atspi.py PID tree [DEPTH]          the program's accessible tree, one object a line, indented by depth:
                                     ROLE "NAME" [STATES]; what lies inside a text box is left out (Qt's own
                                     viewport and scroll bars), and so is what lies deeper than DEPTH
  atspi.py PID text NAME             the text of the text box named NAME
  atspi.py PID caret NAME            where the caret of the text box named NAME is, in characters
  atspi.py PID extents ROLE NAME     where the object is on the screen: X Y WIDTH HEIGHT
  atspi.py PID press ROLE NAME       does the object's first action (a menu item's Press)
  atspi.py watch                     prints "ready", then each change of a text box's text in any program
                                     as it comes: PID insert|delete OFFSET "TEXT", until it is ended;
                                     started before the program, it misses none of the program's changes

Objects are found by role and name anywhere in the program's tree. Exits with 2 when the program is not on
the accessibility bus, or the object is not in its tree, and says which on stderr.
Run it with Debian's own /usr/bin/python3: pyatspi and gi are Debian's packages.
"""
import json
import sys

import pyatspi

# The states a screen reader tells about, in the order they are printed.
STATES = [
    (pyatspi.STATE_ACTIVE, "active"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_IS_DEFAULT, "default"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_MULTI_LINE, "multi-line"),
    (pyatspi.STATE_READ_ONLY, "read-only"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_SHOWING, "showing"),
]


def fail(message):
    print("atspi.py: " + message, file=sys.stderr)
    sys.exit(2)


def program(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    fail("no program with process id %d on the accessibility bus" % pid)


def quoted(text):
    # JSON's quoting keeps a text on one line; U+2029, Qt's line break in text changes, is shown escaped too.
    return json.dumps(text, ensure_ascii=False).replace("\u2029", "\\u2029")


def line_of(obj):
    states = obj.getState()
    shown = [name for state, name in STATES if states.contains(state)]
    return "%s %s [%s]" % (obj.getRoleName(), quoted(obj.name), " ".join(shown))


def tree(obj, depth, limit):
    print("  " * depth + line_of(obj))
    if obj.getRole() == pyatspi.ROLE_TEXT or depth >= limit:
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            tree(child, depth + 1, limit)


def find(root, role, name):
    found = pyatspi.findDescendant(root, lambda obj: obj.getRoleName() == role and obj.name == name)
    if found is None:
        fail('no %s named %s in the tree' % (role, quoted(name)))
    return found


def watch():
    def changed(event):
        kind = str(event.type).split(":")[-1]
        print("%d %s %d %s" % (event.source.get_process_id(), kind, event.detail1, quoted(event.any_data)),
              flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:text-changed")
    print("ready", flush=True)
    pyatspi.Registry.start()


def main(argv):
    if argv[1:] == ["bus"]:
        # Asking the registry for the desktop starts the bus and the registry on the session bus.
        pyatspi.Registry.getDesktop(0).childCount
        return
    if argv[1:] == ["watch"]:
        watch()
        return
    if len(argv) < 3:
        fail("usage: atspi.py bus|watch | atspi.py PID tree|text|caret|extents|press ...")
    app = program(int(argv[1]))
    command, args = argv[2], argv[3:]
    if command == "tree":
        tree(app, 0, int(args[0]) if args else 1000)
    elif command == "text":
        print(find(app, "text", args[0]).queryText().getText(0, -1), end="")
    elif command == "caret":
        print(find(app, "text", args[0]).queryText().caretOffset)
    elif command == "extents":
        box = find(app, args[0], args[1]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif command == "press":
        find(app, args[0], args[1]).queryAction().doAction(0)
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
