// Translation of the program's messages.
#include "hosts/text/translation.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef __EMSCRIPTEN__
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>
#else
#include <cstring>

#include "hosts/text/built_in_messages.h"
#endif

namespace zarv {

#ifndef __EMSCRIPTEN__
namespace {

constexpr const char* text_domain = "zarv";

// The messages of the chosen language, read from its catalogue (msgfmt's
// .mo file) by the program itself: the C library's gettext follows only a
// locale the system has generated, and newer ones ignore LANGUAGE under
// C.UTF-8, so a Dutch user of a fresh system would be answered in English.
std::unordered_map<std::string, std::string>& messages()
{
    static std::unordered_map<std::string, std::string> table;
    return table;
}

std::string folder_of_program()
{
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    const std::string binary(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    const auto slash = binary.rfind('/');
    return slash == std::string::npos ? std::string{} : binary.substr(0, slash);
}

bool is_folder(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string(value);
}

// The languages to look for, best first, as gettext chooses them: the
// locale of messages (LC_ALL, LC_MESSAGES, LANG, the first one set); under
// the C locale none, else the list in LANGUAGE, else that locale. Each as
// ll_CC, then ll (nl_BE.UTF-8 finds the catalogue nl).
std::vector<std::string> wanted_languages()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty()) {
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return {};
    }
    const std::string language = environment("LANGUAGE");
    const std::string list = language.empty() ? locale : language;
    std::vector<std::string> wanted;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        std::string entry = list.substr(start, colon - start);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (!entry.empty()) {
            wanted.push_back(entry);
            const std::size_t underscore = entry.find('_');
            if (underscore != std::string::npos) {
                wanted.push_back(entry.substr(0, underscore));
            }
        }
        start = colon + 1;
    }
    return wanted;
}

// A catalogue's messages, or false where the file is missing or not one:
// a magic number, the count, then two tables of (length, offset) pairs.
bool read_catalogue(const std::string& path, std::unordered_map<std::string, std::string>& table)
{
    std::ifstream file(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto word = [&data](std::size_t at, bool swapped) -> std::uint32_t {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(data[at + (swapped ? i : 3 - i)]);
            value = (value << 8U) | byte;
        }
        return value;
    };
    if (data.size() < 20) {
        return false;
    }
    const bool swapped = word(0, true) == 0x950412deU;
    if (!swapped && word(0, false) != 0x950412deU) {
        return false;
    }
    const std::uint64_t count = word(8, swapped);
    const std::uint64_t originals = word(12, swapped);
    const std::uint64_t translations = word(16, swapped);
    if (originals + count * 8 > data.size() || translations + count * 8 > data.size()) {
        return false;
    }
    const auto text = [&](std::uint64_t entry) -> std::string {
        const std::uint64_t length = word(entry, swapped);
        const std::uint64_t offset = word(entry + 4, swapped);
        if (offset + length > data.size()) {
            return {};
        }
        // A plural form's text holds its forms one after another: the first.
        const std::string whole = data.substr(offset, length);
        return whole.substr(0, whole.find('\0'));
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string original = text(originals + i * 8);
        std::string translation = text(translations + i * 8);
        if (!original.empty() && !translation.empty()) {
            table.emplace(std::move(original), std::move(translation));
        }
    }
    return true;
}

} // namespace
#endif

void start_translation()
{
#ifndef __EMSCRIPTEN__
    const std::string program = folder_of_program();
    const std::string installed = program + "/../share/locale";
    const std::string built = program + "/locale";
    const std::string folder = is_folder(installed + "/nl") || !is_folder(built) ? installed : built;
    messages().clear();
    for (const std::string& language : wanted_languages()) {
        if (read_catalogue(folder + "/" + language + "/LC_MESSAGES/" + text_domain + ".mo", messages())) {
            break;
        }
    }
#endif
}

const char* tr(const char* message)
{
#ifndef __EMSCRIPTEN__
    const auto found = messages().find(message);
    return found == messages().end() ? message : found->second.c_str();
#else
    // The page is Dutch, whatever the browser's language.
    for (const BuiltInMessage& built_in : built_in_messages()) {
        if (std::strcmp(built_in.english, message) == 0) {
            return built_in.dutch;
        }
    }
    return message;
#endif
}

std::string format_message(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

} // namespace zarv
