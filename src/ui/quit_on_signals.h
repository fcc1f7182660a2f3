#pragma once

#include <QObject>

#include <csignal>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace telvo::platform {

// Ends the event loop with status 0 on any of the given signals. The signal
// handler only writes a byte to a socket; the loop reads it. The handlers
// that were there before come back when it goes. A signal handler has only
// statics to write to, so there is one at a time: a second one says so and
// does nothing.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(std::initializer_list<int> quitSignals, QObject *parent = nullptr);
    ~QuitOnSignals() override;

private:
    struct Replaced {
        int signal;
        struct sigaction before;
    };

    void Received();

    bool owner_ = false;
    int socket_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
    std::vector<Replaced> replaced_;
};

} // namespace telvo::platform
