#!/usr/bin/python3
# Prints "x y", the screen point in the middle of the first showing widget of
# process PID with accessibility role ROLE (for example "combo box" or
# "tree"), so that a test can click it as a person would; exit status 1 when
# there is none. --selected prints the names of the showing selected items
# instead, one a line; --dump lists the whole tree.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth=0):
    yield node, depth
    for i in range(min(node.get_child_count(), 200)):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    dump = "--dump" in sys.argv
    selected = "--selected" in sys.argv
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    pid, role = int(args[0]), (args[1] if len(args) > 1 else "")
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        for node, depth in walk(app):
            if dump:
                print("  " * depth + f"{node.get_role_name()} '{node.get_name()}'")
                continue
            states = node.get_state_set()
            if selected:
                if states.contains(Atspi.StateType.SELECTED) and states.contains(Atspi.StateType.SHOWING):
                    print(node.get_name())
                continue
            if node.get_role_name() != role:
                continue
            if not states.contains(Atspi.StateType.SHOWING):
                continue
            box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
            if box.width > 0 and box.height > 0:
                print(box.x + box.width // 2, box.y + box.height // 2)
                return 0
    return 0 if dump or selected else 1


if __name__ == "__main__":
    sys.exit(main())
