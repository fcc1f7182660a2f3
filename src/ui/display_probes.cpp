/*
 * Checks, before Qt starts, whether an X or Wayland display can be reached and whether a session
 * bus runs; each display check answers with an empty text or a reason. CheckXDisplay can hand its
 * open connection to a HeldXConnection, and that connection can then serve SessionBusRunning,
 * whose last test is an X selection owned by a bus that dbus-launch started.
 */
#include "display_probes.h"

#include <QFile>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace telvo::platform {

// Closes any connection already held first, so holding a second one does not leave the first open.
void HeldXConnection::Hold(xcb_connection_t *connection) {
    Close();
    connection_ = connection;
}

void HeldXConnection::Close() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

// An empty name passes null, so xcb reads $DISPLAY itself. xcb_connect returns a connection object
// even when it fails, which is why it is disconnected on every path but the kept one.
std::string CheckXDisplay(const std::string &display, HeldXConnection *keep) {
    xcb_connection_t *connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const int error = xcb_connection_has_error(connection);
    if (error == 0 && keep != nullptr) {
        keep->Hold(connection);
        return {};
    }
    xcb_disconnect(connection);
    if (error == 0) {
        return {};
    }
    std::string why = "cannot open display \"" + display + "\"";
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return why + ": not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return why + ": no such screen";
    default:
        return why + ": the X server refused or is not running";
    }
}

std::string CheckWaylandDisplay(const std::string &waylandDisplay, const std::string &runtimeDir,
                                const PlatformCheck &qtLacks) {
    // A relative name lies in the runtime directory: "wayland-0" with "/run/user/1000" gives
    // "/run/user/1000/wayland-0". An absolute name is used as it stands.
    const std::string path =
        waylandDisplay.starts_with('/') ? waylandDisplay : runtimeDir + "/" + waylandDisplay;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed, so a path shorter than sun_path keeps its terminating NUL. A relative
    // name with no runtime directory has no path at all.
    if (path.size() >= sizeof address.sun_path || (runtimeDir.empty() && !waylandDisplay.starts_with('/'))) {
        return "cannot reach Wayland display \"" + waylandDisplay + "\": no socket path";
    }
    path.copy(address.sun_path, path.size());
    // The socket is only connected to and then closed: reaching it is the whole test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!reached) {
        return "cannot reach Wayland display \"" + waylandDisplay + "\" at " + path;
    }
    if (!qtLacks("wayland").empty()) {
        return "this Qt has no Wayland platform plugin (Debian: qt6-wayland)";
    }
    return {};
}

namespace {

// The machine's id as D-Bus reads it: its own file first, then the system's.
std::string MachineId() {
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(path);
        if (const QByteArray id = file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray();
            !id.isEmpty()) {
            return id.toStdString();
        }
    }
    return {};
}

// Whether a bus that dbus-launch started for this user and machine serves
// the display: it owns a selection named after both.
bool BusOnDisplay(xcb_connection_t *x) {
    const passwd *user = ::getpwuid(::getuid());
    const std::string machine = MachineId();
    if (x == nullptr || user == nullptr || machine.empty()) {
        return false;
    }
    return XSelectionOwned(x, "_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine);
}

} // namespace

bool XSelectionOwned(xcb_connection_t *x, const std::string &selection) {
    // With only_if_exists set to 1, a selection name nobody has interned comes back as
    // XCB_ATOM_NONE without creating the atom on the server, and then no owner is asked for.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 1, static_cast<std::uint16_t>(selection.size()), selection.c_str()), nullptr);
    if (atom == nullptr) {
        return false;
    }
    xcb_get_selection_owner_reply_t *owner =
        atom->atom != XCB_ATOM_NONE
            ? xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr)
            : nullptr;
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

bool SessionBusRunning(const SessionEnvironment &environment, xcb_connection_t *x) {
    if (!environment.sessionBus.empty()) {
        return true;
    }
    // Anything other than a socket at $XDG_RUNTIME_DIR/bus does not count, such as a plain file
    // left there.
    struct stat bus {};
    if (!environment.runtimeDir.empty() && ::stat((environment.runtimeDir + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode)) {
        return true;
    }
    return BusOnDisplay(x);
}

} // namespace telvo::platform
