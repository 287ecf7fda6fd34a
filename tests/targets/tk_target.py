#!/usr/bin/python3
"""tk_target.py: a Tk login window for the tests to type into.

Usage: tk_target.py [--out FILE] [--title TEXT] [--focus user|password]
                    [--silent-accessibility yes|no]

Two Entry fields, "user" and "password" (shown as "*"). Reports like
qk_target_app (target_report.py); the window id is the X window the window
manager manages (Tk's wrapper around the toplevel). Tk offers no
accessibility, so the programs typing here cannot tell what field has the focus.

With --silent-accessibility yes the process also registers on the
accessibility bus as an application, as a toolkit does, and then never answers
a call made to it there (a program hung in its accessibility code): whoever
asks it waits for its own time limit. It reports "ready" once registered.
"""
import ctypes
import sys
import threading
import tkinter

from target_report import Reporter, escape, parse_args


def toplevel_window(inner):
    """The X parent of Tk's inner window: the wrapper the window manager manages."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
    xlib.XQueryTree(display, inner, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                    ctypes.byref(count))
    xlib.XCloseDisplay(display)
    return parent.value


def claim_silent_accessibility():
    """Registers on the accessibility bus from a thread of its own; the event is set once registered."""
    registered = threading.Event()

    def run():
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

        # Every call to us is swallowed: neither answered nor refused.
        def swallow(_connection, message, incoming):
            if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
                return None
            return message

        bus.add_filter(swallow)
        root = "/org/a11y/atspi/accessible/root"
        bus.call_sync("org.a11y.atspi.Registry", root, "org.a11y.atspi.Socket", "Embed",
                      GLib.Variant("((so))", ((bus.get_unique_name(), root),)), None, Gio.DBusCallFlags.NONE, 5000,
                      None)
        registered.set()
        GLib.MainLoop().run()

    threading.Thread(target=run, daemon=True).start()
    return registered


def main():
    args = parse_args(sys.argv)
    reporter = Reporter(args["--out"])
    registered = claim_silent_accessibility() if args["--silent-accessibility"] == "yes" else None
    root = tkinter.Tk()
    root.title(args["--title"])
    root.geometry("400x120")
    fields = {}
    for row, (name, label) in enumerate((("user", "User name"), ("password", "Password"))):
        value = tkinter.StringVar(root)
        value.trace_add("write", lambda *_, n=name, v=value: reporter.line("text %s %s" % (n, escape(v.get()))))
        entry = tkinter.Entry(root, textvariable=value, show="*" if name == "password" else "")
        entry.bind("<Return>", lambda _e, n=name: reporter.line("return " + n))
        entry.bind("<FocusIn>", lambda _e, n=name: reporter.line("focus " + n))
        tkinter.Label(root, text=label + ":").grid(row=row, column=0, padx=8, pady=8)
        entry.grid(row=row, column=1, sticky="we", padx=8)
        fields[name] = entry
    root.columnconfigure(1, weight=1)

    def field_of_focus():
        focus = root.focus_get()
        for name, entry in fields.items():
            if focus is entry:
                return name
        return "-"

    def on_key(event):
        mods = []
        if event.state & 0x4:
            mods.append("ctrl")
        if event.state & 0x8:
            mods.append("alt")
        if event.state & 0x1:
            mods.append("shift")
        reporter.key(field_of_focus(), event.keysym, mods, event.keysym_num, event.char)

    root.bind_all("<KeyPress>", on_key, add="+")
    root.protocol("WM_DELETE_WINDOW", lambda: (reporter.line("quit"), root.destroy()))

    def report_ready():
        if registered and not registered.is_set():
            root.after(50, report_ready)
        else:
            reporter.ready(toplevel_window(root.winfo_id()))

    def when_mapped(_event):
        root.unbind("<Map>")
        fields[args["--focus"] if args["--focus"] in fields else "user"].focus_force()
        root.after_idle(report_ready)

    root.bind("<Map>", when_mapped)
    root.mainloop()


if __name__ == "__main__":
    main()
