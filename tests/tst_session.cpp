/*
 * Tests how the clock prepares its session: choosing a Qt platform plugin, reading its command
 * line, probing X and Wayland displays and the session bus, listing Qt's platform plugins, and
 * installing quit-on-signal handlers. Each data-driven slot gets its rows from the `_data` slot of
 * the same name, then builds a `SessionEnvironment` or a fake argv through `CommandWords`. It
 * calls the function under test and compares the result column by column with `QTEST`. Probes that
 * look for sockets get a `QTemporaryDir` as their runtime directory, with a `QLocalServer`
 * listening there as the peer.
 */
#include "command_line.h"
#include "display_probes.h"
#include "launch_plan.h"
#include "qt_platforms.h"
#include "quit_on_signals.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using telvo::platform::LaunchPlan;
using telvo::platform::PlanLaunch;
using telvo::platform::SessionEnvironment;

namespace {

// The program's name and the words of `arguments`, as main receives them.
class CommandWords {
public:
    // The program's name always comes first, as `argv[0]` does, so an empty `arguments` still
    // gives a count of 1. Runs of spaces are skipped, so "-platform  xcb" gives three words.
    explicit CommandWords(const QString &arguments) : words_{"telvo-clock"} {
        for (const QString &word : arguments.split(' ', Qt::SkipEmptyParts)) {
            words_.push_back(word.toStdString());
        }
        // Pointers are taken only after `words_` is complete. A later `push_back` could reallocate
        // `words_` and move its strings, leaving earlier `c_str()` pointers dangling.
        for (const std::string &word : words_) {
            pointers_.push_back(word.c_str());
        }
    }
    int Count() const { return int(pointers_.size()); }
    // The pointers stay valid only while this object lives unchanged, which the tests ensure by
    // holding it `const` for the whole call.
    const char *const *Words() const { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<const char *> pointers_;
};

} // namespace

// QtTest runs the private slots in the order they are declared, and each `_data` slot supplies the
// rows of the slot named without its suffix.
class TestSession : public QObject {
    Q_OBJECT

private slots:
    void platformChoice_data();
    void platformChoice();
    void commandLine_data();
    void commandLine();
    void unreachableXDisplay_data();
    void unreachableXDisplay();
    void waylandSocket();
    void sessionBus();
    void qtPlatforms();
    void quitOnSignals();
};

void TestSession::platformChoice_data() {
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("options"); // Qt's own command-line options
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("waylandSession"); // a compositor answers there
    QTest::addColumn<QString>("platform");    // what the clock sets
    QTest::addColumn<QString>("tries");       // what Qt may run on, in order
    QTest::addColumn<bool>("fails");

    // `newRow` returns a reference, and the lambda turns it into a pointer so each row reads as
    // `*row(name) << ...`. In the rows below, whenever the user names a platform the "platform"
    // column is empty. Names whose display is absent or that Qt lacks drop out of "tries", and an
    // empty "tries" comes with a failure.
    auto row = [](const char *name) { return &QTest::newRow(name); };
    *row("X11 session") << ""
                        << ""
                        << ":0"
                        << "" << false << "xcb"
                        << "xcb" << false;
    *row("Wayland session with XWayland: Wayland") << ""
                                                   << ""
                                                   << ":0"
                                                   << "wayland-0" << true << "wayland"
                                                   << "wayland" << false;
    *row("WAYLAND_DISPLAY where no compositor answers: X") << ""
                                                           << ""
                                                           << ":0"
                                                           << "wayland-0" << false << "xcb"
                                                           << "xcb" << false;
    *row("Wayland only") << ""
                         << ""
                         << ""
                         << "wayland-0" << true << "wayland"
                         << "wayland" << false;
    *row("no display at all") << ""
                              << ""
                              << ""
                              << "" << false << ""
                              << "" << true;
    *row("user chose wayland") << "wayland"
                               << ""
                               << ":0"
                               << "wayland-0" << false << ""
                               << "wayland" << false;
    *row("user chose wayland, none there") << "wayland"
                                           << ""
                                           << ":0"
                                           << "" << false << ""
                                           << "" << true;
    *row("user chose xcb in a Wayland session") << "xcb"
                                                << ""
                                                << ":1"
                                                << "wayland-0" << false << ""
                                                << "xcb" << false;
    *row("user chose xcb, no DISPLAY") << "xcb"
                                       << ""
                                       << ""
                                       << "wayland-0" << false << ""
                                       << "" << true;
    *row("user chose XCB, no DISPLAY") << "XCB"
                                       << ""
                                       << ""
                                       << "wayland-0" << false << ""
                                       << "" << true;
    *row("user chose offscreen") << "offscreen"
                                 << ""
                                 << ""
                                 << "" << false << ""
                                 << "offscreen" << false;
    *row("fallback list, both there") << "wayland;xcb"
                                      << ""
                                      << ":0"
                                      << "wayland-0" << false << ""
                                      << "wayland;xcb" << false;
    *row("fallback list, only X there") << "wayland;xcb"
                                        << ""
                                        << ":0"
                                        << "" << false << ""
                                        << "xcb" << false;
    *row("-platform wins over QT_QPA_PLATFORM") << "wayland"
                                                << "-platform xcb"
                                                << ":0"
                                                << "wayland-0" << false << ""
                                                << "xcb" << false;
    *row("--platform, two dashes") << ""
                                   << "--platform offscreen"
                                   << ""
                                   << "" << false << ""
                                   << "offscreen" << false;
    *row("a list, with a platform Qt lacks") << "bogus;xcb:nograb"
                                             << ""
                                             << ":0"
                                             << "" << false << ""
                                             << "xcb:nograb" << false;
    *row("user chose wayland-egl") << "wayland-egl"
                                   << ""
                                   << ""
                                   << "wayland-0" << false << ""
                                   << "wayland-egl" << false;
    *row("user chose wayland-egl, none there") << "wayland-egl"
                                               << ""
                                               << ":0"
                                               << "" << false << ""
                                               << "" << true;
    *row("a plugin file's name, not a platform") << "wayland-generic"
                                                 << ""
                                                 << ":0"
                                                 << "wayland-0" << false << ""
                                                 << "" << true;
    *row("-display without DISPLAY") << ""
                                     << "-display :5"
                                     << ""
                                     << "" << false << "xcb"
                                     << "xcb" << false;
}

void TestSession::platformChoice() {
    QFETCH(QString, qtPlatform);
    QFETCH(QString, options);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, waylandSession);
    // The runtime directory is fixed at "/run" and the remaining fields start empty. Whether a
    // compositor answers comes from the row instead of a real probe.
    SessionEnvironment environment{
        qtPlatform.toStdString(), display.toStdString(), wayland.toStdString(), "/run", {}, {}, {}};
    const CommandWords argv(options);
    const telvo::platform::CommandLine command = telvo::platform::ReadCommandLine(argv.Count(), argv.Words());
    // The parsed `-platform` and `-display` options are copied in after parsing, which is how the
    // "-platform wins over QT_QPA_PLATFORM" row reaches the planner.
    environment.platformOption = command.platform;
    environment.displayOption = command.display;
    // The platforms of the Qt that the suite runs on.
    static const telvo::platform::PlatformCheck qtLacks =
        telvo::platform::QtPlatformCheck(telvo::platform::PlatformPluginFolders(""));
    const LaunchPlan plan = PlanLaunch(environment, waylandSession, qtLacks);
    QTEST(QString::fromStdString(plan.platform), "platform");
    QStringList tries;
    for (const std::string &platform : plan.tries) {
        tries << QString::fromStdString(platform);
    }
    // Joined with ';' so the list compares against a column written the way `QT_QPA_PLATFORM`
    // lists fallbacks, e.g. "wayland;xcb".
    QTEST(tries.join(';'), "tries");
    // Only the presence of an error is checked, not its wording.
    QTEST(!plan.error.empty(), "fails");
}

