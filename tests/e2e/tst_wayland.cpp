// The clock as a Wayland client: on a headless weston where only Wayland
// exists, and on GNOME's compositor, KWin, sway and weston nested in an X
// server of the test's own, driven there as a user drives it; on GNOME's
// compositor headless too, as newer ones run only so, driven through its
// remote desktop interface.

#include "x_session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

// The screen once two shots in a row agree and the desktop is drawn (its
// middle differs from its corner).
template <typename Shoot> QImage Settled(Shoot shoot) {
    QImage before;
    const bool settled = QTest::qWaitFor(
        [&] {
            QTest::qWait(300);
            const QImage shot = shoot();
            const bool drawn =
                !shot.isNull() && shot.pixel(0, 0) != shot.pixel(shot.width() / 2, shot.height() / 2);
            const bool same = drawn && shot == before;
            before = shot;
            return same;
        },
        15000);
    return settled ? before : QImage();
}

// GNOME's compositor from mutter 48 on dithers its desktop's gradient, with
// new noise wherever it draws again: around a window that comes or moves, the
// desktop's own pixels change by one step of a colour. Nothing a window draws
// changes a pixel so little.
constexpr int kMutterDither = 1;

// Whether a pixel changed by more than `noise` steps in a colour.
bool Differs(QRgb a, QRgb b, int noise) {
    return std::abs(qRed(a) - qRed(b)) > noise || std::abs(qGreen(a) - qGreen(b)) > noise ||
           std::abs(qBlue(a) - qBlue(b)) > noise;
}

// Where the screen differs from what it was, below row `top`.
QRect Changed(const QImage &before, const QImage &after, int top = 0, int noise = 0) {
    QRect changed;
    for (int y = top; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (Differs(after.pixel(x, y), before.pixel(x, y), noise)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// Pixels below row `top` that differ from `before` further than `radius`
// from the circle's centre, or that stay the same nearer than `inner` to it.
int ChangedOutside(const QImage &before, const QImage &after, QPointF centre, double radius, int top = 0,
                   int *sameInside = nullptr, double inner = 45, int noise = 0) {
    int outside = 0;
    for (int y = top; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            const bool differs = Differs(after.pixel(x, y), before.pixel(x, y), noise);
            outside += differs && r > radius;
            if (sameInside != nullptr) {
                *sameInside += !differs && r < inner;
            }
        }
    }
    return outside;
}

// A desktop of a gradient, which no pixel of the clock's blends into.
QImage Desktop() {
    QImage desktop(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            desktop.setPixel(x, y, qRgb(40 + 2 * x, 60 + 2 * y, 120));
        }
    }
    return desktop;
}

} // namespace

// What a row reads the screen through and moves the pointer with.
class Desk {
public:
    virtual ~Desk() = default;
    virtual bool Connected() const = 0;
    virtual QRect Screen() const = 0;
    virtual QImage Grab(const QRect &area) const = 0;
    virtual void MovePointer(QPoint global) = 0;
    // The press comes `afterMs` milliseconds after what came before it.
    virtual void Press(int button, int afterMs = 0) = 0;
    virtual void Release(int button) = 0;
    virtual void Sync() = 0;
};

// The X server a compositor is nested in, whose input it takes as its own.
class NestedDesk : public Desk {
public:
    explicit NestedDesk(const QString &display) : x_(display) {}
    bool Connected() const override { return x_.Connected(); }
    QRect Screen() const override { return x_.Screen(); }
    QImage Grab(const QRect &area) const override { return x_.Grab(area); }
    void MovePointer(QPoint global) override { x_.MovePointer(global); }
    void Press(int button, int afterMs) override { x_.Press(button, afterMs); }
    void Release(int button) override { x_.Release(button); }
    void Sync() override { x_.Sync(); }

private:
    XSession x_;
};

