#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Closes a window the way a window manager's close button does: waits for
the one visible window of the title given and sends it WM_DELETE_WINDOW.

    python3 close_window.py TITLE

or, imported, close_window(title), which raises WindowNotFound where the
command fails. It reaches the X server through libX11 with ctypes, so a bare
system with Python and an X server runs it, without Python's X bindings or
xdotool."""

import ctypes
import sys
import time

CLIENT_MESSAGE = 33
IS_VIEWABLE = 2
SUCCESS = 0
ANY_PROPERTY_TYPE = 0
MOST_PROPERTY_WORDS = 1024


class WindowNotFound(LookupError):
    pass


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("window_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _x11():
    x11 = ctypes.CDLL("libX11.so.6")
    pointer, window, atom = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong
    x11.XOpenDisplay.restype = pointer
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [pointer]
    x11.XDefaultRootWindow.restype = window
    x11.XDefaultRootWindow.argtypes = [pointer]
    x11.XInternAtom.restype = atom
    x11.XInternAtom.argtypes = [pointer, ctypes.c_char_p, ctypes.c_int]
    x11.XQueryTree.argtypes = [pointer, window, ctypes.POINTER(window), ctypes.POINTER(window),
                               ctypes.POINTER(ctypes.POINTER(window)), ctypes.POINTER(ctypes.c_uint)]
    x11.XGetWindowAttributes.argtypes = [pointer, window, ctypes.POINTER(_WindowAttributes)]
    x11.XGetWindowProperty.argtypes = [pointer, window, atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, atom,
                                       ctypes.POINTER(atom), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [pointer, window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [pointer]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    return x11


class _Display:
    """A connection of our own; a window that goes away while it is read
    makes an error that libX11 would otherwise answer by ending the process."""

    def __init__(self):
        self.x11 = _x11()
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise WindowNotFound("cannot open the X display")
        self._ignore_errors = _ErrorHandler(lambda display, error: 0)
        self._previous_handler = self.x11.XSetErrorHandler(ctypes.cast(self._ignore_errors, ctypes.c_void_p))
        self.name_atom = self.atom(b"_NET_WM_NAME")
        self.utf8_atom = self.atom(b"UTF8_STRING")

    def close(self):
        self.x11.XCloseDisplay(self.display)
        self.x11.XSetErrorHandler(self._previous_handler)

    def atom(self, name):
        return self.x11.XInternAtom(self.display, name, 0)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[index] for index in range(count.value)]
        if children:
            self.x11.XFree(children)
        return found

    def is_viewable(self, window):
        attributes = _WindowAttributes()
        return (self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
                and attributes.map_state == IS_VIEWABLE)

    def title(self, window):
        kind, unit_bits, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        value = ctypes.POINTER(ctypes.c_ubyte)()
        if self.x11.XGetWindowProperty(self.display, window, self.name_atom, 0, MOST_PROPERTY_WORDS, 0,
                                       ANY_PROPERTY_TYPE, ctypes.byref(kind), ctypes.byref(unit_bits),
                                       ctypes.byref(count), ctypes.byref(left), ctypes.byref(value)) != SUCCESS:
            return None
        try:
            if kind.value != self.utf8_atom or unit_bits.value != 8:
                return None
            return bytes(value[:count.value]).decode("utf-8", "replace")
        finally:
            if value:
                self.x11.XFree(value)

    def visible_windows_titled(self, title):
        found, waiting = [], [self.x11.XDefaultRootWindow(self.display)]
        while waiting:
            window = waiting.pop()
            if self.title(window) == title and self.is_viewable(window):
                found.append(window)
            waiting.extend(self.children(window))
        return found

    def ask_to_close(self, window):
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom(b"WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom(b"WM_DELETE_WINDOW")  # data[1], the time, 0: CurrentTime
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)


def close_window(title, seconds=10):
    """Waits up to seconds for exactly one visible window titled title and asks
    it to close; raises WindowNotFound when there is none, or several."""
    display = _Display()
    try:
        deadline = time.monotonic() + seconds
        found = display.visible_windows_titled(title)
        shown_at_once = len(found) == 1
        while len(found) != 1 and time.monotonic() < deadline:
            time.sleep(0.1)
            found = display.visible_windows_titled(title)
        if not found:
            raise WindowNotFound("no window «{}» appeared within {} s".format(title, seconds))
        if len(found) > 1:
            raise WindowNotFound("{} windows «{}» are shown, not one".format(len(found), title))
        if not shown_at_once:
            # A person sees a window before clicking its close button; a window
            # that has only just appeared may belong to a program still starting.
            time.sleep(1)
        display.ask_to_close(found[0])
    finally:
        display.close()


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__)
    try:
        close_window(arguments[0])
    except WindowNotFound as error:
        sys.exit("close_window.py: {}".format(error))


if __name__ == "__main__":
    main(sys.argv[1:])