void TestSession::commandLine_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("error");
    // The error column holds the exact message, and an empty string means the words were accepted.
    QTest::newRow("none") << "" << false << false << "";
    QTest::newRow("--help") << "--help" << true << false << "";
    QTest::newRow("-h") << "-h" << true << false << "";
    QTest::newRow("--version") << "--version" << false << true << "";
    // Qt's options pass in one-dash, two-dash and "=" forms, yet the "-platform=xcb" row below is
    // rejected, so each option's accepted forms differ.
    QTest::newRow("Qt's options, one dash, two, and =")
        << "-platform xcb --display :1 -style=fusion -reverse" << false << false << "";
    QTest::newRow("an option of no one's") << "--verbose" << false << false << "unknown argument '--verbose'";
    QTest::newRow("a plain word") << "now" << false << false << "unknown argument 'now'";
    QTest::newRow("-platform=, which Qt does not take")
        << "-platform=xcb" << false << false << "unknown argument '-platform=xcb'";
    QTest::newRow("Qt's option without its value")
        << "-platform" << false << false << "option '-platform' needs a value";
}

void TestSession::commandLine() {
    QFETCH(QString, arguments);
    const CommandWords argv(arguments);
    const telvo::platform::CommandLine command = telvo::platform::ReadCommandLine(argv.Count(), argv.Words());
    QTEST(command.help, "help");
    QTEST(command.version, "version");
    QTEST(QString::fromStdString(command.error), "error");
}

