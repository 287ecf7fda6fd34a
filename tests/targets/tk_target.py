#!/usr/bin/python3
"""tk_target.py: a Tk login window for the tests to type into.

Usage: tk_target.py [--out FILE] [--title TEXT] [--focus user|password]

Two Entry fields, "user" and "password" (shown as "*"). Reports like
qk_target_app (target_report.py); the window id is the X window the window
manager manages (Tk's wrapper around the toplevel). Tk offers no
accessibility, so the programs typing here cannot tell what field has the focus.
"""
import ctypes
import sys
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


def main():
    args = parse_args(sys.argv)
    reporter = Reporter(args["--out"])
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

    def when_mapped(_event):
        root.unbind("<Map>")
        fields[args["--focus"] if args["--focus"] in fields else "user"].focus_force()
        root.after_idle(lambda: reporter.ready(toplevel_window(root.winfo_id())))

    root.bind("<Map>", when_mapped)
    root.mainloop()


if __name__ == "__main__":
    main()
