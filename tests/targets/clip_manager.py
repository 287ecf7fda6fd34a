#!/usr/bin/python3
"""clip_manager.py: a clipboard manager of the simplest kind, for the tests.

It owns CLIPBOARD_MANAGER and answers SAVE_TARGETS as desktop clipboard
managers do: it fetches the clipboard's text from the program that is about
to exit, takes the clipboard over and keeps offering that text. Like many
managers it ignores any hint not to keep a text, so whatever a program leaves
on the clipboard when it exits survives it.

Prints "ready" once it owns CLIPBOARD_MANAGER; runs until standard input closes.
"""
import select
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    manager, clipboard = atom("CLIPBOARD_MANAGER"), atom("CLIPBOARD")
    targets, save_targets = atom("TARGETS"), atom("SAVE_TARGETS")
    utf8, text_atom, saved_prop = atom("UTF8_STRING"), atom("TEXT"), atom("QK_SAVED_CLIPBOARD")
    window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    window.set_selection_owner(manager, X.CurrentTime)
    d.flush()
    if d.get_selection_owner(manager) != window:
        sys.exit("another clipboard manager runs")
    print("ready", flush=True)
    kept = None  # the text we offer while we own CLIPBOARD

    def reply(request, prop):
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=prop))

    def fetch_clipboard(timestamp):
        window.delete_property(saved_prop)
        window.convert_selection(clipboard, utf8, saved_prop, timestamp)
        d.flush()
        while True:
            e = d.next_event()
            if e.type == X.SelectionNotify and e.requestor == window:
                if e.property == X.NONE:
                    return None
                value = window.get_full_property(saved_prop, X.AnyPropertyType)
                return bytes(value.value) if value else None

    def answer(request):
        nonlocal kept
        prop = request.property or request.target
        if request.selection == manager and request.target == save_targets:
            text = fetch_clipboard(request.time)
            if text is not None:
                kept = text
                window.set_selection_owner(clipboard, X.CurrentTime)
            request.requestor.change_property(prop, atom("NULL"), 32, [])
        elif request.target == targets:
            offered = [targets, save_targets] if request.selection == manager else [targets, utf8, Xatom.STRING, text_atom]
            request.requestor.change_property(prop, Xatom.ATOM, 32, offered)
        elif request.selection == clipboard and kept is not None and request.target in (utf8, Xatom.STRING, text_atom):
            request.requestor.change_property(prop, request.target, 8, kept)
        else:
            prop = X.NONE
        reply(request, prop)
        d.flush()

    while True:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.SelectionRequest:
                answer(e)
            elif e.type == X.SelectionClear and e.atom == clipboard:
                kept = None
        readable, _, _ = select.select([d.fileno(), sys.stdin], [], [])
        if sys.stdin in readable and not sys.stdin.read(1):
            return


main()
