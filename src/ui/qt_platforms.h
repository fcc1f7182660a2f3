#pragma once

#include "launch_plan.h"

#include <string>
#include <vector>

namespace telvo::platform {

// The folders where Qt looks for platform plugins, in the order it looks:
// those that QT_PLUGIN_PATH names, Qt's own and the program's (each with
// "/platforms"), then the folder that Qt's -platformpluginpath option or
// QT_QPA_PLATFORM_PLUGIN_PATH names.
std::vector<std::string> PlatformPluginFolders(const std::string &pluginPathOption);

// Whether a platform plugin in `folders` serves the named platform, by the
// names the plugins give themselves in their metadata, in any case, as Qt
// takes them: a file's name proves nothing (libqwayland-generic.so serves
// "wayland", there is no "wayland-generic"). No plugin is loaded, and a
// plugin's metadata is read only as far as the names asked about need; the
// refusal lists the platforms there are.
PlatformCheck QtPlatformCheck(std::vector<std::string> folders);

} // namespace telvo::platform
