// Reading a teacher's list for either entry point.
#include "lists/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/text/cp437_unicode.h"
#include "hosts/text/translation.h"
#include "program/region_table.h"

namespace zarv {

namespace {

// A list of 120 places takes a few kilobytes; anything this large is not one.
constexpr std::size_t largest_list_bytes = 1 << 20;

int line_of_offset(const std::string& bytes, std::size_t offset)
{
    int line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

// "1 NEDERLAND, 2 EUROPA, ...", from the region table.
std::string region_keys()
{
    std::string keys;
    for (const Region& region : region_table()) {
        const Text& label = region.map_screen_label;
        // The label's leading spaces are dropped. A label must hold some other character, since
        // substr throws when it is given npos.
        const auto first = label.find_first_not_of(' ');
        keys += (keys.empty() ? "" : ", ") + region.key + " " + utf8_of_cp437(label.substr(first));
    }
    return keys;
}

std::string base_name(const std::string& path)
{
    // "lists/a.txt" gives "a.txt"; a path without a slash is returned whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The problem's name and detail are in code page 437 and are converted for the message, while
// `name` is used as it comes. The converted strings are kept in locals so that their c_str()
// pointers stay valid while the message is formatted. Arguments must match their format's
// placeholders in number, type and order.
std::string list_problem_message(const ListProblem& p, const std::string& name)
{
    const char* file = name.c_str();
    const std::string place_name = utf8_of_cp437(p.name);
    const std::string detail = utf8_of_cp437(p.detail);
    switch (p.fault) {
    case ListFault::no_question:
        return format_message(
            tr("the list %s, line %d: the first line must hold the question in double quotes, a comma and "
               "the key of the region whose map the list uses, as in: \"Welk eiland is dit ?\",1"),
            file, p.line);
    case ListFault::question_too_long:
        return format_message(tr("the list %s, line %d: the question has %d characters; at most 32 fit"), file, p.line,
                              p.number);
    case ListFault::no_region:
        // The string from region_keys() is a temporary that lives to the end of this statement,
        // long enough for format_message to read it.
        return format_message(
            tr("the list %s, line %d: after the question the first line must give a comma and the key of "
               "the region whose map the list uses: %s"),
            file, p.line, region_keys().c_str());
    case ListFault::first_line_too_long:
        return format_message(
            tr("the list %s, line %d: the first line holds the question and the region's key only; the "
               "number of places goes on the next line"),
            file, p.line);
    case ListFault::no_count:
        return format_message(
            tr("the list %s, line %d: here belongs the number of places, a whole number from 1 to 120, "
               "not \"%s\""),
            file, p.line, detail.c_str());
    case ListFault::too_many_places:
        return format_message(tr("the list %s, line %d: %s places are more than the 120 a list can hold"), file, p.line,
                              detail.c_str());
    case ListFault::list_ends_early:
        return format_message(tr("the list %s: it says it holds %d places, but it ends before place %d is complete"),
                              file, p.number, p.place);
    case ListFault::no_name:
        return format_message(tr("the list %s, line %d: place %d has no name"), file, p.line, p.place);
    case ListFault::control_character:
        // Place 0 stands for the question on the first line; the places themselves count from 1.
        if (p.place == 0) {
            return format_message(tr("the list %s, line %d: the question holds a control character (a tab, say)"), file,
                                  p.line);
        }
        return format_message(tr("the list %s, line %d: the name of place %d holds a control character (a tab, say)"),
                              file, p.line, p.place);
    case ListFault::not_a_number:
        return format_message(
            tr("the list %s, line %d: place %d (%s): \"%s\" is not a number; x and y are pixels of the map"), file,
            p.line, p.place, place_name.c_str(), detail.c_str());
    case ListFault::off_the_map:
        // The limits come from the map's constants, so the message follows when those change.
        return format_message(
            tr("the list %s, line %d: place %d (%s) at %s lies off the map: x goes from %d to %d and y from "
               "%d to %d (the marker's top-left corner)"),
            file, p.line, p.place, place_name.c_str(), detail.c_str(), map_left_px, marker_x_max, map_top_px,
            marker_y_max);
    case ListFault::too_few_names:
        // One name is said on its own: "1 different names" reads wrong in either language.
        if (p.number == 1) {
            return format_message(tr("the list %s: it has only one name; a quiz needs at least three different "
                                     "names"),
                                  file);
        }
        return format_message(tr("the list %s: it has %d different names; a quiz needs at least three"), file,
                              p.number);
    }
    // Reached by a fault that has no case above, so that a message comes out even then.
    return format_message(tr("the list %s cannot be used"), file);
}

// Works in steps: size, byte order mark, conversion to code page 437, then the list reader. The
// first step that fails sets `message` and returns nothing; on success `message` is left as it
// was.
std::optional<OwnList> read_list_bytes(const std::string& bytes, const std::string& name, std::string& message)
{
    // A page's link may carry more than a file is read of.
    if (bytes.size() > largest_list_bytes) {
        message = format_message(tr("cannot read the list %s: %s"), name.c_str(), tr("it is far larger than a list"));
        return std::nullopt;
    }
    const std::string mark = "\xEF\xBB\xBF";
    // compare() stops at the end of a shorter string, so input of fewer than three bytes, or none,
    // just counts as having no mark.
    const std::string utf8 = bytes.compare(0, mark.size(), mark) == 0 ? bytes.substr(mark.size()) : bytes;
    std::string cp437;
    Utf8Fault fault;
    if (!convert_utf8_to_cp437(utf8, cp437, fault)) {
        // The offset counts from the start of the text without its mark, so the lines must be
        // counted in that same string and not in `bytes`.
        const int line = line_of_offset(utf8, fault.offset);
        // Code 0 tells of bytes that are not UTF-8 at all; any other code is a character that was
        // decoded but has no place in code page 437.
        if (fault.code == 0) {
            message = format_message(tr("the list %s, line %d: this is not UTF-8 text; save the list as UTF-8"),
                                     name.c_str(), line);
        } else {
            std::string character;
            append_utf8(character, fault.code);
            message =
                format_message(tr("the list %s, line %d: the quiz cannot show the character \"%s\" (U+%04X); write the "
                                  "name without it"),
                               name.c_str(), line, character.c_str(), static_cast<unsigned>(fault.code));
        }
        return std::nullopt;
    }
    auto read = read_own_list(cp437);
    // `problem` points into `read`, so the message is made while `read` is still whole.
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
        message = list_problem_message(*problem, name);
        return std::nullopt;
    }
    OwnList list = std::get<OwnList>(std::move(read));
    // Kept without its folders and in code page 437, the form in which the practice of a results
    // file compares it with the place file named there. A change to either side would keep a list
    // from being recognised.
    list.file_name = cp437_of_utf8(base_name(name));
    return list;
}

std::optional<OwnList> read_list_file(const std::string& path, std::string& message)
{
    // Not blocking on a pipe, and refusing anything but a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    std::string reason;
    // A non-empty `reason` marks failure from here on. errno is copied into it at once, before
    // another call can change it.
    if (fd < 0) {
        reason = std::strerror(errno);
    } else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = tr("it is not a file");
    } else if (static_cast<std::size_t>(info.st_size) > largest_list_bytes) {
        reason = tr("it is far larger than a list");
    }
    std::string bytes;
    if (reason.empty()) {
        char buffer[4096];
        ssize_t n = 0;
        // The size is tested before each append, so at most one buffer goes past the limit:
        // 1048576 + 4096 bytes. Going past it is what lets the test below tell a list that is too
        // large from one of exactly the largest size.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= largest_list_bytes) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (n < 0) {
            reason = std::strerror(errno);
        } else if (bytes.size() > largest_list_bytes) {
            reason = tr("it is far larger than a list");
        }
    }
    // `reason` is a copy by now, so close() may change errno without harm to the message.
    if (fd >= 0) {
        ::close(fd);
    }
    if (!reason.empty()) {
        message = format_message(tr("cannot read the list %s: %s"), path.c_str(), reason.c_str());
        return std::nullopt;
    }
    return read_list_bytes(bytes, path, message);
}

} // namespace zarv