// A headless mutter, driven as remote desktop software drives it: a remote
// desktop session with a screen cast of the monitor, whose stream places the
// pointer and whose frames are the pictures. mutter ends the session when the
// connection that made it closes, so every call goes through this one.
class RemoteDesk : public QObject, public Desk {
    Q_OBJECT

public:
    RemoteDesk(const QString &address, const QProcessEnvironment &env, QSize screen)
        : bus_(QDBusConnection::connectToBus(address, "remote-desk")), env_(env), screen_(screen) {
        // mutter takes its names a moment after it opens its socket.
        const QString remote = "org.gnome.Mutter.RemoteDesktop", cast = "org.gnome.Mutter.ScreenCast";
        if (!QTest::qWaitFor(
                [&] {
                    return bus_.interface()->isServiceRegistered(remote).value() &&
                           bus_.interface()->isServiceRegistered(cast).value();
                },
                15000)) {
            error_ = "mutter took no remote desktop and screen cast names on its bus";
            return;
        }
        session_ =
            Call("/org/gnome/Mutter/RemoteDesktop", remote, "CreateSession").value<QDBusObjectPath>().path();
        const QVariant id =
            Call(session_, "org.freedesktop.DBus.Properties", "Get", {remote + ".Session", "SessionId"});
        const QString casting =
            Call("/org/gnome/Mutter/ScreenCast", cast, "CreateSession",
                 {QVariantMap{{"remote-desktop-session-id", id.value<QDBusVariant>().variant()}}})
                .value<QDBusObjectPath>()
                .path();
        stream_ = Call(casting, cast + ".Session", "RecordMonitor", {QString(), QVariantMap()})
                      .value<QDBusObjectPath>()
                      .path();
        bus_.connect(cast, stream_, cast + ".Stream", "PipeWireStreamAdded", this, SLOT(StreamAdded(uint)));
        Call(session_, remote + ".Session", "Start");
        if (error_.isEmpty() && !QTest::qWaitFor([&] { return node_ != 0; }, 10000)) {
            error_ = "the screen cast got no PipeWire stream";
        }
    }
    ~RemoteDesk() override { QDBusConnection::disconnectFromBus(bus_.name()); }

    QString Error() const { return error_; }
    bool Connected() const override { return error_.isEmpty(); }
    QRect Screen() const override { return QRect(QPoint(), screen_); }

    // One frame of the stream, read by a reader of its own: mutter draws a
    // frame for each reader that comes, and further frames only on change.
    QImage Grab(const QRect &area) const override {
        QTemporaryDir folder;
        const QString file = folder.filePath("frame");
        QProcess reader;
        reader.setProcessEnvironment(env_);
        reader.start(
            "gst-launch-1.0",
            {"-q", "pipewiresrc", "path=" + QString::number(node_), "num-buffers=1", "!", "videoconvert", "!",
             QString("video/x-raw,format=BGRx,width=%1,height=%2").arg(screen_.width()).arg(screen_.height()),
             "!", "filesink", "location=" + file});
        QFile frame(file);
        if (!reader.waitForFinished(10000) || reader.exitCode() != 0 || !frame.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray pixels = frame.readAll();
        if (pixels.size() != screen_.width() * screen_.height() * 4) {
            return {};
        }
        return QImage(reinterpret_cast<const uchar *>(pixels.constData()), screen_.width(), screen_.height(),
                      QImage::Format_RGB32)
            .copy(area);
    }

    void MovePointer(QPoint global) override {
        Call(session_, "org.gnome.Mutter.RemoteDesktop.Session", "NotifyPointerMotionAbsolute",
             {stream_, double(global.x()), double(global.y())});
    }
    // mutter stamps input as it takes it, with nothing to defer it by.
    void Press(int button, int afterMs) override {
        QTest::qWait(afterMs);
        Button(button, true);
    }
    void Release(int button) override { Button(button, false); }
    // Every call above waits for mutter's answer: a round trip is all that is left.
    void Sync() override { Call(session_, "org.freedesktop.DBus.Peer", "Ping"); }

private slots:
    void StreamAdded(uint node) { node_ = node; }

private:
    // The first answer of a call to the mutter service whose object it is.
    // The first failure is kept, and told at once: after the setup, it shows
    // only as input that never came.
    QVariant Call(const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(path.section('/', 1, 4).replace('/', '.'), path,
                                                           interface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage && error_.isEmpty()) {
            error_ = method + ": " + reply.errorMessage();
            qWarning("%s", qPrintable(error_));
        }
        return reply.arguments().value(0);
    }
    // Buttons by the kernel's codes, as a mouse sends them.
    void Button(int button, bool down) {
        const int codes[] = {0, 0x110, 0x112, 0x111}; // left, middle, right
        Call(session_, "org.gnome.Mutter.RemoteDesktop.Session", "NotifyPointerButton",
             {codes[button], down});
    }

    QDBusConnection bus_;
    QProcessEnvironment env_;
    QSize screen_;
    QString session_, stream_, error_;
    uint node_ = 0;
};

class TestWayland : public QObject {
    Q_OBJECT

private:
    QTemporaryDir runtime_;
    QProcess compositor_;
    QProcessEnvironment env_;

