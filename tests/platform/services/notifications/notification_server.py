#!/usr/bin/python3
# A small desktop notification server for tests: answers the notification interface on the
# session bus, writes one JSON line per call to the log file given as its argument, and lets a
# test activate a shown notification through org.pellmora.TestControl.Activate(id). With
# --mute it holds the bus name and never answers a call, as a stopped server would.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Logged(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self.log = log

    def record(self, **entry):
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")


class Server(Logged):
    def __init__(self, bus, log):
        super().__init__(bus, log)
        self.next_id = 1

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("test-server", "pellmora", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = int(replaces) or self.next_id
        self.next_id = max(self.next_id, nid) + 1
        self.record(event="notify", id=nid, app=str(app), summary=str(summary), body=str(body),
                    category=str(hints.get("category", "")), actions=[str(a) for a in actions])
        return nid

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record(event="close", id=int(nid))
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, action):
        pass

    @dbus.service.method("org.pellmora.TestControl", in_signature="u", out_signature="")
    def Activate(self, nid):
        self.ActionInvoked(nid, "default")


class MuteServer(Logged):
    # The answer callbacks are never called.
    @dbus.service.method(NAME, in_signature="", out_signature="ssss", async_callbacks=("ok", "err"))
    def GetServerInformation(self, ok, err):
        self.record(event="unanswered", method="GetServerInformation")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u", async_callbacks=("ok", "err"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, ok, err):
        self.record(event="unanswered", method="Notify")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = (MuteServer if "--mute" in sys.argv[2:] else Server)(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus)  # held for the life of the server
    server.record(event="ready")
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
