#include "timer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace telvo::platform {

namespace {

class RealTimerSystem : public TimerSystem {
public:
    int Create() override { return ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC); }
    int SetTime(int fd, int flags, const itimerspec &when) override {
        return ::timerfd_settime(fd, flags, &when, nullptr);
    }
    ssize_t Read(int fd, std::uint64_t *expirations) override {
        return ::read(fd, expirations, sizeof *expirations);
    }
    std::int64_t NowMs() override { return Timer::SystemClockMs(); }
    void Close(int fd) override { ::close(fd); }
};

} // namespace

TimerSystem &TimerSystem::Real() {
    static RealTimerSystem real;
    return real;
}

Timer::Timer(QObject *parent, const char *name, int intervalMs, Sleep sleep, TimerSystem &system)
    : QObject(parent), schedule_(intervalMs, sleep == Sleep::BetweenSeconds), system_(system) {
    setObjectName(name);
    if (!Renew()) {
        Recover("could not be made", errno);
    }
}

Timer::~Timer() {
    delete notifier_;
    if (fd_ >= 0) {
        system_.Close(fd_);
    }
}

// A new descriptor to wait on, in place of the old one. The old notifier may
// be the one whose signal runs now, so it goes later, and quiet.
bool Timer::Renew() {
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd_ >= 0) {
        system_.Close(fd_);
    }
    // On the system clock itself; a setting of the clock cancels the wait.
    fd_ = system_.Create();
    if (fd_ < 0) {
        return false;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Timer::Expired);
    return true;
}

std::int64_t Timer::SystemClockMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Timer::Start(int firstDelayMs) {
    Arm(schedule_.First(system_.NowMs(), firstDelayMs));
}

void Timer::Wake() {
    schedule_.Wake();
    if (Enabled()) {
        const std::int64_t sooner = schedule_.Next(system_.NowMs());
        if (sooner < due_) {
            Arm(sooner);
        }
    }
}

int Timer::SetTime(std::int64_t dueMs) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(dueMs / 1000);
    when.it_value.tv_nsec = static_cast<long>(dueMs % 1000) * 1000000;
    if (fd_ < 0) {
        errno = EBADF; // none could be made
        return -1;
    }
    return system_.SetTime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, when);
}

void Timer::Arm(std::int64_t dueMs) {
    due_ = dueMs;
    if (SetTime(dueMs) != 0) {
        Recover("could not be armed", errno);
    }
}

void Timer::Recover(const char *failed, int error) {
    qWarning("telvo-clock: timer %s %s (%s); trying a new one", qPrintable(objectName()), failed,
             std::strerror(error));
    if (Renew() && (due_ < 0 || SetTime(due_) == 0)) {
        return;
    }
    error = errno;
    qWarning("telvo-clock: timer %s: no new one either (%s); the clock ends", qPrintable(objectName()),
             std::strerror(error));
    due_ = -1;
    // Queued, so that it ends the event loop also where that has yet to start.
    QMetaObject::invokeMethod(
        this, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

void Timer::Expired() {
    std::uint64_t expirations = 0;
    const ssize_t got = system_.Read(fd_, &expirations);
    const int error = errno;
    const std::int64_t now = system_.NowMs();
    if (got < 0) {
        if (error == ECANCELED) {
            // The clock was set: wait for the grid of the new time.
            Arm(schedule_.Next(now));
        } else if (error != EAGAIN && error != EINTR) {
            due_ = schedule_.Next(now);
            Recover("could not be read", error);
        }
        return; // nothing came yet: the wait goes on
    }
    schedule_.Ticked();
    Arm(schedule_.Next(now));
    emit Tick();
}

} // namespace telvo::platform