void TestSession::unreachableXDisplay_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("says");
    QTest::newRow("no server there") << ":93"
                                     << "refused or is not running";
    QTest::newRow("not a display name") << "no-such-thing"
                                        << "not a display name";
}

void TestSession::unreachableXDisplay() {
    QFETCH(QString, display);
    // The X probe returns an empty string on success and otherwise a sentence explaining the
    // failure.
    const QString why = QString::fromStdString(telvo::platform::CheckXDisplay(display.toStdString()));
    QVERIFY2(why.contains(display), qPrintable(why));
    // Only the text after the first ": " is compared, with "the X server " removed. If no ": "
    // were found, `indexOf` gives -1 and `mid(1)` would drop just the first character, so the
    // comparison would fail.
    QTEST(why.mid(why.indexOf(": ") + 2).remove("the X server "), "says");
}

void TestSession::waylandSocket() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const std::string dir = runtime.path().toStdString();
    // The bundle's "platforms" folder starts empty, so the Qt check in `check` sees no plugin at
    // all.
    const QString bundle = runtime.filePath("platforms"); // as a bundle carries Qt's plugins
    QVERIFY(QDir().mkpath(bundle));
    // Each call builds a fresh `QtPlatformCheck` over the bundle folder alone, so its answer
    // follows whatever has been copied there by then.
    auto check = [&](const std::string &runtimeDir) {
        return QString::fromStdString(telvo::platform::CheckWaylandDisplay(
            "wayland-9", runtimeDir, telvo::platform::QtPlatformCheck({bundle.toStdString()})));
    };
    const QString missing = check(dir);
    QVERIFY2(missing.startsWith("cannot reach Wayland display \"wayland-9\""), qPrintable(missing));

    // Something listening there gets past the socket; what remains is Qt's
    // own Wayland support, wherever Qt would find it.
    QLocalServer compositor;
    // The listening socket is placed at the runtime directory joined with the display name, which
    // is where the first check failed to reach one.
    QVERIFY(compositor.listen(runtime.filePath("wayland-9")));
    QCOMPARE(check(dir), "this Qt has no Wayland platform plugin (Debian: qt6-wayland)");
    // The plugin's file is libqwayland-generic.so in older Qt, libqwayland.so in newer.
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    const QStringList wayland = platforms.entryList({"libqwayland.so", "libqwayland-generic.so"});
    // The Qt running the suite must itself ship a Wayland plugin under one of these two names, or
    // the test stops here.
    QVERIFY(!wayland.isEmpty());
    // The plugin is copied under a name of neither form, and the next check passes with it.
    QVERIFY(QFile::copy(platforms.filePath(wayland.front()), bundle + "/libbundled.so"));
    QCOMPARE(check(dir), "");
    // With an empty runtime directory the display cannot be reached, so some message comes back.
    QVERIFY(!check("").isEmpty());
}

