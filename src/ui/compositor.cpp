#include "compositor.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace telvo::platform {

bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith("wayland");
}

bool StartCompositorMove(QWidget *window) {
    return CompositorPlacesWindows() && window->windowHandle() != nullptr &&
           window->windowHandle()->startSystemMove();
}

namespace {

// Whether the Wayland compositor offers a global of this interface, asked on
// a connection of our own; nothing when it cannot be asked.
std::optional<bool> WaylandCompositorOffers(std::string_view interface) {
    wl_display *display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    struct Search {
        std::string_view wanted;
        bool offered = false;
    } search{interface};
    static const wl_registry_listener listener = {
        [](void *data, wl_registry *, uint32_t, const char *offered, uint32_t) {
            auto *search = static_cast<Search *>(data);
            search->offered = search->offered || search->wanted == offered;
        },
        [](void *, wl_registry *, uint32_t) {}};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &search);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered ? std::optional(search.offered) : std::nullopt;
}

} // namespace

Qt::MouseButtons CompositorMoveButtons() {
    if (!CompositorPlacesWindows()) {
        return Qt::NoButton;
    }
    // Every compositor ends a move at the release of the left button. GNOME's
    // (known by its gtk_shell1) ends one at no other release but that of the
    // button it resizes with, middle or right as a desktop setting says: a
    // move with the other would follow the pointer until the next click.
    // KWin, sway and weston end a move at the release of any button.
    const bool anyReleaseEnds = WaylandCompositorOffers("gtk_shell1") == false;
    return anyReleaseEnds ? Qt::LeftButton | Qt::RightButton | Qt::MiddleButton : Qt::LeftButton;
}

} // namespace telvo::platform