    // A screenshot of the compositor's whole output.
    QImage Screenshot() {
        QTemporaryDir folder;
        QProcess shooter;
        shooter.setProcessEnvironment(env_);
        shooter.setWorkingDirectory(folder.path());
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
            return {};
        }
        const QStringList shots = QDir(folder.path()).entryList({"*.png"});
        return shots.isEmpty() ? QImage() : QImage(QDir(folder.path()).filePath(shots.front()));
    }

    // KWin nested in the X server of env's DISPLAY, at a scale, with the
    // desktop picture of `folder` in a still window that a rule of KWin's
    // keeps full screen below the rest. Its socket goes to env's
    // WAYLAND_DISPLAY. What is missing to run it, if anything.
    QString StartKWin(QProcess &kwin, QProcess &desktop, QProcessEnvironment &env, const QString &folder,
                      double scale) {
        // The packaged program carries file capabilities, which a container
        // refuses to run; a plain copy under the same name runs.
        const QString packaged = QStandardPaths::findExecutable("kwin_wayland");
        if (packaged.isEmpty()) {
            return "kwin_wayland (package kwin-wayland)";
        }
        if (QStandardPaths::findExecutable("weston-image").isEmpty()) {
            return "weston-image (package weston), which shows its desktop";
        }
        const QString copy = QDir(folder).filePath("kwin_wayland");
        if (!QFile::copy(packaged, copy)) {
            QTest::qFail("cannot copy kwin_wayland", __FILE__, __LINE__);
            return {};
        }
        const auto write = [&](const char *name, const QByteArray &text) {
            QFile file(QDir(folder).filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // KWin 6 takes the output's scale from its own configuration, and
        // --scale only for the size of its window.
        const QString outputs =
            QString(R"([{"name":"outputs","data":[{"connectorName":"X11-0","scale":%1,)"
                    R"("mode":{"width":%2,"height":%3,"refreshRate":60000}}]},)"
                    R"({"name":"setups","data":[{"lidClosed":false,"outputs":[{"enabled":true,)"
                    R"("outputIndex":0,"position":{"x":0,"y":0},"priority":0}]}]}])")
                .arg(scale)
                .arg(qRound(640 * scale))
                .arg(qRound(480 * scale));
        if (!write("kwinoutputconfig.json", outputs.toUtf8()) ||
            !write("kwinrulesrc", "[General]\ncount=1\nrules=1\n[1]\ntitle=desktop.png\ntitlematch=2\n"
                                  "fullscreen=true\nfullscreenrule=2\nbelow=true\nbelowrule=2\n")) {
            QTest::qFail("cannot write KWin's configuration", __FILE__, __LINE__);
            return {};
        }
        env.insert("XDG_CONFIG_HOME", folder);
        env.remove("WAYLAND_DISPLAY");
        kwin.setProcessEnvironment(env);
        // One that was killed leaves its socket.
        const QString socket = runtime_.filePath("wayland-kwin");
        QFile::remove(socket);
        // Its window on the X server is 640 by 480 times the scale.
        kwin.start(copy, {"--x11-display", env.value("DISPLAY"), "--socket", "wayland-kwin", "--width", "640",
                          "--height", "480", "--scale", QString::number(scale)});
        if (!QTest::qWaitFor([&] { return QFile::exists(socket) || kwin.state() == QProcess::NotRunning; },
                             15000) ||
            !QFile::exists(socket)) {
            QTest::qFail("KWin did not start", __FILE__, __LINE__);
            return {};
        }
        env.insert("WAYLAND_DISPLAY", "wayland-kwin");
        desktop.setProcessEnvironment(env);
        desktop.start("weston-image", {QDir(folder).filePath("desktop.png")});
        return {};
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundAndTranslucent_data();
    void roundAndTranslucent();
    void dragsAndCloses_data();
    void dragsAndCloses();
    void kwinAtFractionalScale();
};

void TestWayland::initTestCase() {
    QVERIFY(runtime_.isValid());
    env_ = QProcessEnvironment::systemEnvironment();
    env_.remove("DISPLAY");
    env_.remove("QT_QPA_PLATFORM");
    env_.insert("XDG_RUNTIME_DIR", runtime_.path());
    env_.insert("WAYLAND_DISPLAY", "wayland-telvo");
    compositor_.setProcessEnvironment(env_);
    compositor_.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--debug", "--width=320",
                                 "--height=240", "--socket=wayland-telvo", "--idle-time=0"});
    QVERIFY(compositor_.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(runtime_.filePath("wayland-telvo")); }, 10000));
}

