#!/usr/bin/python3
"""accessible_extents.py PID NAME [ROLE]: where in its window an object of a program is.

Prints "x y width height" (relative to its top-level window) of the first
showing object named NAME (and of role ROLE, e.g. "push button", when given)
in the accessibility tree of process PID, and exits
1 when there is none. The tests use it to point and click at a control as a
person would.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, name, role, depth=0):
    if depth > 40:
        return None
    try:
        if (node.get_name() == name and node.get_state_set().contains(Atspi.StateType.SHOWING)
                and (role is None or node.get_role_name() == role)):
            return node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            found = child and find(child, name, role, depth + 1)
            if found:
                return found
    except Exception:  # an object gone meanwhile
        return None
    return None


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    role = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        found = find(app, name, role)
        if found:
            # The size does not depend on the coordinates asked for, but Qt's
            # bridge adds the window's position to it for window coordinates.
            box = found.get_extents(Atspi.CoordType.WINDOW)
            size = found.get_size()
            print(box.x, box.y, size.x, size.y)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
