#!/usr/bin/python3
"""fake_lock_services.py: the two services that tell a desktop program the
screen locked, on the session bus of the test: the freedesktop screen saver
(org.freedesktop.ScreenSaver) and logind (org.freedesktop.login1, its
Manager.GetSessionByPID and the session's Lock signal).

Prints "ready" once both names are owned, then reads commands, one a line:
  active true|false   the screen saver's ActiveChanged
  lock                the Lock signal of the session GetSessionByPID handed out
  lock-other          a Lock of another session
  ping PID            a Peer.Ping to each bus connection of process PID: once
                      answered, that connection has taken every signal before
Each command is answered with "sent" once the signal is on the bus. Every
GetSessionByPID call is reported as "asked PID". Ends when standard input closes.
"""
import sys

from gi.repository import Gio, GLib

SESSION = "/org/freedesktop/login1/session/_31"
OTHER_SESSION = "/org/freedesktop/login1/session/_32"
MANAGER_XML = """<node><interface name="org.freedesktop.login1.Manager">
<method name="GetSessionByPID"><arg name="pid" type="u" direction="in"/>
<arg name="session" type="o" direction="out"/></method></interface></node>"""
SESSION_XML = """<node><interface name="org.freedesktop.login1.Session">
<signal name="Lock"/><signal name="Unlock"/></interface></node>"""
SAVER_XML = """<node><interface name="org.freedesktop.ScreenSaver">
<method name="GetActive"><arg type="b" direction="out"/></method>
<signal name="ActiveChanged"><arg type="b"/></signal></interface></node>"""

loop = GLib.MainLoop()
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
owned = set()


def say(text):
    print(text, flush=True)


def on_manager_call(connection, sender, path, interface, method, params, invocation):
    say("asked %d" % params.unpack()[0])
    invocation.return_value(GLib.Variant("(o)", (SESSION,)))


def on_saver_call(connection, sender, path, interface, method, params, invocation):
    invocation.return_value(GLib.Variant("(b)", (False,)))


def register(xml, path, on_call):
    info = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
    bus.register_object(path, info, on_call, None, None)


def on_owned(name):
    owned.add(name)
    if len(owned) == 2:
        say("ready")


def own(name):
    Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE,
                                   lambda _c, n: on_owned(n), lambda _c, n: (say("lost " + n), loop.quit()))


def call(destination, path, interface, method, args=None):
    return bus.call_sync(destination, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 10000, None)


def ping(pid):
    bus_name = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
    for name in call(*bus_name, "ListNames").unpack()[0]:
        if name.startswith(":") and call(*bus_name, "GetConnectionUnixProcessID",
                                         GLib.Variant("(s)", (name,))).unpack()[0] == pid:
            call(name, "/", "org.freedesktop.DBus.Peer", "Ping")
    say("pinged")


def command(line):
    words = line.split()
    if len(words) == 2 and words[0] == "ping" and words[1].isdigit():
        ping(int(words[1]))
        return
    if words == ["active", "true"] or words == ["active", "false"]:
        bus.emit_signal(None, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged",
                        GLib.Variant("(b)", (words[1] == "true",)))
    elif words == ["lock"]:
        bus.emit_signal(None, SESSION, "org.freedesktop.login1.Session", "Lock", None)
    elif words == ["lock-other"]:
        bus.emit_signal(None, OTHER_SESSION, "org.freedesktop.login1.Session", "Lock", None)
    else:
        say("unknown " + line)
        return
    bus.flush_sync(None)
    say("sent")


def on_input(channel, condition):
    line = channel.readline()
    if not line:
        loop.quit()
        return False
    if line.strip():
        command(line.strip())
    return True


register(MANAGER_XML, "/org/freedesktop/login1", on_manager_call)
register(SESSION_XML, SESSION, lambda *args: None)
register(SAVER_XML, "/org/freedesktop/ScreenSaver", on_saver_call)
own("org.freedesktop.login1")
own("org.freedesktop.ScreenSaver")
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_input)
loop.run()