void TestWayland::cleanupTestCase() {
    compositor_.terminate();
    compositor_.waitForFinished();
}

// Each row: QT_QPA_PLATFORM as the user set it, empty where unset.
void TestWayland::roundAndTranslucent_data() {
    QTest::addColumn<QString>("platform");
    QTest::newRow("the clock's own choice") << "";
    QTest::newRow("wayland-egl, Wayland spelled another way") << "wayland-egl";
}

void TestWayland::roundAndTranslucent() {
    QFETCH(QString, platform);
    // The desktop's background and panel come from a client; until they do
    // the output is one flat colour.
    const QImage before = Settled([&] { return Screenshot(); });
    QVERIFY(!before.isNull());

    QProcess clock;
    QProcessEnvironment env = env_;
    if (!platform.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", platform);
    }
    clock.setProcessEnvironment(env);
    clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock.start(TELVO_CLOCK_BINARY, {});
    const int belowPanel = 41; // the panel's clock changes too
    QRect changed;
    QImage after;
    QVERIFY(QTest::qWaitFor(
        [&] { return (changed = Changed(before, after = Screenshot(), belowPanel)).width() >= 99; }, 10000));
    QCOMPARE(clock.state(), QProcess::Running);

    // Only a circle 100 pixels across differs from the desktop: neither the
    // rest of the window nor its hidden text boxes show.
    QVERIFY2(changed.width() <= 101 && changed.height() <= 101,
             qPrintable(QString("%1x%2").arg(changed.width()).arg(changed.height())));
    // The panel's rows are left out above, so the circle's top may be cut:
    // its centre is half its width above its bottom edge.
    const double radius = changed.width() / 2.0;
    const QPointF centre(changed.left() + radius, changed.bottom() + 1 - radius);
    int unchangedInside = 0;
    QCOMPARE(ChangedOutside(before, after, centre, 51, belowPanel, &unchangedInside), 0);
    QVERIFY(unchangedInside < 20);

    clock.terminate();
    QVERIFY(clock.waitForFinished(5000));
    QCOMPARE(clock.exitCode(), 0);
}

// Each row: a compositor nested in a window of an X server, whose pointer
// it takes as its own; whether a move follows the middle and the right
// button too; by how many steps its desktop's pixels may change by themselves;
// whether it takes a move whose request comes after the pointer has done
// travelling (sway and KWin count from where the pointer is when the
// request comes, and lose what it travelled before; weston drops a request
// that comes after the release). A headless mutter takes input from a remote
// desktop session.
void TestWayland::dragsAndCloses_data() {
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<bool>("everyButtonDrags");
    QTest::addColumn<int>("noise");
    QTest::addColumn<bool>("takesLateRequests");
    QTest::newRow("kwin") << "kwin" << true << 0 << false;
    QTest::newRow("mutter") << "mutter" << false << kMutterDither << true;
    QTest::newRow("mutter, headless") << "mutter-headless" << false << kMutterDither << true;
    QTest::newRow("sway") << "sway" << true << 0 << false;
    QTest::newRow("weston") << "weston" << true << 0 << false;
}

