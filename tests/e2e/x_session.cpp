/*
 * Opens one X display connection at construction, uses it for every query and input injection, and
 * closes it at destruction. The queries read window state from the server: top-level lookup by
 * name, root-relative geometry, reparenting, WM_STATE, Motif decoration hints, shape regions,
 * selection owners and tooltip window types. Pointer and button input goes through XTest and is
 * flushed right away, while Sync waits until the server has processed queued requests. Screen
 * pixels and the cursor image are copied pixel by pixel into QImage. Errors from windows that
 * vanish mid-query are swallowed, so failed calls report through return values such as empty rects
 * or false.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <vector>

namespace {

// Walks the top-level windows (children of the root).
std::vector<Window> TopLevels(Display *display) {
    // The root and parent outputs are required by XQueryTree but unused here.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    // Children come back in stacking order, bottom-most first; a failed query yields an empty
    // list.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

bool Viewable(Display *display, Window window, XWindowAttributes *attributes) {
    // A failed attribute request also counts as not viewable, as does a mapped window with an
    // unmapped ancestor.
    return XGetWindowAttributes(display, window, attributes) && attributes->map_state == IsViewable;
}

// A window that vanished between two requests (the clock closing, a tooltip
// hiding) is an answer, not a reason to end the test run.
int IgnoreErrors(Display *, XErrorEvent *) {
    // Installing this replaces Xlib's default handler, which would print the error and exit the
    // process.
    return 0;
}

} // namespace

XSession::XSession(const QString &display)
    : display_(XOpenDisplay(display.isEmpty() ? nullptr : display.toLocal8Bit().constData())) {
    // The handler is process-wide, not tied to this connection.
    XSetErrorHandler(IgnoreErrors);
}

XSession::~XSession() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

QRect XSession::Screen() const {
    return {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
}

void XSession::ShowBackdrop(QRgb color) {
    const QRect screen = Screen();
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from reparenting or decorating the backdrop.
    attributes.override_redirect = True;
    // The alpha byte is dropped, e.g. 0xff336699 becomes the pixel value 0x336699.
    attributes.background_pixel = color & 0xffffff;
    backdrop_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, unsigned(screen.width()),
                              unsigned(screen.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(display_, backdrop_);
    // Lowering after mapping puts the backdrop beneath every other top-level window.
    XLowerWindow(display_, backdrop_);
    // Blocks until the server has mapped and lowered the window.
    XSync(display_, False);
}

std::optional<XWindow> XSession::FindWindow(const QString &name) const {
    for (Window window : TopLevels(display_)) {
        XWindowAttributes attributes;
        char *windowName = nullptr;
        // Windows without a WM_NAME are skipped; the first match in stacking order wins.
        if (!Viewable(display_, window, &attributes) || !XFetchName(display_, window, &windowName)) {
            continue;
        }
        const bool match = name == QString::fromUtf8(windowName);
        XFree(windowName);
        if (match) {
            return window;
        }
    }
    return std::nullopt;
}

QRect XSession::Geometry(XWindow window) const {
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
        return {};
    }
    return {x, y, attributes.width, attributes.height};
}

bool XSession::Reparented(XWindow window) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) {
        return false;
    }
    XFree(children);
    // A window that is a direct child of the root has no frame parent.
    return parent != root;
}

bool XSession::Managed(XWindow window) const {
    const Atom state = XInternAtom(display_, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display_, window, state, 0, 2, False, state, &type, &format, &count, &after,
                           &data) != Success ||
        data == nullptr) {
        return false;
    }
    // Format-32 data arrive as longs; only the first field, the state, is checked, so iconic or
    // withdrawn windows return false.
    const bool normal = count >= 1 && reinterpret_cast<const long *>(data)[0] == NormalState;
    XFree(data);
    return normal;
}

bool XSession::HasDecorations(XWindow window) const {
    const Atom hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display_, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
        return true; // no hints: the window manager decorates it
    }
    const auto *fields = reinterpret_cast<const long *>(data);
    // Bit 2 in flags marks the decorations field as valid, so flags 2 with decorations 0 means
    // undecorated, while flags 0 or fewer than three fields means decorated.
    const bool decorated = count < 3 || !(fields[0] & 2) || fields[2] != 0; // flags, functions, decorations
    XFree(data);
    return decorated;
}

QRegion XSession::Shape(XWindow window, bool input) const {
    auto kind = [&](int which) {
        int count = 0, ordering = 0;
        // Rectangles are relative to the window origin.
        XRectangle *rects = XShapeGetRectangles(display_, window, which, &count, &ordering);
        QRegion region;
        for (int i = 0; i < count; ++i) {
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        }
        XFree(rects);
        return region;
    };
    const QRegion drawn = kind(ShapeBounding);
    // Intersecting gives the area that is both drawn and accepts input.
    return input ? drawn & kind(ShapeInput) : drawn;
}

bool XSession::SelectionOwned(const QString &selection) const {
    // With only_if_exists set, an atom that was never interned returns None, so nothing can own it
    // and no atom is created.
    const Atom atom = XInternAtom(display_, selection.toLatin1().constData(), True);
    return atom != None && XGetSelectionOwner(display_, atom) != None;
}

int XSession::VisibleTooltips() const {
    const Atom typeAtom = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom tooltip = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    int found = 0;
    for (Window window : TopLevels(display_)) {
        XWindowAttributes attributes;
        if (!Viewable(display_, window, &attributes)) {
            continue;
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // At most 8 type atoms are read, and each tooltip entry adds one, so a window listing it
        // twice counts twice.
        if (XGetWindowProperty(display_, window, typeAtom, 0, 8, False, XA_ATOM, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            const auto *types = reinterpret_cast<const Atom *>(data);
            for (unsigned long i = 0; i < count; ++i) {
                found += types[i] == tooltip;
            }
            XFree(data);
        }
    }
    return found;
}

QImage XSession::Grab(const QRect &area) const {
    // Coordinates are root-relative; a failed request returns a null image.
    XImage *shot = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(),
                             unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return {};
    }
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // Alpha is forced opaque and the low 24 pixel bits are taken as RGB.
            image.setPixel(x, y, 0xff000000 | (XGetPixel(shot, x, y) & 0xffffff));
        }
    }
    XDestroyImage(shot);
    return image;
}

void XSession::MovePointer(QPoint global) {
    // CurrentTime means no delay; XFlush sends without waiting for processing.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), global.x(), global.y(), CurrentTime);
    XFlush(display_);
}

void XSession::Press(int button, int afterMs) {
    // afterMs is the XTest delay in milliseconds before the server acts on the press.
    XTestFakeButtonEvent(display_, unsigned(button), True, static_cast<unsigned long>(afterMs));
    XFlush(display_);
}

void XSession::Release(int button) {
    XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
    XFlush(display_);
}

void XSession::Sync() const {
    XSync(display_, False);
}

QPoint XSession::PointerIn(XWindow window) const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    // x and y are relative to the given window's origin.
    XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    return {x, y};
}

QImage XSession::PointerImage(QPoint *hotSpot) const {
    XFixesCursorImage *cursor = XFixesGetCursorImage(display_);
    if (cursor == nullptr) {
        return {};
    }
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32);
    for (int y = 0; y < cursor->height; ++y) {
        for (int x = 0; x < cursor->width; ++x) {
            // Each pixel is an unsigned long holding ARGB in its low 32 bits; the cast keeps those
            // bits.
            image.setPixel(x, y, static_cast<QRgb>(cursor->pixels[y * cursor->width + x]));
        }
    }
    if (hotSpot != nullptr) {
        *hotSpot = {cursor->xhot, cursor->yhot};
    }
    // One XFree releases the struct together with its pixel array.
    XFree(cursor);
    return image;
}
