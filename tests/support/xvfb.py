"""A private X display for the window's tests and measurements."""
import os
import select
import subprocess
import time


def start_display(options=()):
    """A 1024 x 768 X server; `options` go to Xvfb as well (-br: a black root).
    The server picks a free display number itself and says which, so that
    tests and sessions side by side never share or fight over one.
    -noreset: by default the server resets when its last client leaves, and a
    client connecting in that moment is refused, as a program started just
    when the one before it has ended can be."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset", *options],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    said = b""
    deadline = time.time() + 30
    with os.fdopen(read_end, "rb", buffering=0) as answer:
        while not said.endswith(b"\n") and time.time() < deadline:
            if not select.select([answer], [], [], 0.5)[0]:
                continue
            chunk = answer.read(16)
            if not chunk:
                break
            said += chunk
    if not said.strip().isdigit():
        server.kill()
        server.wait()
        raise SystemExit("no X display could be started (Xvfb said %r)" % said)
    return server, ":" + said.strip().decode()


def close_window(display, window):
    """Asks the window to close, as a window manager's close button does: a
    WM_DELETE_WINDOW message (this X server has no window manager to send it)."""
    import ctypes
    import ctypes.util

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)
