#include "qt_platforms.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace telvo::platform {

namespace {

// What Qt asks of a plugin before it takes it as a platform.
constexpr const char *kPlatformInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

struct PluginFile {
    std::string path;
    std::string base; // the file's name, in lower case
    std::optional<QStringList> keys;
};

// The platforms a plugin file serves, read from its metadata.
QStringList PlatformKeys(const std::string &path) {
    const QJsonObject metaData = QPluginLoader(QString::fromStdString(path)).metaData();
    QStringList keys;
    if (metaData.value("IID").toString() == QLatin1String(kPlatformInterface)) {
        for (const QJsonValue key : metaData.value("MetaData").toObject().value("Keys").toArray()) {
            keys << key.toString();
        }
    }
    return keys;
}

// Listed without QDir's name filters, whose pattern matching costs the clock
// some 400 KB for good.
std::vector<PluginFile> ListPlugins(const std::vector<std::string> &folders) {
    std::vector<PluginFile> files;
    for (const std::string &folder : folders) {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".so") {
                files.push_back(
                    {entry.path().string(),
                     QString::fromStdString(entry.path().filename().string()).toLower().toStdString(),
                     std::nullopt});
            }
        }
    }
    return files;
}

class PluginKeys {
public:
    explicit PluginKeys(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    std::string Lacks(const std::string &name) {
        if (!listed_) {
            files_ = ListPlugins(folders_);
            listed_ = true;
        }
        const QString wanted = QString::fromStdString(name);
        // Plugins are mostly named after a platform they serve: those are
        // read first, so that one file is read where the name is right.
        const std::string hint = wanted.toLower().toStdString();
        for (const bool named : {true, false}) {
            for (PluginFile &file : files_) {
                if ((file.base.find(hint) != std::string::npos) != named) {
                    continue;
                }
                if (!file.keys) {
                    file.keys = PlatformKeys(file.path);
                }
                if (file.keys->contains(wanted, Qt::CaseInsensitive)) {
                    return {};
                }
            }
        }
        QStringList keys;
        for (const PluginFile &file : files_) {
            keys << *file.keys;
        }
        keys.sort();
        keys.removeDuplicates();
        return "no Qt platform \"" + name + "\" here; this Qt has " + keys.join(", ").toStdString();
    }

private:
    std::vector<std::string> folders_;
    bool listed_ = false;
    std::vector<PluginFile> files_;
};

} // namespace

std::vector<std::string> PlatformPluginFolders(const std::string &pluginPathOption) {
    std::vector<std::string> folders;
    for (const QString &path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders.push_back((path + "/platforms").toStdString());
    }
    folders.push_back((QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms").toStdString());
    folders.push_back((QFileInfo("/proc/self/exe").canonicalPath() + "/platforms").toStdString());
    folders.push_back(pluginPathOption.empty()
                          ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").toStdString()
                          : pluginPathOption);
    return folders;
}

PlatformCheck QtPlatformCheck(std::vector<std::string> folders) {
    // Shared, so that copies of the check list the folders and read each plugin once.
    auto keys = std::make_shared<PluginKeys>(std::move(folders));
    return [keys](const std::string &name) { return keys->Lacks(name); };
}

} // namespace telvo::platform
