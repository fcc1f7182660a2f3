#include "window_region.h"

#include "compositor.h"
#include "display_probes.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace telvo::platform {

namespace {

// Whether a compositing manager runs on the X display: it owns the
// _NET_WM_CM_S<screen> selection.
bool XCompositingManagerRuns() {
    const auto *x11 =
        qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    if (const qsizetype dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':')) {
        screen = display.mid(dot + 1).toInt();
    }
    return XSelectionOwned(x11->connection(), "_NET_WM_CM_S" + std::to_string(screen));
}

} // namespace

bool DrawsTranslucent() {
    // Under a compositor the window's region may limit only input: Wayland
    // always, and XWayland on compositors that ignore the X shape (sway,
    // weston). Drawing nothing outside the circle holds everywhere.
    return CompositorPlacesWindows() ||
           (QGuiApplication::platformName() == "xcb" && XCompositingManagerRuns());
}

namespace {

// Sets the X window's shape in device pixels: the toolkit's own mask is made
// in window pixels and scaled up, a staircase of the scale's steps.
void SetXShape(QWidget *window, const QRegion &devicePixels) {
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect &r : devicePixels) {
        rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                              static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    }
    xcb_shape_rectangles(x11->connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window->winId()), 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(x11->connection());
}

// Where the window draws translucent, its region may limit its input only.
// Lying above every other control, this takes away whatever they drew
// outside the outline, with an antialiased edge at the device's resolution.
class OutlineCut : public QWidget {
public:
    static constexpr const char *kName = "OutlineCut";

    OutlineCut(QWidget *window, const RoundRectRegion &region) : QWidget(window), region_(region) {
        setObjectName(kName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        outside_.addRect(rect());
        outside_.addPath(region.Outline()); // odd-even: the rectangle less the outline
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        // The seconds repaint only rectangles well inside the circle, where
        // the cut takes nothing away; filling the outline's path for them
        // each second cost more than drawing what changed.
        const QRegion &dirty = event->region();
        if (std::all_of(dirty.begin(), dirty.end(),
                        [this](const QRect &r) { return region_.Encloses(QRectF(r)); })) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(outside_, Qt::black);
    }

private:
    RoundRectRegion region_;
    QPainterPath outside_;
};

// Keeps the window's region on its native window, where the windowing
// system itself cuts by it or routes input by it. On X it is the window's
// shape at the resolution of its screen, set again when the native window
// comes and when the window moves to a screen of another scale. Where the
// compositor takes an input region, it is that, in window pixels, set when the
// native window comes. Given to the native window alone, the region costs
// nothing at a repaint: as the toolkit's own mask it would clip every control
// drawn each second to it.
class RegionKeeper : public QObject {
public:
    static constexpr const char *kName = "RegionKeeper";
    enum class Kind { XShape, InputRegion };

    RegionKeeper(QWidget *window, const RoundRectRegion &region, Kind kind)
        : QObject(window), region_(region), kind_(kind) {
        setObjectName(kName);
        window->installEventFilter(this);
        if (window->internalWinId() != 0) {
            Apply(window);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::ScreenChangeInternal) {
            Apply(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    void Apply(QWidget *window) {
        if (window->internalWinId() == 0) {
            return;
        }
        if (kind_ == Kind::InputRegion) {
            if (QWindow *native = window->windowHandle()) {
                native->setMask(region_.Pixels());
            }
            return;
        }
        // A native window created again (Qt does so on some changes of flags
        // or screen) comes unshaped, at whatever scale.
        const qreal ratio = window->devicePixelRatioF();
        if (ratio != applied_ || window->internalWinId() != shaped_) {
            applied_ = ratio;
            shaped_ = window->internalWinId();
            SetXShape(window, region_.Pixels(ratio));
        }
    }

    RoundRectRegion region_;
    Kind kind_;
    qreal applied_ = 0;
    WId shaped_ = 0;
};

} // namespace

bool SetWindowRgn(QWidget *window, const RoundRectRegion &region, bool redraw) {
    if (window == nullptr) {
        return false;
    }
    // By name: without a meta-object of their own, a cast would take any QObject for them.
    for (const char *name : {OutlineCut::kName, RegionKeeper::kName}) {
        delete window->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    }
    const bool translucent = window->testAttribute(Qt::WA_TranslucentBackground);
    if (QGuiApplication::platformName() == "xcb") {
        new RegionKeeper(window, region, RegionKeeper::Kind::XShape);
    } else if (translucent) {
        // The cut below draws the outline; the region decides input only.
        new RegionKeeper(window, region, RegionKeeper::Kind::InputRegion);
    } else {
        // Nothing else cuts the window here: the toolkit's mask cuts what is
        // drawn and what takes input.
        window->setMask(region.Pixels());
    }
    if (translucent) {
        new OutlineCut(window, region);
    }
    if (redraw) {
        window->update();
    }
    return true;
}

} // namespace telvo::platform
