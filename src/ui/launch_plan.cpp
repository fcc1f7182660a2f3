/*
 * Decides which Qt platforms to try and checks that one of them can start. PlanLaunch turns the
 * user's choice (platformOption before qtPlatform) into a list of tries, or else picks Wayland or
 * X itself. IsWaylandSession tells it whether an unchosen Wayland display already works, and
 * CheckLaunch then probes the tries in order until one reaches its display.
 */
#include "launch_plan.h"

#include "display_probes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace telvo::platform {

namespace {

// Whether a platform's name begins with that of a kind ("xcb", "wayland"),
// in any case, as Qt takes it.
bool IsKind(std::string_view platform, std::string_view kind) {
    // The kind is taken as lower case and only the platform's letters are folded: "XCB:nograb" and
    // "wayland-egl" both match their kinds.
    return platform.size() >= kind.size() &&
           std::equal(kind.begin(), kind.end(), platform.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What a platform named by the user needs that Qt or the environment lacks, if anything.
std::string Lacks(const std::string &platform, const SessionEnvironment &environment,
                  const std::string &display, const PlatformCheck &qtLacks) {
    // A platform's options follow its name after colons: "xcb:nograb".
    if (qtLacks) {
        // When there are no options, find gives npos and the whole name is kept.
        if (std::string lacks = qtLacks(platform.substr(0, platform.find(':'))); !lacks.empty()) {
            return lacks;
        }
    }
    if (IsKind(platform, "xcb") && display.empty()) {
        return "no X display: the platform \"xcb\" was chosen but DISPLAY is not set";
    }
    if (IsKind(platform, "wayland") && environment.waylandDisplay.empty()) {
        return "no Wayland display: the platform \"" + platform +
               "\" was chosen but WAYLAND_DISPLAY is not set";
    }
    return {};
}

} // namespace

LaunchPlan PlanLaunch(const SessionEnvironment &environment, bool waylandSession,
                      const PlatformCheck &qtLacks) {
    LaunchPlan plan;
    plan.display = environment.displayOption.empty() ? environment.display : environment.displayOption;
    const std::string &chosen =
        environment.platformOption.empty() ? environment.qtPlatform : environment.platformOption;
    if (!chosen.empty()) {
        // Qt tries each entry of a list in turn; those the environment cannot
        // serve fail there and Qt goes on.
        std::size_t from = 0;
        // Running up to size inclusive reads the last entry after the final ';'. Empty entries, as
        // from "xcb;;wayland" or a trailing ';', are skipped. Given "wayland;xcb" with
        // WAYLAND_DISPLAY unset, only "xcb" is tried.
        while (from <= chosen.size()) {
            const std::size_t end = std::min(chosen.find(';', from), chosen.size());
            const std::string platform = chosen.substr(from, end - from);
            from = end + 1;
            if (platform.empty()) {
                continue;
            }
            const std::string lacks = Lacks(platform, environment, plan.display, qtLacks);
            if (lacks.empty()) {
                plan.tries.push_back(platform);
            } else if (plan.error.empty()) {
                plan.error = lacks;
            }
        }
        if (!plan.tries.empty()) {
            plan.error.clear();
        }
        return plan;
    }
    // With no choice, Wayland wins in a Wayland session, or when only WAYLAND_DISPLAY is set.
    // Otherwise X is taken when DISPLAY is set.
    if (waylandSession || (plan.display.empty() && !environment.waylandDisplay.empty())) {
        plan.platform = "wayland";
    } else if (!plan.display.empty()) {
        plan.platform = "xcb";
    } else {
        plan.error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return plan;
    }
    plan.tries = {plan.platform};
    return plan;
}

bool IsWaylandSession(const SessionEnvironment &environment, const PlatformCheck &qtLacks) {
    // Any explicit choice rules out the session, so the plan then follows the choice.
    const bool chosen = !environment.platformOption.empty() || !environment.qtPlatform.empty();
    return !chosen && !environment.waylandDisplay.empty() &&
           CheckWaylandDisplay(environment.waylandDisplay, environment.runtimeDir, qtLacks).empty();
}

std::string CheckLaunch(const LaunchPlan &plan, const SessionEnvironment &environment, bool waylandSession,
                        HeldXConnection *keep, const PlatformCheck &qtLacks) {
    std::string problem = plan.error;
    for (const std::string &platform : plan.tries) {
        std::string lacks;
        // Platforms of neither kind pass unchecked. A Wayland try gets no second probe when
        // waylandSession says its display was already found reachable.
        if (IsKind(platform, "xcb")) {
            lacks = CheckXDisplay(plan.display, keep);
        } else if (IsKind(platform, "wayland") && !waylandSession) {
            lacks = CheckWaylandDisplay(environment.waylandDisplay, environment.runtimeDir, qtLacks);
        }
        if (lacks.empty()) {
            return {}; // where Qt will run
        }
        // The reported problem is the plan's error, or else the first try's failure.
        if (problem.empty()) {
            problem = lacks;
        }
    }
    return problem;
}

} // namespace telvo::platform
