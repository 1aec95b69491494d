// Translation of the program's messages.
#include "hosts/text/translation.h"

#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#else
#include <cstring>

#include "hosts/text/built_in_messages.h"
#endif

namespace zarv {

#ifndef __EMSCRIPTEN__
namespace {

constexpr const char* text_domain = "zarv";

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

// The language the environment asks for messages, as gettext reads it.
std::string wanted_locale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace
#endif

void start_translation()
{
#ifndef __EMSCRIPTEN__
    if (std::setlocale(LC_MESSAGES, "") == nullptr) {
        // A language whose locale is not installed on this system (no
        // nl_NL.UTF-8 generated, say): its messages are still wanted.
        // gettext reads LANGUAGE under any locale but C.
        const std::string wanted = wanted_locale();
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        const char* language = std::getenv("LANGUAGE");
        if (!wanted.empty() && wanted != "C" && wanted != "POSIX" && (language == nullptr || *language == '\0')) {
            setenv("LANGUAGE", wanted.substr(0, wanted.find_first_of(".@")).c_str(), 1);
        }
    }
    const std::string program = folder_of_program();
    const std::string installed = program + "/../share/locale";
    const std::string built = program + "/locale";
    bindtextdomain(text_domain, (is_folder(installed + "/nl") || !is_folder(built) ? installed : built).c_str());
    // The character set stays the C locale's for the rest of the program
    // (the window system's titles depend on it), so the messages say
    // theirs: UTF-8, as the terminal output is.
    bind_textdomain_codeset(text_domain, "UTF-8");
    textdomain(text_domain);
#endif
}

const char* tr(const char* message)
{
#ifndef __EMSCRIPTEN__
    return gettext(message);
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
