"""The first picture of a window, taken straight from the X server.

A process started per picture (import, xdotool) takes longer than the program
needs to paint its window, so the picture it takes is rarely the first one the
user sees. Here one connection to the display watches for the window to be
mapped and reads the window's pixels back at once, over and over, until the
window shows anything at all: X shows a newly mapped window black until its
content is first put there, so the first picture that is not all black is the
first one the user sees.
"""
import ctypes
import ctypes.util
import os
import select
import time

_x = ctypes.CDLL(ctypes.util.find_library("X11"))
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XSetErrorHandler.restype = ctypes.c_void_p
_x.XSetErrorHandler.argtypes = [ctypes.c_void_p]

_SUBSTRUCTURE_NOTIFY = 1 << 19
_MAP_NOTIFY = 19
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
_ANY_PROPERTY_TYPE = 0


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormaps", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", _XMapEvent), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                # The image's own functions (XDestroyImage is a macro that calls this one).
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]

# A window may go away between its map and a read of it; Xlib's default
# handler would end the whole test process on that error.
_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER_TYPE(lambda display, error: 0)


class Picture:
    """Pixels of a window: (red, green, blue) at (x, y) of its outer rectangle."""

    def __init__(self, width, height, pixels):
        self.width, self.height = width, height
        self._pixels = pixels  # 4 bytes a pixel (blue, green, red, unused), row after row

    def at(self, x, y):
        offset = 4 * (y * self.width + x)
        blue, green, red = self._pixels[offset:offset + 3]
        return red, green, blue

    def blank(self):
        """Black all over (the fourth byte of a pixel is not looked at)."""
        return all(self._pixels[channel::4].count(0) == self.width * self.height for channel in range(3))

    def save_ppm(self, path):
        """The picture as a PPM file, for a look at a failure."""
        rgb = bytearray(3 * self.width * self.height)
        rgb[0::3], rgb[1::3], rgb[2::3] = self._pixels[2::4], self._pixels[1::4], self._pixels[0::4]
        with open(path, "wb") as f:
            f.write(f"P6 {self.width} {self.height} 255\n".encode("ascii") + bytes(rgb))


class FirstFrameWatch:
    """Watches the display for a window titled title to be mapped; open it
    before the program starts, so that the map cannot be missed."""

    def __init__(self, title):
        self.title = title.encode("utf-8")
        self.display = _x.XOpenDisplay(os.environ["DISPLAY"].encode("ascii"))
        if not self.display:
            raise RuntimeError("cannot open the display")
        _x.XSetErrorHandler(_ignore_errors)
        _x.XSelectInput(self.display, _x.XDefaultRootWindow(self.display), _SUBSTRUCTURE_NOTIFY)
        _x.XSync(self.display, 0)
        self._name_atom = _x.XInternAtom(self.display, b"_NET_WM_NAME", 0)

    def close(self):
        if self.display:
            _x.XCloseDisplay(self.display)
            self.display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def first_picture(self, timeout=60):
        """(X window, its first picture that is not all black), once a window
        with the title is mapped and shows anything."""
        deadline = time.monotonic() + timeout
        window = self._wait_for_map(deadline)
        while time.monotonic() < deadline:
            picture = self._picture(window)
            if picture is not None and not picture.blank():
                return window, picture
        raise TimeoutError("the window stayed black")

    def _wait_for_map(self, deadline):
        event = _XEvent()
        connection = _x.XConnectionNumber(self.display)
        while True:
            while _x.XPending(self.display):
                _x.XNextEvent(self.display, ctypes.byref(event))
                if event.type == _MAP_NOTIFY and self._name(event.xmap.window) == self.title:
                    return event.xmap.window
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no window was mapped")
            select.select([connection], [], [], min(left, 0.5))

    def _name(self, window):
        kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if _x.XGetWindowProperty(self.display, window, self._name_atom, 0, 1024, 0, _ANY_PROPERTY_TYPE,
                                 ctypes.byref(kind), ctypes.byref(format_), ctypes.byref(count),
                                 ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
            return None
        name = ctypes.string_at(data.value, count.value)
        _x.XFree(data)
        return name

    def _picture(self, window):
        attributes = _XWindowAttributes()
        if not _x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        pointer = _x.XGetImage(self.display, window, 0, 0, attributes.width, attributes.height, _ALL_PLANES,
                               _Z_PIXMAP)
        if not pointer:
            return None
        image = ctypes.cast(pointer, ctypes.POINTER(_XImage)).contents
        if image.bits_per_pixel != 32 or image.byte_order != 0:  # 0: least significant byte first
            image.destroy_image(pointer)
            raise RuntimeError("only displays of 32 bits per pixel, least significant byte first, are read here")
        stride = image.bytes_per_line
        raw = ctypes.string_at(image.data, stride * image.height)
        if stride != 4 * image.width:
            raw = b"".join(raw[y * stride:y * stride + 4 * image.width] for y in range(image.height))
        picture = Picture(image.width, image.height, raw)
        image.destroy_image(pointer)
        return picture