// The clock, with DISPLAY set too, comes up as a Wayland client, drags with
// the pointer and closes on a double-click of the ball only.
void TestWayland::dragsAndCloses() {
    QFETCH(QString, compositor);
    QFETCH(bool, everyButtonDrags);
    QFETCH(int, noise);
    QFETCH(bool, takesLateRequests);
    if (compositor == "mutter") {
        QProcess help;
        help.start("mutter", {"--help"});
        QVERIFY(help.waitForFinished(10000));
        if (!help.readAllStandardOutput().contains("--nested")) {
            QSKIP("this mutter has no --nested: the headless row drives it");
        }
    }
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 10000));
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment env = env_;
    env.insert("DISPLAY", display);
    QProcess bus;
    QProcess nested;
    QProcess media[2]; // PipeWire and its session manager, for a headless mutter
    std::unique_ptr<RemoteDesk> remote;
    QProcessEnvironment nestedEnv = env;
    nested.setStandardOutputFile(QProcess::nullDevice());
    nested.setStandardErrorFile(QProcess::nullDevice());
    QProcess desktopWindow;
    // A folder of the compositor's own, with a desktop of a gradient.
    QTemporaryDir compositorDir;
    QVERIFY(Desktop().save(compositorDir.filePath("desktop.png")));
    if (compositor == "kwin") {
        if (const QString missing = StartKWin(nested, desktopWindow, nestedEnv, compositorDir.path(), 1);
            !missing.isEmpty()) {
            QSKIP(qPrintable("KWin's row needs " + missing));
        }
        if (QTest::currentTestFailed()) {
            return;
        }
        env.insert("WAYLAND_DISPLAY", nestedEnv.value("WAYLAND_DISPLAY"));
    } else if (compositor.startsWith("mutter")) {
        env.insert("WAYLAND_DISPLAY", "wayland-mutter");
        // A session bus for mutter alone, as dbus-run-session gave it, but ended
        // with the test: dbus-run-session, ended by a signal, leaves it running.
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return bus.canReadLine(); }, 10000));
        nestedEnv.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus.readLine()).trimmed());
        nested.setProcessEnvironment(nestedEnv);
        const QStringList wayland = {"--wayland", "--no-x11", "--wayland-display=wayland-mutter"};
        if (compositor == "mutter") {
            nested.start("mutter", QStringList{"--nested"} + wayland);
        } else {
            // Screen casts go through PipeWire, which needs its session
            // manager to link a stream to a reader.
            for (QProcess &process : media) {
                process.setProcessEnvironment(nestedEnv);
                process.setStandardOutputFile(QProcess::nullDevice());
                process.setStandardErrorFile(QProcess::nullDevice());
            }
            media[0].start("pipewire", {});
            QVERIFY(QTest::qWaitFor([&] { return QFile::exists(runtime_.filePath("pipewire-0")); }, 10000));
            media[1].start("wireplumber", {});
            QVERIFY(media[1].waitForStarted());
            nested.start("mutter", QStringList{"--headless", "--virtual-monitor", "640x480"} + wayland);
        }
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(runtime_.filePath("wayland-mutter")); }, 15000));
        if (compositor != "mutter") {
            remote = std::make_unique<RemoteDesk>(nestedEnv.value("DBUS_SESSION_BUS_ADDRESS"), nestedEnv,
                                                  QSize(640, 480));
            QVERIFY2(remote->Connected(), qPrintable(remote->Error()));
        }
    } else if (compositor == "weston") {
        // No panel, whose clock would change the screen, and no blanking.
        QFile config(compositorDir.filePath("weston.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-type=scale\n"
                     "background-image=" +
                     compositorDir.filePath("desktop.png").toUtf8() + "\n");
        config.close();
        env.insert("WAYLAND_DISPLAY", "wayland-weston");
        nestedEnv.remove("WAYLAND_DISPLAY");
        nested.setProcessEnvironment(nestedEnv);
        nested.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--width=640", "--height=480",
                                "--socket=wayland-weston", "--config=" + config.fileName()});
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(runtime_.filePath("wayland-weston")); }, 15000));
    } else {
        // sway refuses to run as root: then it runs as nobody, in a runtime
        // folder of nobody's, and the clock finds it by the socket's path.
        QFile config(compositorDir.filePath("config"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("xwayland disable\noutput * mode 640x480 bg " +
                     compositorDir.filePath("desktop.png").toUtf8() + " stretch\n");
        config.close();
        QStringList command = {"sway", "-c", config.fileName()};
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            QVERIFY(nobody != nullptr);
            QCOMPARE(chown(qPrintable(compositorDir.path()), nobody->pw_uid, nobody->pw_gid), 0);
            command = QStringList{"setpriv", "--reuid=nobody", "--regid=" + QString::number(nobody->pw_gid),
                                  "--clear-groups"} +
                      command;
        }
        nestedEnv.insert("XDG_RUNTIME_DIR", compositorDir.path());
        nestedEnv.insert("WLR_BACKENDS", "x11");
        nestedEnv.insert("WLR_RENDERER", "pixman");
        nestedEnv.remove("WAYLAND_DISPLAY");
        nested.setProcessEnvironment(nestedEnv);
        nested.start(command.takeFirst(), command);
        QStringList sockets;
        QVERIFY(QTest::qWaitFor(
            [&] {
                sockets = QDir(compositorDir.path()).entryList({"wayland-?"}, QDir::System);
                return !sockets.isEmpty();
            },
            15000));
        env.insert("WAYLAND_DISPLAY", compositorDir.filePath(sockets.front()));
    }
    QVERIFY(nested.waitForStarted());
    // Closed before the server goes: Xlib ends any client that loses it.
    std::unique_ptr<Desk> session =
        remote ? std::unique_ptr<Desk>(std::move(remote)) : std::make_unique<NestedDesk>(display);
    Desk &x = *session;
    QVERIFY(x.Connected());
    // The compositor draws its pointer into its own output: keep it in the
    // corner for every screenshot. It follows moves only once its desktop is
    // up (weston misses any before).
    const QPoint corner(0, 0);
    QVERIFY(!Settled([&] { return x.Grab(x.Screen()); }).isNull());
    x.MovePointer(corner);
    const QImage before = Settled([&] { return x.Grab(x.Screen()); });
    QVERIFY(!before.isNull());

    QProcess clock;
    clock.setProcessEnvironment(env);
    clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock.start(TELVO_CLOCK_BINARY, {});
    QRect ball;
    QVERIFY(QTest::qWaitFor(
        [&] { return (ball = Changed(before, x.Grab(x.Screen()), 0, noise)).width() >= 99; }, 10000));
    // A compositor may fade or grow the window in as it maps it.
    ball = Changed(before, Settled([&] { return x.Grab(x.Screen()); }), 0, noise);
    QVERIFY2(ball.width() <= 101 && ball.height() <= 101,
             qPrintable(QString("%1x%2").arg(ball.width()).arg(ball.height())));
    QCOMPARE(ChangedOutside(before, x.Grab(x.Screen()), QRectF(ball).center(), 51, 0, nullptr, 45, noise), 0);

    // Drags by (120, 80), pressed on the ball below the words, keep the pressed
    // point under the pointer and end at the release. GNOME would end a move
    // with the middle or the right button only at a left click: there those do not drag.
    struct Drag {
        const char *name;
        int button, steps, pause; // pause in ms, after the press and each step
        QPoint first;             // a first step of its own, if any
        bool drags;
    };
    const Drag drags[] = {{"left, paced", 1, 20, 20, {}, true},
                          {"left, 40 unpaced steps", 1, 40, 0, {}, true},
                          {"left, first step (30,20)", 1, 20, 20, {30, 20}, true},
                          {"middle", 2, 20, 20, {}, everyButtonDrags},
                          {"right", 3, 20, 20, {}, everyButtonDrags}};
    // Towards the middle of the screen: some compositors place a new window anywhere.
    QPoint travel(ball.center().x() < 320 ? 120 : -120, ball.center().y() < 240 ? 80 : -80);
    QRect moved = ball;
    // While the compositor moves the window the clock sees no motion, and the
    // next drag presses the same point of it: within a double-click's time
    // (400 ms) of the last press of that button, the two make a double-click.
    // A hand that grips again takes longer; here it waits with a margin.
    QElapsedTimer sincePress;
    int lastButton = 0;
    for (const Drag &drag : drags) {
        if (drag.pause == 0 && !takesLateRequests) {
            continue; // the whole unpaced drag is over before the request comes
        }
        const QPoint press = ball.topLeft() + QPoint(50, 85);
        const QPoint start = press + (travel.x() < 0 ? -drag.first : drag.first);
        const QPoint end = press + travel;
        x.MovePointer(press);
        if (drag.button == lastButton) {
            QTest::qWait(std::max<int>(0, 600 - sincePress.elapsed()));
        }
        x.Press(drag.button);
        sincePress.start();
        lastButton = drag.button;
        if (!takesLateRequests) {
            // The clock's request comes after the press has reached it, later
            // on a busy machine: the hand nudges until the window comes along.
            // Its top rim shows it, far from the pointer and the digits.
            const QPoint nudge(0, travel.y() > 0 ? 2 : -2);
            const QRect rim = QRect(ball.left(), ball.top() - 3, ball.width(), 8).intersected(x.Screen());
            const QImage still = x.Grab(rim);
            int nudges = 0;
            QVERIFY2(
                QTest::qWaitFor(
                    [&] {
                        x.MovePointer(press + nudge * (++nudges % 2));
                        x.Sync();
                        return !Changed(still, x.Grab(rim), 0, noise).isNull();
                    },
                    5000),
                qPrintable(QString("%1: the window did not come along with the pointer").arg(drag.name)));
        }
        for (int step = drag.first.isNull() ? 1 : 0; step <= drag.steps; ++step) {
            QTest::qWait(drag.pause);
            x.MovePointer(start + (end - start) * step / drag.steps);
        }
        x.Sync();
        if (drag.drags) {
            // A hand holds on, never quite still, until the window has come
            // along: on a busy machine the clock's request may come after the
            // last step, and GNOME moves the window only at the next motion.
            const QRect target = ball.translated(travel);
            const QPointF middle = QRectF(QPointF(), target.size()).center();
            bool left = false;
            int unchanged = 0;
            const bool followed = QTest::qWaitFor(
                [&] {
                    x.MovePointer(end + QPoint(1, 0));
                    x.MovePointer(end);
                    x.Sync();
                    QTest::qWait(50);
                    left = Changed(before.copy(ball), x.Grab(ball), 0, noise).isNull();
                    unchanged = 0;
                    ChangedOutside(before.copy(target), x.Grab(target), middle, 51, 0, &unchanged, 45, noise);
                    return left && unchanged < 20;
                },
                3000);
            QVERIFY2(followed, qPrintable(QString("%1: held at the end, the ball %2 its place; %3 pixels of "
                                                  "where it should be show the desktop")
                                              .arg(drag.name)
                                              .arg(left ? "left" : "stayed in")
                                              .arg(unchanged)));
        }
        QTest::qWait(100); // a hand lets go a moment after it stops
        x.Release(drag.button);
        // Then the pointer moves on with no button held.
        x.MovePointer(end + QPoint(60, 40));
        x.MovePointer(corner);
        x.Sync();
        const bool whole = QTest::qWaitFor(
            [&] {
                QTest::qWait(200);
                moved = Changed(before, x.Grab(x.Screen()), 0, noise);
                return moved.width() >= 99 && moved.width() <= 101 && moved.height() <= 101;
            },
            5000);
        QVERIFY2(whole, qPrintable(QString("%1: the ball left the screen (changed: %2x%3 at %4,%5; %6)")
                                       .arg(drag.name)
                                       .arg(moved.width())
                                       .arg(moved.height())
                                       .arg(moved.x())
                                       .arg(moved.y())
                                       .arg(clock.state() == QProcess::NotRunning
                                                ? QString("the clock ended, status %1").arg(clock.exitCode())
                                                : QString("the clock runs"))));
        const QPoint by = moved.topLeft() - ball.topLeft();
        QVERIFY2((by - (drag.drags ? travel : QPoint())).manhattanLength() <= 4,
                 qPrintable(QString("%1: moved by %2,%3").arg(drag.name).arg(by.x()).arg(by.y())));
        ball = moved;
        travel = drag.drags ? -travel : travel;
    }

    // A double-click on the digits keeps it; one on the ball ends it with
    // status 0. Each click's release comes with its press, as a tap's does.
    auto doubleClick = [&](QPoint at) {
        x.MovePointer(at);
        for (int click = 0; click < 2; ++click) {
            x.Press(1, click == 0 ? 0 : kClickGapMs);
            x.Release(1);
        }
        x.Sync();
    };
    doubleClick(moved.topLeft() + QPoint(47, 22));
    QVERIFY(!clock.waitForFinished(1500));
    x.MovePointer(corner);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ChangedOutside(before, x.Grab(x.Screen()), QRectF(moved).center(), 51, 0, nullptr, 45,
                                  noise) == 0;
        },
        5000));
    doubleClick(moved.topLeft() + QPoint(50, 85));
    QVERIFY(clock.state() == QProcess::NotRunning || clock.waitForFinished(5000));
    QCOMPARE(clock.exitStatus(), QProcess::NormalExit);
    QCOMPARE(clock.exitCode(), 0);

    session.reset();
    nested.terminate();
    nested.waitForFinished(5000);
    desktopWindow.waitForFinished(5000); // it ends with its compositor
    for (QProcess &process : media) {
        process.terminate();
        process.waitForFinished(5000);
    }
    bus.terminate();
    bus.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
}

