#!/usr/bin/python3
"""clip_reader.py: another X client's view of the clipboard.

Usage: clip_reader.py read        prints one line: the text (repr) and the
                                  x-kde-passwordManagerHint value, tab-separated
       clip_reader.py own TEXT    puts TEXT on the clipboard, prints "owned",
                                  and keeps it until standard input closes
"""
import sys
import tkinter


def main():
    root = tkinter.Tk()
    root.withdraw()
    if sys.argv[1] == "own":
        root.clipboard_clear()
        root.clipboard_append(sys.argv[2])
        root.update()
        print("owned", flush=True)
        root.createfilehandler(sys.stdin, tkinter.READABLE, lambda *_: root.destroy())
        root.mainloop()
        return
    try:
        text = root.clipboard_get()
    except tkinter.TclError:
        text = None
    try:
        hint = root.clipboard_get(type="x-kde-passwordManagerHint")
    except tkinter.TclError:
        hint = ""
    if hint.startswith("0x"):  # Tk gives data of a type it does not know as bytes in hex
        hint = bytes(int(b, 16) for b in hint.split()).decode()
    print(repr(text) + "\t" + hint, flush=True)


main()