// The bus is found where the session says, or at the user's socket; with
// neither, and no X display to ask, there is none.
void TestSession::sessionBus() {
    QTemporaryDir runtime;
    // Only `runtimeDir` is set; every other field keeps its default.
    SessionEnvironment environment;
    environment.runtimeDir = runtime.path().toStdString();
    QVERIFY(!telvo::platform::SessionBusRunning(environment, nullptr));
    QLocalServer bus;
    QVERIFY(bus.listen(runtime.filePath("bus")));
    QVERIFY(telvo::platform::SessionBusRunning(environment, nullptr));
    // The server stops listening, so the last check can succeed only through the `sessionBus`
    // address set next.
    bus.close();
    environment.sessionBus = "unix:path=/run/user/1000/bus";
    QVERIFY(telvo::platform::SessionBusRunning(environment, nullptr));
}

// The platform plugins of the Qt that the suite runs on.
void TestSession::qtPlatforms() {
    const telvo::platform::PlatformCheck qtLacks =
        telvo::platform::QtPlatformCheck(telvo::platform::PlatformPluginFolders(""));
    // An empty answer means Qt has the platform; any other answer is the message saying what is
    // missing.
    QVERIFY(qtLacks("xcb").empty());
    QVERIFY(qtLacks("XCB").empty()); // Qt takes names in any case
    QVERIFY(qtLacks("wayland").empty());
    const QString lacks = QString::fromStdString(qtLacks("bogus"));
    // The message for a missing platform names it and lists what this Qt does have, among them
    // xcb.
    QVERIFY2(lacks.startsWith("no Qt platform \"bogus\" here; this Qt has ") && lacks.contains(", xcb"),
             qPrintable(lacks));
}

// A signal ends the event loop while the handlers are the clock's; after,
// the handlers that were there before are back. A second one takes nothing.
void TestSession::quitOnSignals() {
    struct sigaction before = {}, after = {};
    // The current `SIGUSR1` handler is saved so it can be compared after the guard's scope ends.
    QCOMPARE(sigaction(SIGUSR1, nullptr, &before), 0);
    {
        telvo::platform::QuitOnSignals quit({SIGUSR1});
        // Registered before the second guard is built, so the test also fails if that warning is
        // not emitted.
        QTest::ignoreMessage(QtWarningMsg, "telvo-clock: signals are handled already; not again");
        const telvo::platform::QuitOnSignals second({SIGUSR2});
        // The refused second guard leaves `SIGUSR2` at its default handler.
        QVERIFY(sigaction(SIGUSR2, nullptr, &after) == 0 && after.sa_handler == SIG_DFL);
        // The signal is raised before the loop runs, so the guard must keep the quit pending until
        // `exec` starts.
        QCOMPARE(::raise(SIGUSR1), 0);
        // A safety exit with code 2 after 30 s turns a lost signal into a failed comparison
        // instead of a hang. With `quit` as context, the timer is dropped when the guard is
        // destroyed.
        QTimer::singleShot(30'000, &quit, [] { QCoreApplication::exit(2); });
        // Exit code 0 shows the loop ended through the signal, not the safety timer.
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    // Leaving the scope destroyed the guard, which put the earlier `SIGUSR1` handler back.
    QVERIFY(sigaction(SIGUSR1, nullptr, &after) == 0 && after.sa_handler == before.sa_handler);
}

// Creates a `QCoreApplication` without widgets, which the event loop in `quitOnSignals` and the
// local servers need.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
