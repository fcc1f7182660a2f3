/*
 * Turns the given signals into an orderly end of the Qt event loop. The handler writes one byte
 * into one end of a nonblocking socket pair, and a notifier on the other end drains it and exits
 * the loop. A static flag lets only one instance own the handlers.
 */
#include "quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace telvo::platform {

namespace {

// Where the handler writes; -1 before the handlers are installed and after
// they are taken back.
std::atomic<int> signalWriter{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

std::atomic<bool> taken{false};

void WriteSignal(int) {
    // write() may change errno, and the interrupted code may be reading it.
    const int saved = errno;
    const char byte = 1;
    if (const int fd = signalWriter.load(); fd >= 0) {
        // A full socket drops the byte, since it is nonblocking; one unread byte already wakes the
        // loop.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitOnSignals::QuitOnSignals(std::initializer_list<int> quitSignals, QObject *parent) : QObject(parent) {
    if (taken.exchange(true)) {
        qWarning("telvo-clock: signals are handled already; not again");
        return;
    }
    owner_ = true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, socket_) != 0) {
        qWarning("telvo-clock: no socket for signals; they will end the clock abruptly");
        return;
    }
    notifier_ = new QSocketNotifier(socket_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::Received);
    // Set only once the notifier is connected, so every byte written has a reader.
    signalWriter = socket_[0];

    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : quitSignals) {
        Replaced replaced{signal, {}};
        // A signal whose handler cannot be set keeps its old one and is not restored later.
        if (sigaction(signal, &action, &replaced.before) == 0) {
            replaced_.push_back(replaced);
        }
    }
}

// The handlers go first, so that no signal from now on writes to the socket;
// then the notifier, then the descriptors it watched.
QuitOnSignals::~QuitOnSignals() {
    for (const Replaced &replaced : replaced_) {
        sigaction(replaced.signal, &replaced.before, nullptr);
    }
    signalWriter = -1;
    delete notifier_;
    for (int fd : socket_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // A refused second instance must not clear the flag the owner still holds.
    if (owner_) {
        taken = false;
    }
}

void QuitOnSignals::Received() {
    char bytes[16];
    // Drains every queued byte, so several signals end the loop once.
    while (::read(socket_[1], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit(0);
}

} // namespace telvo::platform
