#!/usr/bin/python3
"""gtk_target.py: a GTK 3 login window for the tests to type into.

Usage: gtk_target.py [--out FILE] [--title TEXT] [--focus user|password]

Two Gtk.Entry fields, "user" and "password" (set_visibility(False), so the
accessibility bus reports role "password text"). Reports like qk_target_app
(target_report.py); the window id is the top-level X window's.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401  (GdkX11: get_xid)

from target_report import Reporter, escape, parse_args  # noqa: E402


def main():
    args = parse_args(sys.argv)
    reporter = Reporter(args["--out"])
    window = Gtk.Window(title=args["--title"])
    window.set_default_size(400, 120)
    grid = Gtk.Grid(column_spacing=8, row_spacing=8, margin=8)
    window.add(grid)
    fields = {}
    for row, (name, label) in enumerate((("user", "User name"), ("password", "Password"))):
        entry = Gtk.Entry()
        entry.set_hexpand(True)
        entry.get_accessible().set_name(label)
        if name == "password":
            entry.set_visibility(False)
        entry.connect("changed", lambda e, n=name: reporter.line("text %s %s" % (n, escape(e.get_text()))))
        entry.connect("activate", lambda e, n=name: reporter.line("return " + n))
        entry.connect("focus-in-event", lambda e, ev, n=name: reporter.line("focus " + n) and False)
        grid.attach(Gtk.Label(label=label + ":"), 0, row, 1, 1)
        grid.attach(entry, 1, row, 1, 1)
        fields[name] = entry

    def field_of_focus():
        focus = window.get_focus()
        for name, entry in fields.items():
            if focus is entry:
                return name
        return "-"

    def on_key(_widget, event):
        mods = []
        if event.state & Gdk.ModifierType.CONTROL_MASK:
            mods.append("ctrl")
        if event.state & Gdk.ModifierType.MOD1_MASK:
            mods.append("alt")
        if event.state & Gdk.ModifierType.SHIFT_MASK:
            mods.append("shift")
        code = Gdk.keyval_to_unicode(event.keyval)
        text = chr(code) if code else ""
        reporter.key(field_of_focus(), Gdk.keyval_name(event.keyval) or "%x" % event.keyval, mods,
                     event.keyval, text)
        return False

    window.connect("key-press-event", on_key)
    window.connect("destroy", lambda *_: (reporter.line("quit"), Gtk.main_quit()))

    def on_mapped(*_):
        window.disconnect(handler[0])
        GLib.idle_add(lambda: reporter.ready(window.get_window().get_xid()) and False)
        return False

    handler = [window.connect_after("map-event", on_mapped)]
    window.show_all()
    fields[args["--focus"] if args["--focus"] in fields else "user"].grab_focus()
    window.present()
    Gtk.main()


if __name__ == "__main__":
    main()
