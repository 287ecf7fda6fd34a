"""The report lines the test target windows write, shared by the GTK 3 and Tk targets.

Same lines as qk_target_app (see target_app.cpp): ready, focus, text, key, return, quit.
The last field of "text" and "key" lines is escaped so a line never holds a raw
newline or tab. Key names are the toolkit's keysym names ("Return", "a").
"""
import os
import sys


def escape(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        elif code < 0x20 or code == 0x7F:
            out.append("\\x%02x" % code)
        else:
            out.append(ch)
    return "".join(out)


def parse_args(argv):
    args = {"--out": None, "--title": "Quillock Test Target", "--focus": "user", "--silent-accessibility": "no"}
    for i in range(1, len(argv) - 1, 2):
        if argv[i] in args:
            args[argv[i]] = argv[i + 1]
    return args


class Reporter:
    def __init__(self, path):
        self._file = open(path, "w", encoding="utf-8", buffering=1) if path else sys.stdout

    def line(self, text):
        self._file.write(text + "\n")
        self._file.flush()

    def ready(self, window):
        self.line("ready %d %d" % (window, os.getpid()))

    def key(self, field, name, mods, keysym, text):
        self.line("key %s %s %s %x %s" % (field, name, "+".join(mods) or "-", keysym, escape(text)))
