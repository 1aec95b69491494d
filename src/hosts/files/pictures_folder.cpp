// The pictures folder.
#include "hosts/files/pictures_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace zarv {

namespace {

// Tries the possible folders in order of preference and returns the first usable one. An unset
// variable reads as an empty string, which is_folder refuses, so missing settings fall through to
// the next choice. Without HOME both the configured folder and Pictures are skipped.
bool is_folder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Afbeeldingen": a quoted path, absolute or from $HOME.
std::string xdg_pictures_dir(const std::string& home)
{
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        config = home + "/.config";
    }
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
        // The size test keeps the opening quote from passing as the closing one, which would make
        // the length below wrap around.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        if (path.rfind("$HOME", 0) == 0) {
            path = home + path.substr(5);
        }
        // The first well-formed line decides: a relative or empty path ends the search with an
        // empty result, and the caller goes on to Pictures.
        return path.empty() || path[0] != '/' ? std::string{} : path;
    }
    return {};
}

} // namespace

std::string pictures_folder(const std::string& data_folder)
{
    const std::string home = environment("HOME");
    if (!home.empty()) {
        const std::string xdg = xdg_pictures_dir(home);
        if (is_folder(xdg)) {
            return xdg;
        }
        if (is_folder(home + "/Pictures")) {
            return home + "/Pictures";
        }
    }
    struct stat here {};
    struct stat data {};
    // Device and inode are compared, not names, so another spelling or a symbolic link still
    // matches. If either stat fails, the folders count as different.
    const bool here_is_data = stat(".", &here) == 0 && stat(data_folder.c_str(), &data) == 0 &&
                              here.st_dev == data.st_dev && here.st_ino == data.st_ino;
    if (!here_is_data) {
        return ".";
    }
    return is_folder(home) ? home : std::string{};
}

} // namespace zarv