// At a scale between whole ones the ball is drawn for the device: at 1.5 it
// is 150 device pixels across, and nothing of the window shows around it.
void TestWayland::kwinAtFractionalScale() {
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "960x720x24", "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 10000));
    QProcessEnvironment env = env_;
    env.insert("DISPLAY", ":" + QString::fromLatin1(server.readLine()).trimmed());
    QTemporaryDir folder;
    QVERIFY(Desktop().save(folder.filePath("desktop.png")));
    QProcess kwin;
    QProcess desktop;
    kwin.setStandardOutputFile(QProcess::nullDevice());
    kwin.setStandardErrorFile(QProcess::nullDevice());
    if (const QString missing = StartKWin(kwin, desktop, env, folder.path(), 1.5); !missing.isEmpty()) {
        QSKIP(qPrintable("KWin at a scale needs " + missing));
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    auto session = std::make_unique<XSession>(env.value("DISPLAY"));
    QVERIFY(session->Connected());
    const QImage before = Settled([&] { return session->Grab(session->Screen()); });
    QVERIFY(!before.isNull());

    QProcess clock;
    clock.setProcessEnvironment(env);
    clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock.start(TELVO_CLOCK_BINARY, {});
    QRect ball;
    QRect last;
    QImage after;
    // The first frames may come before the clock knows the output's scale.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QTest::qWait(300);
            last = ball;
            ball = Changed(before, after = session->Grab(session->Screen()));
            return ball.width() >= 149 && ball == last;
        },
        10000));
    QVERIFY2(ball.width() <= 151 && ball.height() <= 151,
             qPrintable(QString("%1x%2").arg(ball.width()).arg(ball.height())));
    int unchangedInside = 0;
    QCOMPARE(ChangedOutside(before, after, QRectF(ball).center(), 76, 0, &unchangedInside, 68), 0);
    QVERIFY(unchangedInside < 30);
    clock.terminate();
    QVERIFY(clock.waitForFinished(5000));
    QCOMPARE(clock.exitCode(), 0);
    session.reset();
    kwin.terminate();
    kwin.waitForFinished(5000);
    desktop.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
