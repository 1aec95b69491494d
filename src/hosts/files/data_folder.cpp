// The data folder.
#include "hosts/files/data_folder.h"

#include <unistd.h>

#include <climits>

#include "platform/files.h"

namespace zarv {

namespace {

// Chooses the data folder by looking for known file names: a folder qualifies as soon as one of
// them is found in it. An explicit choice is taken without that check.
bool holds_any(const std::string& folder, const std::vector<Text>& names)
{
    for (const Text& name : names) {
        if (!find_directory_entry(folder, name).empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string installed_data_folder()
{
    char path[PATH_MAX + 1] = {};
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) {
        return {};
    }
    std::string binary(path, static_cast<std::size_t>(length));
    const auto slash = binary.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // For /opt/bin/zarv this gives /opt/bin/../share/zarv; whether it exists is not checked here.
    return binary.substr(0, slash) + "/../share/zarv";
}

std::string choose_data_folder(const std::optional<std::string>& asked, const std::vector<Text>& names,
                               const std::string& installed)
{
    if (asked) {
        return *asked;
    }
    if (holds_any(".", names)) {
        return ".";
    }
    if (!installed.empty() && holds_any(installed, names)) {
        return installed;
    }
    return ".";
}

} // namespace zarv
